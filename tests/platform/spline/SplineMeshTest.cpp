/*
 * Checks how a tube component feeds its mesh to the renderer and to the shared render resources.
 * The whole tube is uploaded once, and the clip range then only selects which run of indices is
 * drawn, so growing or shrinking the tube costs no upload. A world frame has to run after a change
 * before the renderer's values are read.
 */
#include "platform/spline/SplineMesh.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "platform/spline/SplineComputer.h"

#include <gtest/gtest.h>

using namespace vx;

namespace
{

class SplineMeshTest : public ::testing::Test
{
protected:
    // A segment with a straight 10-unit path and a tube of 11 rings (one per unit), 8 sides.
    GameObject* MakeSegment(GameObject* i_Template = nullptr)
    {
        GameObject* go = i_Template ? i_Template : world.CreateObject("segment");
        go->AddComponent<SplineComputer>()->spline().SetPoints({{0, 0, 0}, {10, 0, 0}});
        SplineMesh* mesh = go->AddComponent<SplineMesh>();
        mesh->tube().SetSides(8);
        mesh->tube().SetRingCount(11);
        return go;
    }

    World world;
};

// Each of the 8 sides is a quad of two triangles, 6 indices, which makes 48 per band. The 8 must
// match SetSides in MakeSegment.
constexpr std::uint32_t k_Band = 8 * 6; // indices between two neighbouring rings

TEST_F(SplineMeshTest, ClipRangeDrivesTheRendererWithoutReuploading)
{
    GameObject* go = MakeSegment();
    auto* tube = go->GetComponent<SplineMesh>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(tube->GetSpline(), go->GetComponent<SplineComputer>());

    // A new segment starts with nothing drawn.
    tube->SetClipRange(0.0f, 0.0f);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(tube->IndexCount(), 0u);
    const RenderResources& resources = RenderResources::Current();
    const MeshData* uploaded = resources.Mesh(tube->Mesh());
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->positions.size(), 11u * 8u); // the whole tube
    EXPECT_EQ(renderer->Mesh(), tube->Mesh());
    const std::uint64_t revision = resources.MeshRevision(tube->Mesh());

    struct Case
    {
        float from, to;
        std::uint32_t first, count; // in bands of k_Band indices
    };
    // Clip ends widen outward to whole bands. 0.25..0.75 is 2.5..7.5 in ring units, so it draws
    // from band 2 up to ring 8, six bands; 0.55 is 5.5 and draws six. An empty range reports zero
    // for both values.
    const Case cases[] = {
        {0.0f, 0.5f, 0, 5},   {0.0f, 0.55f, 0, 6}, {0.0f, 1.0f, 0, 10},
        {0.25f, 0.75f, 2, 6}, {0.3f, 0.3f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "clip " << c.from << ".." << c.to);
        tube->SetClipRange(c.from, c.to);
        world.Frame(1.0f / 60);
        EXPECT_EQ(renderer->FirstIndex(), c.first * k_Band);
        EXPECT_EQ(renderer->IndexCount(), c.count * k_Band);
        EXPECT_EQ(renderer->Enabled(), c.count > 0);
    }
    EXPECT_EQ(resources.MeshRevision(tube->Mesh()), revision);

    // Editing the path re-uploads the tube.
    go->GetComponent<SplineComputer>()->spline().SetPoint(1, {20, 0, 0});
    world.Frame(1.0f / 60);
    EXPECT_NE(resources.MeshRevision(tube->Mesh()), revision);
}

TEST_F(SplineMeshTest, CopiesUploadTheirOwnTubeAndReleaseItOnDestroy)
{
    GameObject* tpl = MakeSegment(world.CreateTemplate("segment"));
    GameObject* a = world.Instantiate(tpl);
    GameObject* b = world.Instantiate(tpl);
    auto* ta = a->GetComponent<SplineMesh>();
    auto* tb = b->GetComponent<SplineMesh>();
    EXPECT_EQ(ta->GetSpline(), a->GetComponent<SplineComputer>());
    EXPECT_EQ(tb->GetSpline(), b->GetComponent<SplineComputer>());
    ASSERT_TRUE(ta->Mesh());
    EXPECT_NE(ta->Mesh(), tb->Mesh());
    // Saved before the destroy, since the id is still needed for the lookup when the component
    // that held it is gone.
    const MeshId gone = ta->Mesh();
    world.Destroy(a);
    world.Frame(1.0f / 60);
    EXPECT_EQ(RenderResources::Current().Mesh(gone), nullptr);
    EXPECT_NE(RenderResources::Current().Mesh(tb->Mesh()), nullptr);
}

} // namespace
