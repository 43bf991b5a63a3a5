// Knocked-off voxels on the shipped default level: two jumps onto the grinder, hops through
// its tube with randomised durations, coins paid at the coin node by the credit rule.
#include "../flow/LevelScenarioFixture.h"

#include "game/economy/Grinder.h"
#include "game/flow/LevelConfig.h"
#include "game/track/TubePathNode.h"
#include "game/track/TurretSpot.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "sdk/core/PoolManager.h"

#include <algorithm>
#include <map>

namespace
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::PoolManager;
using Voxloop::Target;
using Voxloop::Voxel;
using Voxloop::VoxelDropper;
using VoxloopTest::LevelScenario;

using FallingVoxelScenario = LevelScenario;

TEST_F(FallingVoxelScenario, TubeHopsVaryFrom75To125PercentAndCoinsFollowTheCreditRule)
{
    Launch(); // level 1: CoinForEachVoxel -1, so the global amount per coin event
    Voxloop::Level* level = CurrentLevel();
    ASSERT_EQ(level->GetLevelConfig()->CoinForEachVoxel, -1.0f);
    const float perEvent = Config().GamePlay.CoinAmountForEachDrop;
    const float multiplier = Config().GamePlay.DurationMultiplierForTubeMovement;
    const Voxloop::Grinder* grinder = level->Grinder.Get();
    const std::size_t nodes = grinder->TubePath.size();
    GM()->StartGame();
    Target* figure = level->LiveTargets()[0].Get();
    // Only the voxels knocked off here travel: the turrets stand down.
    for (Voxloop::LoopPart* part : Segments())
        for (const auto& turret : part->Turrets())
            turret->Deactivate();

    int coinEvents = 0;
    int arrived = 0;
    VoxelDropper::OnVoxelRechedToCoinPoint.AddFn([&] { ++coinEvents; });
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.AddFn([&](VoxelDropper*) { ++arrived; });
    const int coinsBefore = Storage()->CoinsAmount();

    constexpr int k_Drops = 60;
    std::map<const VoxelDropper*, int> lastIndex;
    std::vector<float> ratios;
    auto watchTube = [&]
    {
        const TavroGamesSDKSlim::ObjectList* active =
            PoolManager::Instance()->ActiveObjects.Find(ePoolType::VoxelDropper);
        if (!active)
            return;
        for (const auto& object : active->List)
        {
            const VoxelDropper* d = object ? object->GetComponent<VoxelDropper>() : nullptr;
            if (!d)
                continue;
            int& last = lastIndex.try_emplace(d, -1).first->second;
            const int index = d->TubeIndex();
            if (index >= 0 && index != last)
            {
                const float base =
                    grinder->TubePath[static_cast<std::size_t>(index)]->DurationToNextTube * multiplier;
                ratios.push_back(d->HopDuration() / base);
            }
            last = index;
        }
    };
    for (int i = 0; i < k_Drops; ++i)
    {
        Voxel* v = figure->GetClosestVoxel(false);
        ASSERT_NE(v, nullptr);
        v->Drop(true, glm::vec3(0.0f), 0, false);
        for (int f = 0; f < 3; ++f)
        {
            Step(1);
            watchTube();
        }
    }
    ASSERT_TRUE(StepUntil(
        [&]
        {
            watchTube();
            return arrived == k_Drops;
        },
        15.0f));

    // Every voxel hops from every node but the last, 75 % to 125 % of the node's duration.
    EXPECT_EQ(ratios.size(), static_cast<std::size_t>(k_Drops) * (nodes - 1));
    for (float r : ratios)
    {
        EXPECT_GE(r, 0.75f - 1e-5f);
        EXPECT_LE(r, 1.25f + 1e-5f);
    }
    EXPECT_LT(*std::min_element(ratios.begin(), ratios.end()), 0.8f);
    EXPECT_GT(*std::max_element(ratios.begin(), ratios.end()), 1.2f);

    // One coin node: one event per voxel; a credit above 1 pays whole units times the income.
    EXPECT_EQ(coinEvents, k_Drops);
    float credit = 0.0f;
    int paid = 0;
    for (int e = 0; e < coinEvents; ++e)
    {
        credit += perEvent;
        while (credit > 1.0f)
        {
            credit -= 1.0f;
            paid += level->CurrentIncomeLevel;
        }
    }
    EXPECT_EQ(Storage()->CoinsAmount() - coinsBefore, paid);
    EXPECT_EQ(paid, k_Drops - 1) << "with 1 per event the first event pays nothing";
}

// The grinder the level was loaded with pays that level's income for every whole credit.
TEST_F(FallingVoxelScenario, TheGrinderPaysTheIncomeOfItsLevel)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    ASSERT_NE(level->Grinder.Get(), nullptr);
    level->CurrentIncomeLevel = 4;
    const float perEvent = Config().GamePlay.CoinAmountForEachDrop;
    const int coinsBefore = Storage()->CoinsAmount();
    float credit = 0.0f;
    int paid = 0;
    for (int e = 0; e < 5; ++e)
    {
        VoxelDropper::RaiseVoxelRechedToCoinPoint();
        for (credit += perEvent; credit > 1.0f; credit -= 1.0f)
            paid += 4;
    }
    ASSERT_GT(paid, 0);
    EXPECT_EQ(Storage()->CoinsAmount() - coinsBefore, paid);
}

} // namespace
