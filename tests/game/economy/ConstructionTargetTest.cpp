/*
 * Builds a small scene holding one construction figure, feeds it damage and checks which voxel
 * slots fill, when building ends, when smoke appears and when an unlock is offered. Each case
 * makes a new world, sets the test config, then creates the scene, and registers templates and
 * pools before the level that uses them. Most checks go through BuildStarted, which returns the
 * level with its current figure.
 */
#include "../flow/RevealFixture.h"

#include "platform/prefs/PrefsService.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace RevealTest;

// Plain pointers that free nothing. The tests declare it after the world and the scene, so it goes
// out of scope before they do.
struct Built
{
    ConstructionTarget* figure;
    Level* level;
};

// The template has to be registered before the level that asks for it by type. i_Inner lists voxel
// indices that count as slots but stay hidden when filled.
Built BuildStarted(Scene& io_Scene, int i_Voxels, std::vector<int> i_Inner = {})
{
    io_Scene.AddRevealTemplate(ePoolType::BurgerConstructionTarget, i_Voxels, ePoolType::Burger,
                               std::move(i_Inner));
    Level* level = io_Scene.CreateLevel({ePoolType::BurgerConstructionTarget});
    io_Scene.Start();
    return {level->CurrentRevealFigure(), level};
}

TEST(ConstructionTarget, DamagePerVoxelDecidesHowManySlotsEachVoxelFills)
{
    struct Case
    {
        float damage;
        std::vector<int> indexAfterEachVoxel;
    };
    // At 0.5 halves add up, so every second hit fills a slot: 0, 1, 1, 2. At 1.5 the extra half is
    // not carried over, giving 1, 2, 3 and not 1, 3, 4. A damage of -1 takes the global 3. No case
    // goes past 9 of the 10 slots, so the figure is still being built throughout.
    const std::vector<Case> cases = {
        {1.0f, {1, 2, 3, 4}}, {0.5f, {0, 1, 1, 2, 2, 3}}, {1.5f, {1, 2, 3, 4}},
        {2.0f, {2, 4, 6, 8}}, {-1.0f, {3, 6, 9}}, // the global amount, set to 3 below
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.damage);
        vx::World world;
        UseTestConfig().DamageForEachVoxel = 3.0f;
        Scene scene(world);
        Built b = BuildStarted(scene, 10);
        std::vector<int> indices;
        for (std::size_t i = 0; i < c.indexAfterEachVoxel.size(); ++i)
        {
            b.figure->ApplyDamage(c.damage);
            indices.push_back(b.figure->CurrentVoxelIndex());
        }
        EXPECT_EQ(indices, c.indexAfterEachVoxel);
    }
}

TEST(ConstructionTarget, TenVoxelsFinishWithTheTenthShowingOnlyTheShellFromTheBottom)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    Built b = BuildStarted(scene, 10, {4, 5});
    for (Voxel* v : b.figure->Voxels)
        EXPECT_FALSE(v->IsShown()) << "set up empty";
    b.figure->ApplyDamage(1.0f);
    EXPECT_TRUE(b.figure->Voxels[0]->IsShown());
    EXPECT_FALSE(b.figure->Voxels[1]->IsShown());
    // Eight more hits after the first make nine filled slots, one short of the end; the next hit
    // completes the figure and clears the level's IsConstructing.
    for (int i = 1; i < 9; ++i)
        b.figure->ApplyDamage(1.0f);
    EXPECT_FALSE(b.figure->IsConstructionCompleted());
    EXPECT_TRUE(b.level->IsConstructing);
    b.figure->ApplyDamage(1.0f);
    EXPECT_TRUE(b.figure->IsConstructionCompleted());
    EXPECT_FALSE(b.level->IsConstructing);
    // Voxels 4 and 5 are the inner ones: they used up two of the ten hits yet are never shown.
    for (std::size_t i = 0; i < b.figure->Voxels.size(); ++i)
        EXPECT_EQ(b.figure->Voxels[i]->IsShown(), i != 4 && i != 5) << i;
    EXPECT_EQ(b.figure->TargetPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    // Damage while not constructing is ignored.
    const int index = b.figure->CurrentVoxelIndex();
    b.figure->ApplyDamage(1.0f);
    EXPECT_EQ(b.figure->CurrentVoxelIndex(), index);
}

TEST(ConstructionTarget, SmokeComesWithTheSeventhThenEverySixthSlot)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    vx::GameObject* smoke = world.CreateTemplate("Smoke");
    TavroGamesSDKSlim::PoolConfig definition;
    definition.Template.Reset(smoke);
    // The pool starts with one object while four puffs are expected and none comes back, so it has
    // to supply more.
    definition.InitialQuantity = 1;
    TavroGamesSDKSlim::PoolManager::Instance()->PoolItemsDefinition.Set(ePoolType::RevealSmokeVFX,
                                                                        definition);
    Built b = BuildStarted(scene, 30);
    std::vector<int> puffs;
    for (int slot = 1; slot <= 25; ++slot)
    {
        // Each puff is a fresh object from the pool (none goes back here).
        vx::GameObject* before = b.figure->ActivatedVFX();
        b.figure->ApplyDamage(1.0f);
        // A new puff is recognised by its address; an object reused from the pool could have the
        // same one and go unnoticed.
        if (b.figure->ActivatedVFX() != before)
            puffs.push_back(slot);
    }
    EXPECT_EQ(puffs, (std::vector<int>{7, 13, 19, 25}));
}

TEST(ConstructionTarget, UnlockOfferOnlyForALockedKindNotYetUnlocked)
{
    struct Case
    {
        const char* name;
        bool listedLocked;
        int storedKey; // -1: no key
        bool expected;
    };
    const std::vector<Case> cases = {
        {"not in LockedTargets", false, 1, false},
        {"locked, no key yet", true, -1, true},
        {"locked, key 1", true, 1, true},
        {"already unlocked", true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vx::World world;
        auto& g = UseTestConfig();
        if (c.listedLocked)
            g.LockedTargets = {ePoolType::Huggy};
        Scene scene(world);
        scene.AddRevealTemplate(ePoolType::BurgerConstructionTarget, 1, ePoolType::Huggy);
        Level* level = scene.CreateLevel({ePoolType::BurgerConstructionTarget});
        // The level writes 1 for a locked kind without a key at load; the case's key wins.
        vx::PrefsStore& prefs = vx::PrefsService::Current();
        // DeleteKey is needed for the case without a key: the 1 written at load would otherwise
        // turn it into the "key 1" case. IsUnlockable has to read the store when called, since the
        // key changes after the level exists.
        if (c.storedKey >= 0)
            prefs.SetInt("Huggy", c.storedKey);
        else
            prefs.DeleteKey("Huggy");
        EXPECT_EQ(level->CurrentRevealFigure()->IsUnlockable(), c.expected);
    }
}

} // namespace
} // namespace Voxloop
