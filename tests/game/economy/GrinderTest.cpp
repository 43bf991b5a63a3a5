/*
 * Turns raised voxel events into coins through a real level and grinder, and checks what reaches
 * the stored balance and the coin pool. A scene object sets the amounts, zeroes the balance and
 * raises one event per call, returning the coins that event added. No test here steps a frame, so
 * whatever it sees happened inside the event or the enabling itself. Configuration and storage are
 * reached through shared instances, so a scene sets them up before its test measures anything.
 */
#include "../track/TrackFixture.h"

#include "game/economy/Coin.h"
#include "game/economy/Grinder.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/Fields.h"
#include "sdk/core/PoolManager.h"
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
        grinder->SetOwningLevel(level);
        StorageManager::Instance()->SetCoinsAmount(0);
    }
    // Returns the difference in balance rather than the balance, so credit carried from earlier
    // events shows up as the event that pays it.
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
    // In the last row a negative per-voxel amount gives way to the global 2. Credit 2 pays one
    // step of 3 and leaves 1; the next event makes it 3, which pays two steps, 6 coins, and leaves
    // 1 again.
    const Case cases[] = {
        {1.0f, 0.0f, 1, {0, 1, 1, 1}},    // exactly 1 waits for the next event
        {0.5f, 0.0f, 1, {0, 0, 1, 0, 1}}, // 0.5, 1, 1.5 -> 0.5, 1, 1.5 -> 0.5
        {-1.0f, 2.0f, 3, {3, 6, 6}},      // the global amount, paid in steps of the income
    };
    for (const Case& c : cases)
    {
        // A new scene for each row, so no leftover credit reaches the next one.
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
    // At one credit per voxel, a counted event from the disabled time would make this one pay.
    // Paying 0 now and 1 next shows the credit started from zero.
    EXPECT_EQ(scene.PayOnce(), 0);
    EXPECT_EQ(scene.PayOnce(), 1);
}

TEST(GrinderCoins, DecorativeCoinPopsOnEveryFourthEventAtASpawnPoint)
{
    GrinderScene scene(0.25f, 0.0f, 1);
    using TavroGamesSDKSlim::ePoolType;
    using TavroGamesSDKSlim::PoolManager;
    vx::GameObject* coinTemplate = scene.world.CreateTemplate("Coin");
    coinTemplate->AddComponent<Coin>();
    vx::GameObject* poolObject = scene.world.CreateObject("Pools");
    // Inactive until the coin pool is defined, so the manager becomes active with its definition
    // in place.
    poolObject->SetActive(false);
    auto* pools = poolObject->AddComponent<PoolManager>();
    TavroGamesSDKSlim::PoolConfig coins;
    coins.Template.Reset(coinTemplate);
    pools->PoolItemsDefinition.Set(ePoolType::Coin, coins);
    poolObject->SetActive(true);
    std::vector<glm::vec3> points = {{-1, 0, 0}, {1, 0, 0}};
    for (const glm::vec3& p : points)
    {
        vx::GameObject* spot = scene.world.CreateObject("Spot", scene.grinder->transform());
        spot->transform()->SetLocalPosition(p);
        vx::FieldOf<std::vector<vx::Transform*>>(*scene.grinder, "m_CoinSpawnPoints")
            .push_back(spot->transform());
    }

    std::vector<std::size_t> handedOut;
    for (int e = 0; e < 12; ++e)
    {
        scene.PayOnce();
        const auto* active = pools->ActiveObjects.Find(ePoolType::Coin);
        handedOut.push_back(active ? active->List.size() : 0);
        // The counter is back at zero on an event that popped a coin, so the position is compared
        // just then.
        if (scene.grinder->CoinVFXCounter() == 0)
        {
            EXPECT_TRUE(scene.grinder->SpawnPosition() == points[0] ||
                        scene.grinder->SpawnPosition() == points[1]);
        }
    }
    // No frame runs to bring coins back, so the active list only grows: one after 4 events, two
    // after 8, three after 12.
    EXPECT_EQ(handedOut, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

} // namespace
} // namespace Voxloop
