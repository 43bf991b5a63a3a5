/*
 * Covers what the player can gain during a level: turrets, turret and income upgrades, and the
 * power-ups granted by rewarded videos, along with the pause that ads put on the level. The turret
 * tests build a track of fake turrets, call the level's Try methods and read the fakes back. The
 * video tests raise ad events through a hub armed from the global one, so the level reacts through
 * its own subscriptions, then step game time to see effects start and end.
 */
#include "RevealFixture.h"

#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/RewardVideoPlacementIDs.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace RevealTest;
using TavroGamesSDKSlim::AdsManagerBase;
using TavroGamesSDKSlim::IAdNetworkError;
using TavroGamesSDKSlim::RewardVideoEvents;

// The ads manager's side of one rewarded video: a per-request hub armed from the global one.
void PlayRewardedVideo(const char* i_Placement, bool i_Rewarded)
{
    // The order matters: opening pauses the level, success marks the reward, and closing resumes
    // it and hands out the reward. An unrewarded video skips success and closes with false.
    RewardVideoEvents hub;
    hub.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, i_Placement);
    hub.OnOpened();
    if (i_Rewarded)
        hub.OnSuccess();
    hub.OnClosed(i_Rewarded);
}

// ---- turrets ------------------------------------------------------------------------------

TEST(LevelTurrets, NewTurretsFillTheFirstActiveSegmentBeforeTheNext)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    // Each number is the count of turret spots on one segment. The level's second argument is the
    // index of the last active segment, so four spots are open and two are not.
    scene.BuildTrack({2, 2, 1, 1});
    Level* level = scene.CreateLevel({}, 1); // segments 0 and 1 active

    // The first flag says whether to really place the turret or only check that a spot is free;
    // the second says whether to raise the counter.
    EXPECT_TRUE(level->TryAddTurret(false, false));
    EXPECT_FALSE(scene.turrets[0][0]->on) << "a check changes nothing";
    EXPECT_EQ(level->CurrentAddedLevel, 1);

    std::vector<std::pair<int, int>> filled;
    // Each pass places one turret, then scans the whole track and appends the spot that is newly
    // on, so the list holds the order of filling. The loop ends when no active segment has a free
    // spot. Four turrets take the counter from 1 to 5.
    while (level->TryAddTurret(true, true))
        for (std::size_t p = 0; p < scene.turrets.size(); ++p)
            for (std::size_t s = 0; s < scene.turrets[p].size(); ++s)
                if (scene.turrets[p][s]->on &&
                    std::find(filled.begin(), filled.end(), std::make_pair(int(p), int(s))) == filled.end())
                    filled.emplace_back(int(p), int(s));
    EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(level->CurrentAddedLevel, 5);
    EXPECT_FALSE(scene.turrets[2][0]->on) << "inactive segments get no turret";

    // Buying a loop makes the next segment's spot available.
    ASSERT_TRUE(level->ActivateNextLoopPart(true, false));
    EXPECT_TRUE(level->TryAddTurret(true, false));
    EXPECT_TRUE(scene.turrets[2][0]->on);
    EXPECT_EQ(level->CurrentAddedLevel, 5) << "without the count flag the counter stays";
}

// One track layout with the turret that should be upgraded. The expected part and spot are -1 when
// no upgrade is possible, which matches no turret in the final loop, so every turret must then
// show zero upgrade calls.
struct LowestRankedCase
{
    const char* name;
    // Levels of the shown turrets per segment; -1 is an empty spot. Segment 2 spot 0 is the
    // reference turret.
    std::vector<std::vector<int>> levels;
    bool expected;
    int upgradedPart, upgradedSpot, levelAfter;
};

TEST(LevelTurrets, LowestRankedTurretIsUpgradedReferenceWinningTies)
{
    // Level 4 is the last, so turrets at 4 are no candidates. The lowest level wins; on a tie the
    // reference turret comes first, then the earlier spot. With {3, 0, 0}, {2}, {3} the first 0 is
    // at segment 0 spot 1, and it goes to 1.
    const std::vector<LowestRankedCase> cases = {
        {"all at the last level", {{4, 4}, {4}, {4, 4}}, false, -1, -1, -1},
        {"reference at 4, another at 2", {{4}, {2}, {4}}, true, 1, 0, 3},
        {"reference and another at 1", {{1}, {1}}, true, 2, 0, 2},
        {"reference at 1, another at 1 first in chain", {{1, 1}, {}, {1, 1}}, true, 2, 0, 2},
        {"lowest of a segment, first on ties", {{3, 0, 0}, {2}, {3}}, true, 0, 1, 1},
        {"reference lowest below max", {{4}, {4}, {3}}, true, 2, 0, 4},
        {"empty spots are not shown", {{-1, 4}, {-1}, {4}}, false, -1, -1, -1},
    };
    for (const LowestRankedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        vx::World world;
        UseTestConfig();
        Scene scene(world);
        std::vector<int> spots;
        // A segment listed empty still gets one spot, and the track is padded to three segments,
        // so that the reference turret at segment 2 spot 0 exists in every case.
        for (const auto& part : c.levels)
            spots.push_back(static_cast<int>(std::max<std::size_t>(part.size(), 1)));
        while (spots.size() < 3)
            spots.push_back(1);
        scene.BuildTrack(spots);
        // The last segment's index is passed, which makes the whole track active and leaves the
        // levels alone to decide the choice.
        Level* level = scene.CreateLevel({}, static_cast<int>(spots.size()) - 1);
        for (std::size_t p = 0; p < c.levels.size(); ++p)
            for (std::size_t s = 0; s < c.levels[p].size(); ++s)
                if (c.levels[p][s] >= 0)
                {
                    scene.turrets[p][s]->Activate();
                    scene.turrets[p][s]->level = c.levels[p][s];
                }
        // The reference turret of a segment listed empty still needs a level to compare.
        if (c.levels.size() < 3)
        {
            scene.turrets[2][0]->Activate();
            scene.turrets[2][0]->level = 1;
        }

        EXPECT_EQ(level->TryUpgradeTheLowestRankedTurret(false), c.expected);
        int calls = 0;
        for (auto& part : scene.turrets)
            for (FakeTurret* t : part)
                calls += t->upgradeCalls;
        EXPECT_EQ(calls, 0) << "a check upgrades nothing";

        // The first flag carries out the upgrade and the second counts it, so the counter goes
        // from 1 to 2 only when a turret was really upgraded.
        EXPECT_EQ(level->TryUpgradeTurrets(true, true), c.expected);
        EXPECT_EQ(level->CurrentTurretLevel, c.expected ? 2 : 1);
        for (std::size_t p = 0; p < scene.turrets.size(); ++p)
            for (std::size_t s = 0; s < scene.turrets[p].size(); ++s)
            {
                const bool chosen = int(p) == c.upgradedPart && int(s) == c.upgradedSpot;
                EXPECT_EQ(scene.turrets[p][s]->upgradeCalls, chosen ? 1 : 0) << p << "/" << s;
                if (chosen)
                {
                    EXPECT_EQ(scene.turrets[p][s]->level, c.levelAfter);
                }
            }
    }
}

TEST(LevelTurrets, TurretUpgradeWithoutAThirdSegmentIsImpossible)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    scene.BuildTrack({1, 1});
    Level* level = scene.CreateLevel({}, 1);
    // A turret below the last level is present, so the refusal comes from the missing reference
    // segment and not from a lack of candidates.
    scene.turrets[0][0]->Activate();
    EXPECT_FALSE(level->TryUpgradeTurrets(true, true));
    EXPECT_EQ(scene.turrets[0][0]->upgradeCalls, 0);
    EXPECT_EQ(level->CurrentTurretLevel, 1);
}

// ---- power-ups -------------------------------------------------------------------------------

TEST(LevelPowerUps, FireRateVideoWhilePausedCountsOnlyRunningGameTime)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    Level* level = scene.CreateLevel({});
    scene.Start();
    int ended = 0;
    Level::OnFireRatePowerupEnded.AddFn([&]() { ++ended; });

    RewardVideoEvents hub;
    hub.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {},
                       TavroGamesSDKSlim::RewardVideoPlacementIDs::FireRatePowerup);
    hub.OnOpened();
    EXPECT_TRUE(level->IsGamePaused);
    // These 2 s pass before the grant and while paused, so they must take nothing from the 3 s
    // checked below.
    scene.Step(2.0f); // the video plays
    hub.OnSuccess();
    // The close grants and resumes; inside it the value is set while still paused.
    bool pausedWhenGranted = false;
    hub.CloseEvent.Add([&](const std::string&, bool)
                       { pausedWhenGranted = level->CurrentFireRatePowerUpValue == 2.0f; });
    hub.OnClosed(true);
    EXPECT_TRUE(pausedWhenGranted);
    EXPECT_FALSE(level->IsGamePaused);
    EXPECT_EQ(level->CurrentFireRatePowerUpValue, 2.0f);
    EXPECT_EQ(level->m_FireRatePowerupCountDown, 3);

    scene.Step(1.5f);
    EXPECT_EQ(level->CurrentFireRatePowerUpValue, 2.0f);
    // Paused halfway by the settings: the countdown stands still.
    GameManager::Instance()->PauseGame();
    // The pause comes 1.5 s into the power-up. The 5 s that follow exceed its whole length, so a
    // countdown that kept running would have ended it.
    const int left = level->m_FireRatePowerupCountDown;
    scene.Step(5.0f);
    EXPECT_EQ(level->m_FireRatePowerupCountDown, left);
    EXPECT_EQ(level->CurrentFireRatePowerUpValue, 2.0f);
    GameManager::Instance()->UnPauseGame();
    // Running time is now 1.5 + 1.4 = 2.9 s, just short of the 3 s. The next 0.2 s make it 3.1 s,
    // and the value falls back to 1 with a single end event.
    scene.Step(1.4f);
    EXPECT_EQ(level->CurrentFireRatePowerUpValue, 2.0f);
    EXPECT_EQ(ended, 0);
    scene.Step(0.2f);
    EXPECT_EQ(level->CurrentFireRatePowerUpValue, 1.0f);
    EXPECT_EQ(level->m_FireRatePowerupCountDown, 0);
    EXPECT_EQ(ended, 1);
}

TEST(LevelPowerUps, SlowDownStartsATenthOfASecondAfterTheVideoAndEndsOnTime)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    Level* level = scene.CreateLevel({});
    scene.Start();
    int ended = 0;
    Level::OnSlowDownPowerupEnded.AddFn([&]() { ++ended; });

    PlayRewardedVideo(TavroGamesSDKSlim::RewardVideoPlacementIDs::SlowDownPowerup, true);
    EXPECT_FALSE(level->IsGamePaused);
    EXPECT_EQ(level->CurrentSlowDownPowerUpValue, 0.0f);
    // Four frames are about 0.067 s, still short of the 0.1 s delay; three more make about 0.117
    // s, just past it.
    scene.Step(4.0f / 60.0f);
    EXPECT_EQ(level->CurrentSlowDownPowerUpValue, 0.0f);
    scene.Step(3.0f / 60.0f);
    EXPECT_EQ(level->CurrentSlowDownPowerUpValue, -2.0f);
    // About 2.02 s have passed since the video closed and the power-up is still on, so its 2 s
    // count from the delayed start, not from the close. The next step reaches about 2.17 s, past
    // the end at about 2.1 s.
    scene.Step(1.9f);
    EXPECT_EQ(ended, 0);
    scene.Step(0.15f);
    EXPECT_EQ(level->CurrentSlowDownPowerUpValue, 0.0f);
    EXPECT_EQ(ended, 1);
}

TEST(LevelPowerUps, UnrewardedOrForeignVideosGrantNothingButResume)
{
    // The first two are the right placements without a reward; the last two are rewarded but match
    // neither power-up. Both the reward and the placement are needed for a grant.
    const std::vector<std::pair<const char*, bool>> videos = {
        {TavroGamesSDKSlim::RewardVideoPlacementIDs::FireRatePowerup, false},
        {TavroGamesSDKSlim::RewardVideoPlacementIDs::SlowDownPowerup, false},
        {TavroGamesSDKSlim::RewardVideoPlacementIDs::LevelCompleted_ClaimRV, true},
        {"firerRatePowerup", true},
    };
    for (const auto& [placement, rewarded] : videos)
    {
        SCOPED_TRACE(placement);
        vx::World world;
        UseTestConfig();
        Scene scene(world);
        Level* level = scene.CreateLevel({});
        scene.Start();
        PlayRewardedVideo(placement, rewarded);
        // Well past the slow-down's 0.1 s delay, so a grant that was only postponed would be seen.
        scene.Step(0.5f);
        EXPECT_FALSE(level->IsGamePaused);
        EXPECT_EQ(level->CurrentFireRatePowerUpValue, 1.0f);
        EXPECT_EQ(level->CurrentSlowDownPowerUpValue, 0.0f);
    }
}

TEST(LevelAds, InterstitialsPauseAndResumeEvenWhenTheyFail)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    Level* level = scene.CreateLevel({});
    scene.Start();
    auto& hub = AdsManagerBase::InterstitialEventsGlobal;
    hub.OnOpened();
    EXPECT_TRUE(level->IsGamePaused);
    hub.OnClosed();
    EXPECT_FALSE(level->IsGamePaused);
    hub.OnOpened();
    // A failed show is raised here without a close after it, so the failure itself has to resume
    // the level, or play would stay paused.
    hub.OnShownFailed(IAdNetworkError(-23, "no fill"));
    EXPECT_FALSE(level->IsGamePaused);

    // A level thrown away no longer listens.
    world.Destroy(level->gameObject());
    // Read straight after the destruction, with no frame stepped, so the level must unsubscribe
    // while it is being destroyed. The hubs are global and outlive the world, and a listener left
    // behind would be called on a dead level.
    EXPECT_EQ(hub.OpenEvent.Count(), 0u);
    EXPECT_EQ(AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.Count(), 0u);
}

TEST(LevelUpgrades, CountersStartAtOneAndIncomeRises)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    Level* level = scene.CreateLevel({});
    EXPECT_EQ(level->CurrentAddedLevel, 1);
    EXPECT_EQ(level->CurrentTurretLevel, 1);
    EXPECT_EQ(level->CurrentIncomeLevel, 1);
    EXPECT_EQ(level->CurrentLoopLevel, 1);
    // Unlike the turret methods, this takes no flags and reports nothing: each call adds one, so
    // two calls lead from 1 to 3.
    level->UpgradeIncomeLevel();
    level->UpgradeIncomeLevel();
    EXPECT_EQ(level->CurrentIncomeLevel, 3);
}

} // namespace
} // namespace Voxloop
