/*
 * Checks how a level number becomes an index into the level list, and what a load does to the
 * previous level and the stored coins. The load tests launch the game, write the level number or
 * coins to storage, then trigger the load with ResetGame or SetLevelConfig. That order matters,
 * because the load works from the stored values.
 */
#include "FlowFixture.h"

#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/LevelManager.h"

using namespace TavroGamesSDKSlim;
using Voxloop::LevelManager;
using VoxloopTest::FlowFixture;

TEST(LevelIndex, NumbersPastTheListCycleThroughEntriesThreeToFourteen)
{
    struct Case
    {
        int level;
        std::size_t listLength;
        std::size_t index;
    };
    // A number below the list length is its own index; from the length on, the expected index is
    // level % 12 + 3. Level 23 gives 11 + 3 = 14 and level 24 wraps to 0 + 3 = 3. The length
    // decides only where the cycle begins: level 27 gives 6 with 15 or 20 entries.
    const Case cases[] = {
        {1, 15, 1},   {14, 15, 14}, {15, 15, 6},  {16, 15, 7},  {20, 15, 11}, {23, 15, 14},
        {24, 15, 3},  {25, 15, 4},  {27, 15, 6},  {36, 15, 3},  {19, 20, 19}, {20, 20, 11},
        {21, 20, 12}, {27, 20, 6},  {10, 10, 13}, {100, 15, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::LevelIndex(c.level, c.listLength), c.index)
            << "level " << c.level << " of " << c.listLength;
}

namespace
{
using LevelLoadTest = FlowFixture;
}

TEST_F(LevelLoadTest, LoadReplacesThePreviousLevelAndUsesTheStoredNumber)
{
    Launch();
    Voxloop::Level* first = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetLevelConfig(), nullptr);
    EXPECT_EQ(first->GetLevelConfig()->ResourceName, Config().Levels.Levels[1]);
    // The handle turns false once its object is destroyed, so it can still be tested after the
    // reset, when the raw pointer must not be used.
    vx::Handle<Voxloop::Level> old(first);

    Storage()->SetCurrentLevel(2);
    GM()->ResetGame();
    EXPECT_FALSE(old) << "the previous level is gone at once";
    Voxloop::Level* second = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLevelConfig()->ResourceName, Config().Levels.Levels[2]);
    Step(2);
    EXPECT_EQ(m_World->FindObjectsOfType<Voxloop::Level>().size(), 1u);
}

TEST_F(LevelLoadTest, CoinsAtLevelStart)
{
    struct Case
    {
        bool permanent;
        int carried;
        float multiplier;
        int starting;
        int expected;
    };
    // Permanent coins give carried x multiplier, cut to a whole number, plus the starting amount:
    // 999 x 0.5 = 499.5 counts as 499, so 549.
    const Case cases[] = {
        {true, 1000, 0.5f, 50, 550},
        {true, 999, 0.5f, 50, 549},
        {false, 1000, 0.5f, 50, 50},
        {true, 0, 0.5f, 50, 50},
    };
    for (const Case& c : cases)
    {
        Launch(
            [&]
            {
                Config().GamePlay.IsCoinPermanent = c.permanent;
                Config().GamePlay.CoinMultiplierPassingToNextLevel = c.multiplier;
            });
        Voxloop::LevelConfig config = *LevelManager::Instance()->CurrentLevel()->GetLevelConfig();
        config.StartingCoinAmount = c.starting;
        Storage()->SetCoinsAmount(c.carried);
        LevelManager::Instance()->CurrentLevel()->SetLevelConfig(config);
        EXPECT_EQ(Storage()->CoinsAmount(), c.expected) << c.carried << " carried";
    }
}

TEST_F(LevelLoadTest, ReloadWithoutPermanentCoinsRestoresTheStartingAmount)
{
    Launch([] { Config().GamePlay.IsCoinPermanent = false; });
    const int starting = LevelManager::Instance()->CurrentLevel()->GetLevelConfig()->StartingCoinAmount;
    Storage()->SetCoinsAmount(starting + 777);
    GM()->ResetGame();
    EXPECT_EQ(Storage()->CoinsAmount(), starting);
}
