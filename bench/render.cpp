// The CPU side of a busy frame's rendering: 40 voxel figures of 300 voxels (12 000
// instances), 230 single-mesh objects, 4 particle bursts, a camera and a light, collected
// and batched by RenderSystem and submitted to the null renderer. A second benchmark draws
// the same frame with the GL ES 3 renderer in an offscreen window when a context exists.
// Counters: draw_calls, instances (per frame), allocs_per_frame (operator new calls per
// frame after warm-up, expected 0).
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/null/NullRenderer.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace
{

using namespace vx;

constexpr int k_Figures = 40;
constexpr int k_VoxelsPerFigure = 300;

struct BusyScene
{
    std::vector<GameObject*> figures;
    std::vector<ParticleEmitter*> emitters;
};

BusyScene BuildBusyScene(World& io_World)
{
    BusyScene scene;
    RenderResources& res = io_World.Service<RenderResources>();
    io_World.Service<RenderScene>().Environment().fog.enabled = true;
    io_World.Service<RenderScene>().Environment().fog.start = 20.0f;
    io_World.Service<RenderScene>().Environment().fog.end = 90.0f;

    GameObject* cam = io_World.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(glm::vec3(0, 30, -40));
    cam->transform()->LookAt(glm::vec3(0, 0, 10));
    GameObject* sun = io_World.CreateObject("Directional Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEuler(glm::vec3(50, 30, 0));

    const MaterialId voxel = res.CreateMaterial("Voxel");
    res.Material(voxel)->SetFloat(k_PropEdgeDarken, 0.2f);
    const MaterialId track = res.CreateMaterial("Track");
    const MaterialId turret = res.CreateMaterial("Turret");
    const MaterialId dropper = res.CreateMaterial("Dropper");

    for (int f = 0; f < k_Figures; ++f)
    {
        GameObject* go = io_World.CreateObject("Figure");
        go->transform()->SetPosition(glm::vec3((f % 8) * 6.0f - 21.0f, 0, (f / 8) * 6.0f));
        auto* batch = go->AddComponent<VoxelBatchRenderer>();
        batch->SetMaterial(voxel);
        batch->SetVoxelSize(0.5f);
        for (int i = 0; i < k_VoxelsPerFigure; ++i)
            batch->Voxels().push_back(VoxelInstance{glm::vec3(i % 7, i / 49, (i / 7) % 7) * 0.5f, 1.0f,
                                                    glm::vec4(0.9f, 0.5f + (i % 5) * 0.1f, 0.4f, 1.0f)});
        scene.figures.push_back(go);
    }
    for (int i = 0; i < 200; ++i)
    {
        GameObject* go = io_World.CreateObject("Segment");
        go->AddComponent<MeshRenderer>(RenderResources::k_CubeMesh, i % 2 ? track : dropper);
        go->transform()->SetPosition(glm::vec3((i % 20) * 2.0f - 20.0f, -1.0f, (i / 20) * 4.0f));
    }
    for (int i = 0; i < 30; ++i)
    {
        GameObject* go = io_World.CreateObject("Turret");
        go->AddComponent<MeshRenderer>(RenderResources::k_SphereMesh, turret);
        go->transform()->SetPosition(glm::vec3((i % 10) * 4.0f - 18.0f, 1.0f, (i / 10) * 12.0f));
    }
    for (int i = 0; i < 4; ++i)
    {
        GameObject* go = io_World.CreateObject("HitVFX");
        auto* e = go->AddComponent<ParticleEmitter>();
        e->Settings().count = 24;
        e->Settings().lifetimeMin = e->Settings().lifetimeMax = 1e6f; // alive for the whole run
        e->Settings().gravity = glm::vec3(0.0f);
        e->Settings().speedMin = e->Settings().speedMax = 0.0f;
        e->Play();
        scene.emitters.push_back(e);
    }
    return scene;
}

// Moves the figures along, as riding figures do each frame.
void Animate(BusyScene& io_Scene, int i_Frame)
{
    for (std::size_t f = 0; f < io_Scene.figures.size(); ++f)
    {
        Transform* t = io_Scene.figures[f]->transform();
        glm::vec3 p = t->LocalPosition();
        p.x += (i_Frame % 2 ? 0.01f : -0.01f);
        t->SetLocalPosition(p);
        t->SetLocalEuler(glm::vec3(0.0f, static_cast<float>(i_Frame % 360), 0.0f));
    }
}

void BM_BuildAndSubmitFrame_Null(benchmark::State& io_State)
{
    World world;
    BusyScene scene = BuildBusyScene(world);
    NullRenderer renderer;
    std::string error;
    renderer.Init(RendererConfig{}, error);
    RenderSystem system(world, &renderer);
    int frame = 0;
    for (int i = 0; i < 10; ++i) // warm-up: buffers reach their working size
    {
        Animate(scene, frame++);
        system.OnRender();
    }
    long news = 0, frames = 0;
    for (auto _ : io_State)
    {
        // Counted around the frame only: the benchmark loop itself may allocate.
        const long before = bench::NewCount();
        Animate(scene, frame++);
        system.OnRender();
        benchmark::DoNotOptimize(system.Frame().InstanceCount());
        news += bench::NewCount() - before;
        ++frames;
    }
    io_State.counters["draw_calls"] = renderer.Stats().drawCalls;
    io_State.counters["instances"] = renderer.Stats().instances;
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BuildAndSubmitFrame_Null)->Unit(benchmark::kMicrosecond);

// The whole world frame (update with particle simulation, render phase) around it.
void BM_WorldFrame_Null(benchmark::State& io_State)
{
    World world;
    BusyScene scene = BuildBusyScene(world);
    NullRenderer renderer;
    std::string error;
    renderer.Init(RendererConfig{}, error);
    RenderSystem system(world, &renderer);
    world.AddSystem(&system);
    int frame = 0;
    for (int i = 0; i < 10; ++i)
    {
        Animate(scene, frame++);
        world.Frame(1.0f / 60.0f);
    }
    long news = 0, frames = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        Animate(scene, frame++);
        world.Frame(1.0f / 60.0f);
        news += bench::NewCount() - before;
        ++frames;
    }
    io_State.counters["draw_calls"] = renderer.Stats().drawCalls;
    io_State.counters["instances"] = renderer.Stats().instances;
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
    world.RemoveSystem(&system);
}
BENCHMARK(BM_WorldFrame_Null)->Unit(benchmark::kMicrosecond);

// Same frame through GL ES 3 at 540 x 960 (Mesa's software rasteriser here, a GPU on a
// phone): wall time per frame including the GPU wait of the swap.
void BM_BuildAndSubmitFrame_Gl(benchmark::State& io_State)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlRenderer renderer;
    RendererConfig config;
    config.hidden = true;
    std::string error;
    if (!renderer.Init(config, error))
    {
        io_State.SkipWithError(("no OpenGL ES 3 context: " + error).c_str());
        return;
    }
    World world;
    BusyScene scene = BuildBusyScene(world);
    RenderSystem system(world, &renderer);
    int frame = 0;
    for (int i = 0; i < 5; ++i)
    {
        Animate(scene, frame++);
        system.OnRender();
    }
    long news = 0, frames = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        Animate(scene, frame++);
        system.OnRender();
        news += bench::NewCount() - before;
        ++frames;
    }
    io_State.counters["draw_calls"] = renderer.Stats().drawCalls;
    io_State.counters["instances"] = renderer.Stats().instances;
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BuildAndSubmitFrame_Gl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
