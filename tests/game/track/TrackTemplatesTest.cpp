// The shipped level and pool templates, built from the real assets the way the app builds
// them, checked for what play relies on: one continuous track down the screen, turret spots
// on both sides, every model variant the level configurations name, a grinder a falling voxel
// can get through, and figures that match their baked data.
#include "game/economy/Grinder.h"
#include "game/flow/GameComponents.h"
#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/Startup.h"
#include "game/track/EndSlide.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/TubePathNode.h"
#include "game/track/Voxel.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/FigureData.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolType.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Voxloop
{
namespace
{

// Each test gets its own world with the shipped assets loaded into it. A failed assertion in SetUp
// keeps the test body from running, so the tests can use the prefab library without checking it.
class ShippedTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(PrepareAssets(m_World, VOXLOOP_ASSETS_DIR, error)) << error;
    }

    vx::World m_World;
};

// This and SplineEnd give the two ends of a segment's curve, at fractions 0 and 1. They are
// compared with transform positions below, so both have to be in the same space.
glm::vec3 SplineStart(const LoopPart* i_Part)
{
    return i_Part->splineComputer->spline().PositionAtFraction(0.0f);
}

glm::vec3 SplineEnd(const LoopPart* i_Part)
{
    return i_Part->splineComputer->spline().PositionAtFraction(1.0f);
}

// Pointers that are dereferenced later are asserted, which stops the test. Measurements are only
// expected, so one bad segment does not hide the faults of the next.
TEST_F(ShippedTemplates, DefaultLevelIsOneContinuousTrackWindingDownWithSpotsOnBothSides)
{
    vx::GameObject* object = vx::PrefabLibrary::Current().Instantiate("LevelTemplates/Level_Default");
    Level* level = object->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->m_LoopPartsRoot, nullptr);
    std::vector<LoopPart*> parts;
    // The order in which the segments are collected is taken as the order of the track: parts[0]
    // has to be the starting segment, and each one has to end where the next begins.
    level->m_LoopPartsRoot->gameObject()->GetComponentsInChildren<LoopPart>(parts);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(level->StartingLoopPart.Get(), parts[0]);
    ASSERT_NE(level->m_StartingPoint, nullptr);
    EXPECT_LT(glm::distance(level->m_StartingPoint->Position(), SplineStart(parts[0])), 1e-3f);

    // Every model variant a level configuration names exists on every segment.
    std::set<std::string> modelNames;
    // The names come from the level configurations, so a level that names a new model is covered
    // without a change here. The set folds levels that share a model into one entry.
    for (const std::string& name : TavroGamesSDKSlim::GameConfig::Instance()->Levels.Levels)
        modelNames.insert(LevelConfig::Get(name).LoopModelName);

    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        SCOPED_TRACE("segment " + std::to_string(i));
        const LoopPart* part = parts[i];
        ASSERT_NE(part->End, nullptr);
        EXPECT_LT(glm::distance(part->End->Position(), SplineEnd(part)), 1e-3f);
        // A segment that starts at y = 5 has to end below y = 4; a level or rising one fails.
        EXPECT_LT(SplineEnd(part).y, SplineStart(part).y - 1.0f) << "each segment leads down the screen";
        // The last segment has no successor to meet, so the joint is checked for all but that one.
        if (i + 1 < parts.size())
        {
            EXPECT_LT(glm::distance(SplineEnd(part), SplineStart(parts[i + 1])), 1e-3f);
        }

        ASSERT_NE(part->ModelsRoot(), nullptr);
        std::set<std::string> variants;
        // Only direct children of the models root count as variants; a matching name deeper in the
        // tree is not found.
        for (const vx::Transform* child : part->ModelsRoot()->Children())
            variants.insert(child->gameObject()->Name());
        for (const std::string& name : modelNames)
            EXPECT_TRUE(variants.count(name)) << "no model variant \"" << name << "\"";

        // Spots stand on both sides of the straight run (in front of and behind it).
        ASSERT_NE(part->TurretsRoot(), nullptr);
        // The z of the segment's start stands for the whole run, which works because the run is
        // straight.
        const float runZ = SplineStart(part).z;
        int front = 0;
        int back = 0;
        // The conditional picks which counter to raise. The comparison is strict, so a spot
        // exactly on the run's z counts as behind it.
        for (const vx::Transform* spot : part->TurretsRoot()->Children())
            (spot->Position().z > runZ ? front : back) += 1;
        EXPECT_GE(front, 1);
        EXPECT_GE(back, 1);
    }

    const Grinder* grinder = level->Grinder.Get();
    ASSERT_NE(grinder, nullptr);
    EXPECT_FALSE(grinder->FirstHitPoints.empty());
    EXPECT_FALSE(grinder->EndPoints.empty());
    ASSERT_GE(grinder->TubePath.size(), 3u);
    // Exactly one coin node is wanted because a voxel raises one coin event for each flagged node
    // it passes; a second flag would pay twice per voxel.
    int coinNodes = 0;
    for (std::size_t i = 0; i < grinder->TubePath.size(); ++i)
    {
        ASSERT_NE(grinder->TubePath[i].Get(), nullptr);
        if (grinder->TubePath[i]->isCoinGiver)
        {
            ++coinNodes;
            // With five nodes a flag on index 3 passes (4 < 5) and one on index 4 fails, since no
            // hop starts from the last node.
            EXPECT_LT(i + 1, grinder->TubePath.size()) << "a coin flag on the last node never pays";
        }
    }
    EXPECT_EQ(coinNodes, 1);
    EXPECT_NE(grinder->ConstructionTargetCreationPosition, nullptr);
    EXPECT_NE(grinder->ConstructionTargetExitPosition, nullptr);
    EXPECT_FALSE(grinder->CoinSpawnPoints().empty());
    ASSERT_NE(level->EndSlide.Get(), nullptr);
    EXPECT_NE(level->EndSlide->ExitPosition, nullptr);
}

// Loads the baked data separately and compares the built figure with it index by index. The order
// matters as much as the content, because GetClosestVoxel hands voxels out by their place in this
// list.
TEST_F(ShippedTemplates, FiguresCarryTheirBakedVoxelsInOrderWithNeighboursAndOneBatchEach)
{
    using TavroGamesSDKSlim::ePoolType;
    for (ePoolType kind :
         {ePoolType::Burger, ePoolType::Coffee, ePoolType::Donut, ePoolType::Snowman, ePoolType::Hotdog})
    {
        // One name serves for both the data file and the pool template, so the text of the kind
        // has to match the asset names.
        const std::string name = TavroGamesSDKSlim::ToString(kind);
        SCOPED_TRACE(name);
        const vx::FigureData data = vx::LoadFigureData("figures/" + name);
        vx::GameObject* object = vx::PrefabLibrary::Current().Instantiate("PoolTemplates/" + name);
        Target* figure = object->GetComponent<Target>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->PoolType(), kind);
        ASSERT_EQ(figure->Voxels.size(), data.voxels.size());
        // Assertions, not expectations: the first mismatch ends the test and does not print a
        // failure for every voxel after it.
        for (std::size_t i = 0; i < data.voxels.size(); ++i)
        {
            const Voxel* v = figure->Voxels[i];
            ASSERT_EQ(v->m_Parent, figure);
            ASSERT_EQ(v->isInTheOuterShell, data.voxels[i].isInTheOuterShell);
            ASSERT_EQ(v->neighbours.size(), data.voxels[i].neighbours.size());
            for (std::size_t k = 0; k < v->neighbours.size(); ++k)
                ASSERT_EQ(v->neighbours[k],
                          figure->Voxels[static_cast<std::size_t>(data.voxels[i].neighbours[k])]);
        }
        std::vector<vx::VoxelBatchRenderer*> batches;
        object->GetComponentsInChildren<vx::VoxelBatchRenderer>(batches);
        ASSERT_EQ(batches.size(), 1u);
        // The batch holds every voxel, hidden ones included; how many are drawn is a separate
        // number, checked after Setup.
        EXPECT_EQ(batches[0]->Voxels().size(), data.voxels.size());

        // Set up on the track, only the shell is shown, and the batch draws just that.
        figure->Setup(nullptr, nullptr, false);
        // Counted from the data and not from the figure, so a mistake in the figure's own flags
        // cannot hide itself.
        std::size_t shell = 0;
        for (const vx::FigureVoxelData& d : data.voxels)
            shell += d.isInTheOuterShell ? 1 : 0;
        EXPECT_EQ(batches[0]->VisibleCount(), shell);
        // Hiding the last voxel lowers the count only if it was showing. With a shell of 40 the
        // batch draws 39 if that voxel belongs to the shell and still 40 if it does not.
        figure->Voxels.back()->Show(false);
        EXPECT_EQ(batches[0]->VisibleCount(), shell - (data.voxels.back().isInTheOuterShell ? 1 : 0));
    }
}

// ---- mistakes in figure data and templates ---------------------------------------------

std::string FigureError(const std::string& i_Json)
{
    // Parsing and reading both sit in the try, so an AssetError from either comes back as its
    // text. Any other exception escapes and fails the test. The path given to Parse is the one the
    // expected messages begin with.
    try
    {
        const vx::JsonDocument doc = vx::JsonDocument::Parse(i_Json, "figures/Bad.json");
        vx::FigureData data;
        vx::ReadFigureData(doc.Root(), data);
    }
    catch (const vx::AssetError& e)
    {
        return e.what();
    }
    return "";
}

// Whole messages are compared, so the file, the pointer, the expectation and the value found all
// have to match. A change of wording in the reader needs the same change here.
TEST(FigureDataErrors, NameTheFieldAndWhatWasExpected)
{
    // Left open after a comma: each case that uses it has to add at least one more member and the
    // closing brace.
    const std::string head = R"({"format": "voxloop.figure", "version": 1, "name": "Bad", "voxelSize": 1.0,
        "NeighbourDistanceTreshold": 1.1, "OrderingSide": [0, 0, 0],
        "meshes": [{"name": "Cube_FFFFFF", "shape": "Cube", "material": "Voxel", "color": "#FFFFFF"}],)";
    // This voxel lists itself as a neighbour, which is allowed: in a figure of one voxel, index 0
    // is the only one in range.
    const std::string voxel =
        R"({"position": [0, 0, 0], "CurrentSharedMesh": "Cube_FFFFFF", "isInTheOuterShell": true, "DistanceToSide": 1, "neighbours": [0]})";
    struct Case
    {
        std::string json;
        std::string expected;
    };
    // The first case joins head and voxel unchanged, and the next three each alter one thing. In
    // the neighbours case the 1 in the pointer is the position in the list, while the 1 found is
    // the bad index; they are equal by chance.
    const Case cases[] = {
        {head + R"("Voxels": [)" + voxel + "]}", ""},
        {head +
             R"("Voxels": [{"position": [0, 0, 0], "CurrentSharedMesh": "Cube_000000", "isInTheOuterShell": true,
            "DistanceToSide": 1, "neighbours": [0]}]})",
         "figures/Bad.json: /Voxels/0/CurrentSharedMesh: expected the name of an entry of /meshes, found "
         "\"Cube_000000\""},
        {head +
             R"("Voxels": [{"position": [0, 0, 0], "CurrentSharedMesh": "Cube_FFFFFF", "isInTheOuterShell": true,
            "DistanceToSide": 1, "neighbours": [0, 1]}]})",
         "figures/Bad.json: /Voxels/0/neighbours/1: expected a voxel index from 0 to 0, found 1"},
        {head + R"("Voxels": [)" + voxel + R"(], "voxelCount": 2})",
         "figures/Bad.json: /voxelCount: expected the number of entries of /Voxels (1), found 2"},
        {R"({"format": "voxloop.model", "version": 1})",
         "figures/Bad.json: /format: expected \"voxloop.figure\", found \"voxloop.model\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FigureError(c.json), c.expected);
}

TEST(TrackTemplateErrors, MissingEssentialsStopTheBuildWithTheirPointer)
{
    vx::World world;
    // The templates name their components by text, so the types have to be registered before Build
    // can look them up.
    RegisterGameComponents();
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Each template gets far enough to reach the fault it is meant for: the Grinder has entries in
    // its other two lists, and the last Target has a valid kind, so its figure name is what fails.
    const Case cases[] = {
        {R"({"components": [{"type": "Level"}]})", "t.json: /components/0/m_LoopPartsRoot: expected a "
                                                   "reference to the parent of the loop segments, found "
                                                   "nothing"},
        {R"({"components": [{"type": "Grinder", "FirstHitPoints": [], "EndPoints": [{"ref": ""}],
             "TubePath": [{"ref": ""}]}], "children": []})",
         "t.json: /components/0/FirstHitPoints: expected a list of at least one landing point, found an "
         "empty list"},
        {R"({"components": [{"type": "Target", "m_PoolType": "Coin"}]})",
         "t.json: /components/0/m_PoolType: expected a riding figure kind, found string \"Coin\""},
        {R"({"components": [{"type": "Target", "m_PoolType": "Burger", "figure": "figures/Nope"}]})",
         "t.json: /components/0/figure: expected the resource name of baked figure data, found "
         "\"figures/Nope\""},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop, so a case that throws nothing cannot pass on the message of
        // the one before.
        std::string message;
        try
        {
            const vx::JsonDocument doc = vx::JsonDocument::Parse(c.json, "t.json");
            vx::PrefabLibrary::Current().Build("t", doc);
        }
        catch (const vx::AssetError& e)
        {
            message = e.what();
        }
        // Only the beginning is compared, so the message may go on after the expected text. A
        // shorter message is safe too, as substr then returns what there is and the comparison
        // fails.
        EXPECT_EQ(message.substr(0, std::string(c.expected).size()), c.expected);
    }
}

} // namespace
} // namespace Voxloop
