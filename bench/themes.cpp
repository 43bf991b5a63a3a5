// Applying a theme: the shipped theme asset stepped to its next in-game theme, as at every
// level load, in a scene of N cubes that share the themed materials. Applying writes the
// render settings, the key light and material properties only, so its cost does not grow
// with N. Counters: allocs_per_apply (operator new calls per apply after warm-up, expected 0),
// objects (scene objects sharing the themed materials).
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "sdk/themes/ColorSchemeAsset.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace TavroGamesSDKSlim;

void BM_ApplyNextTheme(benchmark::State& io_State)
{
    vx::World world;
    world.CreateObject("Main Camera")->AddComponent<vx::Camera>();
    world.CreateObject("Sun")->AddComponent<vx::Light>();
    vx::RenderResources& resources = vx::RenderResources::Current();
    const char* shared[] = {"Track", "TrackDecor", "Voxel"};
    const auto objects = static_cast<int>(io_State.range(0));
    for (int i = 0; i < objects; ++i)
    {
        vx::GameObject* cube = world.CreateObject("Cube");
        cube->transform()->SetPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0.0f});
        cube->AddComponent<vx::MeshRenderer>(vx::RenderResources::k_CubeMesh,
                                             resources.SharedMaterial(shared[i % 3]));
    }
    ColorSchemeAsset* asset = ColorSchemeAsset::Instance();
    // Warm-up: every theme once (binds the light, resolves the materials).
    asset->ApplyFirstTheme();
    for (std::size_t i = 0; i < asset->Themes.size(); ++i)
        asset->ApplyNextTheme();

    const long before = bench::NewCount();
    for (auto _ : io_State)
    {
        asset->ApplyNextTheme();
        benchmark::DoNotOptimize(asset->SelectedThemeID);
    }
    const long allocs = bench::NewCount() - before;
    io_State.counters["allocs_per_apply"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(io_State.iterations()));
    io_State.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ApplyNextTheme)->Arg(0)->Arg(3000);

} // namespace

BENCHMARK_MAIN();
