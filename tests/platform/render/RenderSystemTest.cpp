// The render system turns the enabled scene components into batched frame data; the null
// renderer counts what a GPU renderer would draw.
#include "platform/render/RenderSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace vx;

// Builds small scenes in a World and checks what RenderSystem makes of them, either by running a
// whole frame and reading the null renderer's counters or by calling BuildFrame and inspecting
// batches, instances, camera and lights directly. The system holds on to the world and the
// renderer, so the fixture declares it after both, and it is registered on construction and
// removed before the members are destroyed. Some tests stand outside the fixture because they need
// several worlds, a bare renderer or control over when the system dies.
class RenderSystemTest : public ::testing::Test
{
protected:
    RenderSystemTest() : m_System(m_World, &m_Renderer)
    {
        std::string error;
        m_Renderer.Init(RendererConfig{}, error);
        m_World.AddSystem(&m_System);
    }
    ~RenderSystemTest() override { m_World.RemoveSystem(&m_System); }

    RenderResources& Resources() { return m_World.Service<RenderResources>(); }

    // Lays the voxels out in layers of 10 x 10, filling x first, then z, then y, by integer
    // division. Voxel 123, for example, sits at (3, 1, 2).
    VoxelBatchRenderer* AddFigure(const std::string& i_Name, int i_Voxels, MaterialId i_Material)
    {
        GameObject* go = m_World.CreateObject(i_Name);
        auto* batch = go->AddComponent<VoxelBatchRenderer>();
        batch->SetMaterial(i_Material);
        for (int i = 0; i < i_Voxels; ++i)
            batch->Voxels().push_back(
                VoxelInstance{glm::vec3(i % 10, i / 100, (i / 10) % 10), 1.0f, glm::vec4(1.0f)});
        return batch;
    }

    void Step() { m_World.Frame(1.0f / 60.0f); }

    World m_World;
    NullRenderer m_Renderer;
    RenderSystem m_System;
};

TEST(RenderSystemBatching, DrawCallsDependOnMeshAndMaterialNotOnInstanceCount)
{
    struct Case
    {
        int figures;
        int voxelsPerFigure;
    };
    // The last case holds 40 * 301 = 12040 instances and must still take two draws.
    const Case cases[] = {{1, 1}, {3, 100}, {40, 300}};
    for (const Case& c : cases)
    {
        World world;
        NullRenderer renderer;
        std::string error;
        renderer.Init(RendererConfig{}, error);
        RenderSystem system(world, &renderer);
        world.AddSystem(&system);
        const MaterialId mat = world.Service<RenderResources>().CreateMaterial("Voxel");
        for (int f = 0; f < c.figures; ++f)
        {
            GameObject* go = world.CreateObject("Figure");
            auto* batch = go->AddComponent<VoxelBatchRenderer>();
            batch->SetMaterial(mat);
            // Default-made voxels count as visible, so resizing is enough to have them drawn.
            batch->Voxels().resize(static_cast<std::size_t>(c.voxelsPerFigure));
            // And one plain cube per figure with the default material.
            world.CreateObject("Cube")->AddComponent<MeshRenderer>();
        }
        world.Frame(1.0f / 60.0f);
        // Voxels and plain cubes use the same cube mesh but different materials, which gives one
        // batch per material however many figures there are.
        EXPECT_EQ(renderer.Stats().drawCalls, 2u) << c.figures << " figures";
        EXPECT_EQ(renderer.Stats().instances,
                  static_cast<std::uint32_t>(c.figures * (c.voxelsPerFigure + 1)));
        EXPECT_EQ(renderer.Stats().triangles,
                  12u * static_cast<std::uint64_t>(c.figures * (c.voxelsPerFigure + 1)));
        world.RemoveSystem(&system);
    }
}

TEST_F(RenderSystemTest, HiddenVoxelsDisabledRenderersAndDestroyedObjectsAreNotDrawn)
{
    const MaterialId mat = Resources().CreateMaterial("Voxel");
    VoxelBatchRenderer* a = AddFigure("A", 10, mat);
    VoxelBatchRenderer* b = AddFigure("B", 10, mat);
    GameObject* cube = m_World.CreateObject("Cube");
    MeshRenderer* r = cube->AddComponent<MeshRenderer>();
    Step();
    // Ten voxels from each figure plus the cube.
    EXPECT_EQ(m_Renderer.Stats().instances, 21u);

    a->Voxels()[3].visible = false;
    a->Voxels()[4].visible = false;
    r->SetEnabled(false);
    Step();
    // 8 + 10 voxels are left. With the cube disabled, both figures share one mesh and material, so
    // a single draw remains.
    EXPECT_EQ(m_Renderer.Stats().instances, 18u);
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 1u);

    b->gameObject()->SetActive(false);
    // Neither a nor its object is used again after this.
    m_World.Destroy(a->gameObject());
    Step();
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 0u);
    EXPECT_EQ(m_Renderer.Stats().instances, 0u);

    r->SetEnabled(true);
    b->gameObject()->SetActive(true);
    Step();
    // The ten voxels of B come back with the cube; A stays gone.
    EXPECT_EQ(m_Renderer.Stats().instances, 11u);
}

TEST_F(RenderSystemTest, InstancesFollowTheWorldPoseAndTint)
{
    GameObject* parent = m_World.CreateObject("Parent");
    parent->transform()->SetPosition(glm::vec3(10, 0, 0));
    parent->transform()->SetLocalScale(glm::vec3(2.0f));
    parent->transform()->SetEuler(glm::vec3(0, 90, 0));
    GameObject* child = m_World.CreateObject("Child", parent->transform());
    child->transform()->SetLocalPosition(glm::vec3(0, 0, 1));
    MeshRenderer* r = child->AddComponent<MeshRenderer>();
    r->SetColor(glm::vec4(1, 0, 0, 1));

    GameObject* fig = m_World.CreateObject("Figure", parent->transform());
    auto* voxels = fig->AddComponent<VoxelBatchRenderer>();
    voxels->SetVoxelSize(0.5f);
    voxels->Voxels().push_back(VoxelInstance{glm::vec3(0, 1, 0), 2.0f, glm::vec4(0, 1, 0, 1)});

    // Called directly rather than through a world frame, since the instance data is wanted here
    // and not the draw counters.
    const RenderFrame& frame = m_System.BuildFrame();
    // The red and green tints travel with the instances, so they do not split the batch.
    ASSERT_EQ(frame.Batches().size(), 1u); // cube + default material for both
    ASSERT_EQ(frame.InstanceCount(), 2u);
    // The indices rely on mesh renderers being written before voxel batches within the shared
    // batch.
    const InstanceData& cube = frame.Instances()[0];
    // Local +Z turned 90 degrees about Y points along +X; the parent scales it by 2.
    EXPECT_NEAR(cube.position.x, 12.0f, 1e-4f);
    EXPECT_NEAR(cube.position.z, 0.0f, 1e-4f);
    EXPECT_NEAR(cube.scale.x, 2.0f, 1e-5f);
    EXPECT_EQ(cube.color, glm::vec4(1, 0, 0, 1));
    const InstanceData& voxel = frame.Instances()[1];
    // The local height of 1 is doubled by the parent's scale. The voxel size of 0.5 applies to the
    // voxel's extent and not to its position, otherwise this would be 1.
    EXPECT_NEAR(voxel.position.y, 2.0f, 1e-4f);
    // Parent scale 2, voxel size 0.5 and the voxel's own scale 2 multiply to 2.
    EXPECT_NEAR(voxel.scale.x, 2.0f * 0.5f * 2.0f, 1e-5f);
    EXPECT_EQ(voxel.color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderSystemTest, TransparentBatchesComeAfterOpaqueOnes)
{
    const MaterialId glass = Resources().CreateMaterial("Glass");
    Resources().Material(glass)->SetBlendMode(eBlendMode::Transparent);
    const MaterialId solid = Resources().CreateMaterial("Solid");
    // The glass object is created first, so it ends up last only if the batches are ordered by
    // blend mode and not by creation.
    m_World.CreateObject("G")->AddComponent<MeshRenderer>(RenderResources::k_CubeMesh, glass);
    m_World.CreateObject("S")->AddComponent<MeshRenderer>(RenderResources::k_SphereMesh, solid);
    m_World.CreateObject("T")->AddComponent<MeshRenderer>(RenderResources::k_QuadMesh, solid);
    const RenderFrame& frame = m_System.BuildFrame();
    // The two solid objects share a material but not a mesh, and so need a batch each.
    ASSERT_EQ(frame.Batches().size(), 3u);
    EXPECT_EQ(frame.Batches().back().material, glass);
}

TEST_F(RenderSystemTest, IndexRangesAndMissingMeshes)
{
    // A clipped tube and a full one of the same mesh are two draws; a renderer whose mesh
    // is gone draws nothing.
    MeshData strip = MakeQuadMesh();
    const MeshId mesh = Resources().CreateMesh("Strip", strip);
    MeshRenderer* clipped =
        m_World.CreateObject("Clipped")->AddComponent<MeshRenderer>(mesh, RenderResources::k_DefaultMaterial);
    // Covers three of the quad's six indices, one triangle; with the two of the full strip this
    // makes the three counted below.
    clipped->SetIndexRange(0, 3);
    m_World.CreateObject("Full")->AddComponent<MeshRenderer>(mesh, RenderResources::k_DefaultMaterial);
    Step();
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 2u);
    EXPECT_EQ(m_Renderer.Stats().triangles, 3u);

    // Both renderers keep the id of the destroyed mesh, so the frame has to skip ids that no
    // longer resolve.
    Resources().DestroyMesh(mesh);
    Step();
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 0u);
}

TEST_F(RenderSystemTest, MainCameraLightsAndEnvironmentReachTheFrame)
{
    GameObject* low = m_World.CreateObject("Low");
    // Depth decides which camera is the main one. At -1 this one ranks below the other, which
    // keeps its default depth.
    low->AddComponent<Camera>()->SetDepth(-1);
    GameObject* main = m_World.CreateObject("Main");
    Camera* cam = main->AddComponent<Camera>();
    cam->Settings().fieldOfView = 35.0f;
    main->transform()->SetPosition(glm::vec3(1, 2, 3));
    GameObject* sun = m_World.CreateObject("Sun");
    Light* light = sun->AddComponent<Light>();
    light->SetIntensity(0.5f);
    sun->transform()->SetEuler(glm::vec3(90, 0, 0));
    m_World.Service<RenderScene>().Environment().fog.enabled = true;

    EXPECT_EQ(Camera::Main(), cam);
    const RenderFrame& frame = m_System.BuildFrame();
    EXPECT_EQ(frame.camera.fieldOfView, 35.0f);
    EXPECT_EQ(frame.camera.position, glm::vec3(1, 2, 3));
    ASSERT_EQ(frame.lights.size(), 1u);
    // A light shines along its object's local +Z, which a pitch of 90 degrees about X turns to -Y.
    EXPECT_NEAR(frame.lights[0].direction.y, -1.0f, 1e-5f); // pitched down, it shines downwards
    EXPECT_EQ(frame.lights[0].intensity, 0.5f);
    EXPECT_TRUE(frame.environment.fog.enabled);
    EXPECT_EQ(m_World.Service<RenderScene>().FindLight("Sun"), light);

    // The main camera follows the active state: with the front camera's object switched off, the
    // lower one takes over.
    main->SetActive(false);
    EXPECT_EQ(Camera::Main(), low->GetComponent<Camera>());
}

TEST_F(RenderSystemTest, SharedMaterialRecoloursEveryUserAndAnInstanceOnlyItsOwner)
{
    const MaterialId shared = Resources().CreateMaterial("Turret");
    MeshRenderer* a =
        m_World.CreateObject("A")->AddComponent<MeshRenderer>(RenderResources::k_CubeMesh, shared);
    MeshRenderer* b =
        m_World.CreateObject("B")->AddComponent<MeshRenderer>(RenderResources::k_CubeMesh, shared);
    // Set after both renderers were created, to show that they refer to the material by id and see
    // later changes.
    Resources().Material(shared)->SetColor(glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Resources().Material(a->SharedMaterial())->Color(), glm::vec4(0, 0, 1, 1));

    // The first call copies the shared material and moves this renderer over to the copy; later
    // calls return the same id. Colouring the copy therefore leaves the shared material, and with
    // it the other cube, as it was.
    const MaterialId own = b->InstanceMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(b->InstanceMaterial(), own); // made once
    Resources().Material(own)->SetColor(glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(Resources().Material(shared)->Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Resources().Material(own)->Name(), "Turret (Instance)");
    Step();
    // While both cubes used the shared material, the same mesh would have made a single batch.
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 2u); // the instance is a material of its own
}

TEST_F(RenderSystemTest, InstantiatedCopiesRegisterOnTheirOwn)
{
    GameObject* tmpl = m_World.CreateTemplate("Figure");
    auto* batch = tmpl->AddComponent<VoxelBatchRenderer>();
    batch->Voxels().resize(5);
    Step();
    EXPECT_EQ(m_Renderer.Stats().instances, 0u); // templates are never shown
    // Each copy brings the template's five voxels and is registered separately, so two copies give
    // ten instances and switching one off takes away only its own five.
    GameObject* copy1 = m_World.Instantiate(tmpl);
    m_World.Instantiate(tmpl);
    Step();
    EXPECT_EQ(m_Renderer.Stats().instances, 10u);
    copy1->SetActive(false);
    Step();
    EXPECT_EQ(m_Renderer.Stats().instances, 5u);
}

TEST_F(RenderSystemTest, OverlaySourcesFillTheOverlayEachFrame)
{
    // Counts its calls and adds one caption per call. The system is handed a plain pointer to this
    // local object, so it must be removed before the test ends.
    struct Caption final : IOverlaySource
    {
        int calls = 0;
        void BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer) override
        {
            ++calls;
            // The box is sized by the renderer's own measurement of the text at the same font
            // size.
            const glm::vec2 size = i_Renderer->MeasureText("关卡 1", 40.0f);
            io_Overlay.AddText(RectF{0, 0, size.x, size.y}, "关卡 1", 40.0f, glm::vec4(1.0f));
        }
    } caption;
    m_System.AddOverlaySource(&caption);
    Step();
    Step();
    EXPECT_EQ(caption.calls, 2);
    // One command after two frames shows that the list is emptied before the sources fill it
    // again; otherwise captions would pile up.
    ASSERT_EQ(m_System.Frame().overlay.Commands().size(), 1u);
    EXPECT_EQ(m_System.Frame().overlay.Text(m_System.Frame().overlay.Commands()[0]), "关卡 1");
    EXPECT_EQ(m_Renderer.Stats().overlayDrawCalls, 1u);
    m_System.RemoveOverlaySource(&caption);
    Step();
    // The overlay is cleared even when no source is left to fill it.
    EXPECT_TRUE(m_System.Frame().overlay.Empty());
}

TEST(NullRendererTest, ScreenshotsAreRefusedClearly)
{
    NullRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(RendererConfig{}, error));
    renderer.BeginFrame();
    renderer.EndFrame();
    // The message has to name both the requested file and the renderer that cannot produce it.
    EXPECT_FALSE(renderer.Screenshot("shot.png", error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
    EXPECT_NE(error.find("null renderer"), std::string::npos);
    std::vector<std::uint8_t> px;
    // Starts at 1 so that the zero below proves a failed read resets the size instead of leaving
    // it untouched.
    int w = 1, h = 1;
    EXPECT_FALSE(renderer.ReadPixels(px, w, h, error));
    EXPECT_EQ(w, 0);
}

TEST(RenderSystemTeardown, ASystemLeavesItsWorldWhenItGoesAway)
{
    World world;
    NullRenderer first, second;
    std::string error;
    first.Init(RendererConfig{}, error);
    second.Init(RendererConfig{}, error);
    // An optional lets the system be destroyed at a chosen moment and another be built at the very
    // same address.
    std::optional<RenderSystem> system;
    system.emplace(world, &first);
    world.AddSystem(&*system);
    world.Frame(1.0f / 60.0f);
    // Makes sure the world really drove the first system; without this the zero at the end would
    // prove nothing.
    ASSERT_EQ(first.Stats().frameIndex, 1u);
    // Runs the destructor without a RemoveSystem call, so the system has to take itself out of the
    // world.
    system.reset();
    // A new system in the same storage, never added: a world still holding the old pointer
    // would drive it (and would call into freed memory once the storage is gone).
    system.emplace(world, &second);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(second.Stats().frameIndex, 0u);
}

} // namespace
