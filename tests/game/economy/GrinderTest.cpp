#include "../track/TrackFixture.h"

#include "game/economy/Grinder.h"
#include "game/track/VoxelDropper.h"
#include "sdk/core/StorageManager.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace TestFixtures;
using TavroGamesSDKSlim::StorageManager;

struct GrinderScene
{
    vx::World world;
    LevelConfig config;
    Level* level = nullptr;
    Grinder* grinder = nullptr;

    GrinderScene(float i_CoinForEachVoxel, float i_GlobalAmount, int i_Income)
    {
        UseTestConfig().CoinAmountForEachDrop = i_GlobalAmount;
        config.CoinForEachVoxel = i_CoinForEachVoxel;
        level = world.CreateObject("Level")->AddComponent<Level>();
        level->SetLevelConfig(config);
        level->CurrentIncomeLevel = i_Income;
        grinder = world.CreateObject("Grinder", level->transform())->AddComponent<Grinder>();
        StorageManager::Instance()->SetCoinsAmount(0);
    }
    int PayOnce()
    {
        const int before = StorageManager::Instance()->CoinsAmount();
        VoxelDropper::RaiseVoxelRechedToCoinPoint();
        return StorageManager::Instance()->CoinsAmount() - before;
    }
};

TEST(GrinderCoins, CreditRule)
{
    struct Case
    {
        float perVoxel;
        float global;
        int income;
        std::vector<int> paid;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 1, {0, 1, 1, 1}},    // exactly 1 waits for the next event
        {0.5f, 0.0f, 1, {0, 0, 1, 0, 1}}, // 0.5, 1, 1.5 -> 0.5, 1, 1.5 -> 0.5
        {-1.0f, 2.0f, 3, {3, 6, 6}},      // the global amount, paid in steps of the income
    };
    for (const Case& c : cases)
    {
        GrinderScene scene(c.perVoxel, c.global, c.income);
        std::vector<int> paid;
        for (std::size_t i = 0; i < c.paid.size(); ++i)
            paid.push_back(scene.PayOnce());
        EXPECT_EQ(paid, c.paid) << "per voxel " << c.perVoxel;
    }
}

TEST(GrinderCoins, EventsWhileDisabledAreNotCounted)
{
    GrinderScene scene(1.0f, 0.0f, 1);
    scene.grinder->SetEnabled(false);
    scene.PayOnce();
    scene.grinder->SetEnabled(true); // enabling resets the credit too
    EXPECT_FLOAT_EQ(scene.grinder->CoinCounter(), 0.0f);
    EXPECT_EQ(scene.PayOnce(), 0);
    EXPECT_EQ(scene.PayOnce(), 1);
}

} // namespace
} // namespace Voxloop
