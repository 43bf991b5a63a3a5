// Figures spawning on the shipped default level: delays, the per-kind cap, the slow-down's
// stretch of the delay and locked kinds.
#include "LevelScenarioFixture.h"

#include "game/flow/LevelConfig.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/PoolType.h"

#include <algorithm>
#include <map>

namespace
{

using TavroGamesSDKSlim::ePoolType;
using Voxloop::Target;
using VoxloopTest::LevelScenario;

using LevelSpawnScenario = LevelScenario;

// Level 1 has one kind (Burger), spawn delays of 2.2 to 3.0 s and a cap of 3 per kind.
TEST_F(LevelSpawnScenario, DelaysBetweenSpawnsAndTheKindCapUntilAFigureLeaves)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    const Voxloop::LevelConfig& config = *level->GetLevelConfig();
    const int cap = Config().GamePlay.MaxVisibleSameKindTargetCount;
    ASSERT_EQ(cap, 3);

    std::vector<double> spawnTimes;
    std::vector<double> exitTimes;
    Target::TargetReachedEndEvent.AddFn([&](Target*) { exitTimes.push_back(RealTime()); });
    GM()->StartGame();
    ASSERT_EQ(level->LiveTargets().size(), 1u) << "the first figure comes at once";
    spawnTimes.push_back(RealTime());
    int created = 1;
    int maxInPlay = 0;
    // Long enough for the first figure to ride three segments and leave.
    for (int frame = 0; frame < 60 * 40; ++frame)
    {
        const int before = level->TargetTypeCounts[ePoolType::Burger];
        Step(1);
        const int now = level->TargetTypeCounts[ePoolType::Burger];
        maxInPlay = std::max(maxInPlay, now);
        if (now > before)
        {
            spawnTimes.push_back(RealTime());
            created += now - before;
        }
    }
    EXPECT_EQ(maxInPlay, cap);
    ASSERT_GE(spawnTimes.size(), 4u);
    ASSERT_FALSE(exitTimes.empty());
    // Until the cap is reached, one figure per delay.
    for (std::size_t i = 1; i < static_cast<std::size_t>(cap); ++i)
    {
        const double gap = spawnTimes[i] - spawnTimes[i - 1];
        EXPECT_GE(gap, config.MinDurationBetweenEachTargetSpawn - 1e-3) << "spawn " << i;
        EXPECT_LE(gap, config.MaxDurationBetweenEachTargetSpawn + 2 * k_Frame) << "spawn " << i;
    }
    // The fourth comes only once the first has left, and then within one more delay.
    EXPECT_GT(spawnTimes[static_cast<std::size_t>(cap)], exitTimes.front());
    EXPECT_LE(spawnTimes[static_cast<std::size_t>(cap)] - exitTimes.front(),
              config.MaxDurationBetweenEachTargetSpawn + 1.0 + 2 * k_Frame)
        << "the exit takes 1.25 s before the figure stops counting";
    EXPECT_EQ(static_cast<int>(level->LiveTargets().size()) <= cap, true);
}

// The delay is drawn from [min, max] and, while the slow-down runs, shifted by
// min x (-slow-down / track speed).
TEST_F(LevelSpawnScenario, SlowDownStretchesTheDelayInProportion)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    const Voxloop::LevelConfig& config = *level->GetLevelConfig();
    const float slowDown = Config().GamePlay.SlowDownWithPowerup;
    const float track = Config().GamePlay.TargetMovementSpeedOnTrack;
    ASSERT_LT(slowDown, 0.0f);
    for (float s : {0.0f, slowDown})
    {
        SCOPED_TRACE("slow-down " + std::to_string(s));
        level->CurrentSlowDownPowerUpValue = s;
        const double extra = config.MinDurationBetweenEachTargetSpawn * (-s / track);
        const double lo = config.MinDurationBetweenEachTargetSpawn + extra;
        const double hi = config.MaxDurationBetweenEachTargetSpawn + extra;
        double shortest = 1e9;
        double longest = 0.0;
        for (int draw = 0; draw < 40; ++draw)
        {
            // No spawn loop runs before the level starts, so the gate stays open once opened.
            level->EnableSpawning();
            ASSERT_FALSE(level->IsTargetSpawnable());
            const double from = RealTime();
            ASSERT_TRUE(StepUntil([&] { return level->IsTargetSpawnable(); }, 10.0f));
            const double delay = RealTime() - from;
            EXPECT_GE(delay, lo - 1e-3);
            EXPECT_LE(delay, hi + k_Frame + 1e-3);
            shortest = std::min(shortest, delay);
            longest = std::max(longest, delay);
        }
        EXPECT_LT(shortest, lo + 0.25 * (hi - lo)) << "draws cover the range";
        EXPECT_GT(longest, hi - 0.25 * (hi - lo));
    }
}

// Level 2 has Burger and Coffee; a Coffee lock keeps every figure a Burger until unlocked.
TEST_F(LevelSpawnScenario, LockedKindIsNeverCreatedUntilUnlocked)
{
    LaunchLevel(2,
                [&]
                {
                    // Room for many figures, so every spawn is a free draw between the kinds.
                    Config().GamePlay.MaxVisibleSameKindTargetCount = 100;
                });
    Voxloop::Level* level = CurrentLevel();
    // Huggy starts locked (GamePlay.LockedTargets) and stays so here.
    ASSERT_EQ(level->GetLevelConfig()->TargetTypesInTheLevel,
              (std::vector<ePoolType>{ePoolType::Burger, ePoolType::Coffee, ePoolType::Huggy}));
    vx::PrefsService::Current().SetInt("Coffee", 1);
    GM()->StartGame();
    Step(60 * 12);
    EXPECT_GE(level->TargetTypeCounts[ePoolType::Burger], 4);
    EXPECT_EQ(level->TargetTypeCounts[ePoolType::Coffee], 0);
    EXPECT_EQ(level->TargetTypeCounts[ePoolType::Huggy], 0);
    for (const auto& target : level->LiveTargets())
        EXPECT_EQ(target->PoolType(), ePoolType::Burger);

    vx::PrefsService::Current().SetInt("Coffee", 0);
    Step(60 * 15);
    EXPECT_GE(level->TargetTypeCounts[ePoolType::Coffee], 1);
}

// A level whose every kind is locked spawns nothing and keeps the spawn loop alive, so an
// unlock later lets figures come.
TEST_F(LevelSpawnScenario, EveryKindLockedSpawnsNothingAndWaits)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    vx::PrefsService::Current().SetInt("Burger", 1);
    GM()->StartGame();
    Step(60 * 8);
    EXPECT_TRUE(level->LiveTargets().empty());
    EXPECT_EQ(level->TargetTypeCounts[ePoolType::Burger], 0);
    EXPECT_TRUE(level->IsSpawnLoopRunning());
    vx::PrefsService::Current().SetInt("Burger", 0);
    Step(60 * 4);
    EXPECT_EQ(level->LiveTargets().size(), 1u);
}

// Pause and resume toggle the spawn delay rather than pausing and resuming it: two pauses
// in a row leave it running, while the level and its figures stay paused.
TEST_F(LevelSpawnScenario, PausesToggleTheSpawnDelayAndStopTheFigures)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    GM()->StartGame();
    Target* figure = level->LiveTargets()[0].Get();
    Step(30);
    ASSERT_TRUE(level->EnableSpawnDelayedTween.IsPlaying());
    ASSERT_GT(figure->FollowSpeed(), 0.0f);

    GM()->PauseGame();
    EXPECT_TRUE(level->IsGamePaused);
    EXPECT_TRUE(level->EnableSpawnDelayedTween.IsPaused());
    EXPECT_EQ(figure->FollowSpeed(), 0.0f);
    const glm::vec3 at = figure->transform()->Position();
    Step(60 * 5);
    EXPECT_EQ(level->LiveTargets().size(), 1u) << "no spawn while paused";
    EXPECT_EQ(figure->transform()->Position(), at);

    GM()->PauseGame(); // announced again from the paused state
    EXPECT_TRUE(level->IsGamePaused);
    EXPECT_TRUE(level->EnableSpawnDelayedTween.IsPlaying()) << "toggled back on";

    GM()->UnPauseGame();
    EXPECT_FALSE(level->IsGamePaused);
    EXPECT_TRUE(level->EnableSpawnDelayedTween.IsPaused()) << "and off again: out of step";
    EXPECT_FLOAT_EQ(figure->FollowSpeed(), Config().GamePlay.TargetMovementSpeedOnTrack);
}

} // namespace
