/*
 * Drives the game manager in a full scene and checks the state it ends in, the screens it opens,
 * the events it raises and the values it stores. A test launches before it touches a manager,
 * because the launch builds the world and configuration behind the static accessors; launching
 * again in the same test plays a relaunch over the same saved data. Settings and stored values
 * that the first level load must see go in through the launch callback, which runs before the
 * scene is built. Frames are stepped only where time matters, as for fades, screen size changes
 * and frame-rate samples.
 */
#include "FlowFixture.h"

#include "game/track/VoxelDropper.h"
#include "platform/prefs/PrefsService.h"
#include "platform/tween/Tweens.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/core/TweenIds.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/FPSManager.h"
#include "sdk/ui/Screen_LevelCompleted.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

using namespace TavroGamesSDKSlim;
using VoxloopTest::FlowFixture;

namespace
{
using GameManagerTest = FlowFixture;
} // namespace

TEST_F(GameManagerTest, FreshInstallStartsAtLevelOneAndRelaunchResumesAfterTheLastCompleted)
{
    Launch();
    EXPECT_EQ(Storage()->CurrentLevel(), 1);
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
    EXPECT_TRUE(Menus()->IsScreenOpened("Screen_Welcome"));
    for (int level = 1; level <= 3; ++level)
    {
        GM()->StartGame();
        GM()->LevelCompleted();
        EXPECT_EQ(Storage()->CurrentLevel(), level + 1);
        // Brings the finished level back to idle, so the next round starts like a normal game.
        GM()->ResetGame();
    }
    // Three completed levels have raised the number from 1 to 4, and a new world must read that
    // back from the folder.
    Launch();
    EXPECT_EQ(Storage()->CurrentLevel(), 4);
    EXPECT_EQ(Storage()->HighScoreLevel(), 4);
}

TEST_F(GameManagerTest, CompletedScreenOpensBeforeTheLevelNumberRises)
{
    Launch();
    // Starts at 0, a number no level has, so a listener that is not called fails the check as
    // surely as a wrong number.
    int levelSeenByScreen = 0;
    // The screen opens inside LevelCompleted; the number it sees is the level just played.
    GameManagerBase::OnLevelCompleted.AddFn([&] { levelSeenByScreen = Storage()->CurrentLevel(); });
    GM()->StartGame();
    GM()->LevelCompleted();
    EXPECT_EQ(levelSeenByScreen, 1);
    StepScreenFade();
    EXPECT_TRUE(Menus()->IsScreenOpened("Screen_LevelCompleted"));
    EXPECT_EQ(GM()->GameState, eGameState::Finished);
    EXPECT_EQ(Storage()->GameWonSessionAttempts(), 1);
}

TEST_F(GameManagerTest, PrevLevelAtLevelOneStaysAndRelaunchResumesAtHighScore)
{
    Launch();
    // Level 1 is the floor. From there the steps go 1, 1, 2, 3, 2, so the current level ends below
    // the highest one reached.
    GM()->SimulatePrevLevel();
    EXPECT_EQ(Storage()->CurrentLevel(), 1);
    GM()->SimulateNextLevel();
    GM()->SimulateNextLevel();
    EXPECT_EQ(Storage()->CurrentLevel(), 3);
    GM()->SimulatePrevLevel();
    EXPECT_EQ(Storage()->CurrentLevel(), 2);
    Launch();
    EXPECT_EQ(Storage()->CurrentLevel(), 3) << "play resumes at the highest level reached";
}

// A stored level at the int limit (edited or damaged data) neither wraps nor overflows when the
// level completes or the developer steps go on from it.
TEST_F(GameManagerTest, ALevelAtTheIntLimitStaysThere)
{
    Launch();
    const int top = std::numeric_limits<int>::max();
    Storage()->SetCurrentLevel(top);
    GM()->StartGame();
    GM()->LevelCompleted();
    EXPECT_EQ(Storage()->CurrentLevel(), top);
    GM()->SimulateNextLevel();
    EXPECT_EQ(Storage()->CurrentLevel(), top);
    // Stepping down still works from the limit, so the level is held there but not locked.
    GM()->SimulatePrevLevel();
    EXPECT_EQ(Storage()->CurrentLevel(), top - 1);
}

TEST_F(GameManagerTest, ReviveThenFailureGoesToNoContinue)
{
    Launch();
    GM()->StartGame();
    // The rest relies on a limit of one: the first failure offers a revive, the second has none
    // left.
    ASSERT_EQ(GM()->MaxContinueAmount(), 1);
    GM()->GameOver(false);
    EXPECT_EQ(GM()->GameState, eGameState::GamePreOver);
    StepScreenFade();
    EXPECT_TRUE(Menus()->IsScreenOpened("Screen_LevelFailedwithRevive"));
    GM()->LevelContinue();
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    EXPECT_EQ(GM()->CurrContinueAmount, 1);
    int noContinue = 0;
    // Added after the first failure, so the count belongs to the second alone.
    GameManagerBase::OnLevelFailedNoContinue.AddFn([&] { ++noContinue; });
    GM()->GameOver(false);
    EXPECT_EQ(noContinue, 1);
    // Two failures but one counted attempt: the one that was answered with a revive does not add a
    // second.
    EXPECT_EQ(Storage()->GameOverSessionAttempts(), 1);
}

TEST_F(GameManagerTest, DecliningTheReviveResetsWithoutTheFailedScreen)
{
    // With this option off, declining the revive goes straight to the reset; the next test has it
    // on.
    Launch([] { Config().Menus.OpenLevelFailedScreenAfterReviveScreen = false; });
    GM()->StartGame();
    GM()->GameOver(false); // revive screen open
    StepScreenFade();
    int resets = 0;
    GameManagerBase::OnGameReset.AddFn([&] { ++resets; });
    GM()->GameOver(true); // the player declines
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
    // Searches the whole history, so a failed screen that opened and was closed again would also
    // be caught.
    for (const std::string& s : Menus()->OpenHistory())
        EXPECT_NE(s, "Screen_LevelFailed");
}

TEST_F(GameManagerTest, FailedScreenAfterReviveWhenConfigured)
{
    Launch([] { Config().Menus.OpenLevelFailedScreenAfterReviveScreen = true; });
    GM()->StartGame();
    GM()->GameOver(false);
    StepScreenFade();
    // The same decline as in the test before, but with the option on it ends in the game-over
    // state and opens the failed screen.
    GM()->GameOver(true);
    EXPECT_EQ(GM()->GameState, eGameState::GameOver);
    StepScreenFade();
    EXPECT_TRUE(Menus()->IsScreenOpened("Screen_LevelFailed"));
}

TEST_F(GameManagerTest, MaxContinueZeroFailsWithoutRevive)
{
    Launch();
    GM()->SetMaxContinueAmount(0);
    GM()->StartGame();
    GM()->GameOver(false);
    // Rules out the revive state and leaves open which state the failure ends in.
    EXPECT_NE(GM()->GameState, eGameState::GamePreOver);
    // The developer revive forces one continue back.
    GM()->SimulateLevelFailedWithRevive();
    EXPECT_EQ(GM()->MaxContinueAmount(), 1);
    EXPECT_EQ(GM()->GameState, eGameState::GamePreOver);
}

TEST_F(GameManagerTest, BypassWelcomeStartsEveryLoadedLevel)
{
    Launch([] { Config().Menus.BypassWelcomeScreen = true; });
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    EXPECT_FALSE(Menus()->IsScreenOpened("Screen_Welcome"));
    // The listener comes after the launch, so the automatic start of the first level is not
    // counted. The two starts are the one after the reset and the one after the level reset;
    // completing a level starts nothing by itself.
    int started = 0;
    GameManagerBase::OnLevelStarted.AddFn([&] { ++started; });
    GM()->LevelCompleted();
    GM()->ResetGame();
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    GM()->SimulateResetLevel();
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    EXPECT_EQ(started, 2);
}

TEST_F(GameManagerTest, ReservedTweenIdsSurviveReset)
{
    Launch();
    vx::Transform* t = m_World->CreateObject("tweened")->transform();
    // Three tweens on one transform that differ in their id alone. They last 100 seconds, so one
    // that is gone after the reset was killed and did not simply finish.
    vx::Tweens::Move(t, glm::vec3(10, 0, 0), 100.0f).SetId(TweenIds::NoKillOnReset);
    vx::Tweens::Move(t, glm::vec3(10, 0, 0), 100.0f).SetId(TweenIds::Example);
    vx::Tweens::Move(t, glm::vec3(10, 0, 0), 100.0f).SetId(TweenIds::Default);
    GM()->ResetGame();
    EXPECT_TRUE(vx::Tweens::IsTweeningById(TweenIds::NoKillOnReset));
    EXPECT_TRUE(vx::Tweens::IsTweeningById(TweenIds::Example));
    EXPECT_FALSE(vx::Tweens::IsTweeningById(TweenIds::Default));
}

TEST_F(GameManagerTest, ScreenChangeIsRaisedOncePerChange)
{
    Launch();
    std::vector<std::pair<int, int>> seen;
    GameManagerBase::OnScreenChanged.AddFn([&](int w, int h) { seen.emplace_back(w, h); });
    // Frames without a change must raise nothing, so the size the scene was launched with is not
    // announced.
    Step(3);
    m_World->screen().width = 800;
    Step(3);
    m_World->screen().height = 600;
    Step(3);
    // Each event carries both sides, even when one changed: the first still has the launch height
    // of 1920. Three frames after each change would expose a repeated event.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{800, 1920}, {800, 600}}));
}

TEST_F(GameManagerTest, PauseAndUnpauseChangeStateOnlyFromTheirStatesButAlwaysAnnounce)
{
    Launch();
    int pauses = 0, resumes = 0;
    GameManagerBase::OnGamePause.AddFn([&] { ++pauses; });
    GameManagerBase::OnGameUnPause.AddFn([&] { ++resumes; });
    GM()->PauseGame(); // Idle: no change
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
    GM()->StartGame();
    GM()->PauseGame();
    EXPECT_EQ(GM()->GameState, eGameState::Paused);
    GM()->LevelCompleted(); // accepted from any state
    EXPECT_EQ(GM()->GameState, eGameState::Finished);
    GM()->UnPauseGame();
    EXPECT_EQ(GM()->GameState, eGameState::Finished);
    // Both pauses count, the one in idle that changed nothing and the one while playing. The
    // single unpause came in the finished state and was announced although the state stayed.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 1);
}

// The transitions table: every operation from a state it does not check.
TEST_F(GameManagerTest, TransitionsTable)
{
    // One row of the table: prepare brings a freshly launched game into the starting state, and op
    // is the call under test. Both receive the manager as an argument, because each row runs in a
    // new world and the lambdas capture nothing.
    struct Row
    {
        const char* name;
        void (*prepare)(GameManagerBase*);
        void (*op)(GameManagerBase*);
        eGameState expected;
    };
    const Row rows[] = {
        {"start", [](GameManagerBase*) {}, [](GameManagerBase* g) { g->StartGame(); }, eGameState::Playing},
        {"pause from playing", [](GameManagerBase* g) { g->StartGame(); },
         [](GameManagerBase* g) { g->PauseGame(); }, eGameState::Paused},
        {"unpause from paused",
         [](GameManagerBase* g)
         {
             g->StartGame();
             g->PauseGame();
         },
         [](GameManagerBase* g) { g->UnPauseGame(); }, eGameState::Playing},
        {"complete from paused",
         [](GameManagerBase* g)
         {
             g->StartGame();
             g->PauseGame();
         },
         [](GameManagerBase* g) { g->LevelCompleted(); }, eGameState::Finished},
        {"fail with continue", [](GameManagerBase* g) { g->StartGame(); },
         [](GameManagerBase* g) { g->GameOver(false); }, eGameState::GamePreOver},
        {"continue from pre-over",
         [](GameManagerBase* g)
         {
             g->StartGame();
             g->GameOver(false);
         },
         [](GameManagerBase* g) { g->LevelContinue(); }, eGameState::Playing},
        {"reset from finished",
         [](GameManagerBase* g)
         {
             g->StartGame();
             g->LevelCompleted();
         },
         [](GameManagerBase* g) { g->ResetGame(); }, eGameState::Idle},
        {"reset level from playing", [](GameManagerBase* g) { g->StartGame(); },
         [](GameManagerBase* g) { g->ResetLevel(); }, eGameState::Idle},
        {"forced failure", [](GameManagerBase* g) { g->StartGame(); },
         [](GameManagerBase* g) { g->GameOver(true); }, eGameState::GameOver},
    };
    for (const Row& row : rows)
    {
        // A launch per row gives every row an idle start with no continue used. The option that is
        // off here concerns a declined revive; a forced failure straight from play still ends in
        // the game-over state.
        Launch([] { Config().Menus.OpenLevelFailedScreenAfterReviveScreen = false; });
        row.prepare(GM());
        row.op(GM());
        EXPECT_EQ(GM()->GameState, row.expected) << row.name;
    }
}

// Values read from the store may sit at either end of the int range (edited or damaged data):
// what the game does with them stays in range instead of wrapping round.
TEST_F(GameManagerTest, StoredValuesAtTheIntLimitsStayInRange)
{
    const int top = std::numeric_limits<int>::max();
    const int bottom = std::numeric_limits<int>::min();
    // Launches with a saved balance and returns what the first level load makes of it. With a
    // permanent balance the load multiplies the saved coins, so doubling either end of the int
    // range must stop at that end.
    auto coinsAfterLaunch = [this](int i_Stored, float i_Multiplier)
    {
        Launch(
            [&]
            {
                // The balance lives under the collectable's key when the HUD uses collectables.
                const char* key = Config().HUD.IsUseCollectables ? ToString(eCollectableType::Coin)
                                                                 : StorageKeys::k_CoinsAmount;
                // Written before the scene is built, so the game meets the number as data saved by
                // an earlier run.
                vx::PrefsService::Current().SetInt(key, i_Stored);
                Config().GamePlay.IsCoinPermanent = true;
                Config().GamePlay.CoinMultiplierPassingToNextLevel = i_Multiplier;
            });
        return Storage()->CoinsAmount();
    };
    // Does the same for any integer key and then plays a little, for values that change during
    // play and not at load.
    auto afterLaunch = [this](const char* i_Key, int i_Stored, const std::function<void()>& i_Play)
    {
        Launch([&] { vx::PrefsService::Current().SetInt(i_Key, i_Stored); });
        i_Play();
    };
    // The expected values sit at the ends of the int range, so a result that wrapped round would
    // differ by far and not by one.
    struct Case
    {
        const char* what;
        std::function<long long()> run;
        long long expected;
    };
    const Case cases[] = {
        {"a level below the first resumes at the first",
         [&]
         {
             afterLaunch(StorageKeys::k_HighScoreLevel, bottom, [] {});
             return Storage()->CurrentLevel();
         },
         1},
        {"a top balance carried over doubled", [&] { return coinsAfterLaunch(top, 2.0f); }, top},
        {"a bottom balance carried over doubled", [&] { return coinsAfterLaunch(bottom, 2.0f); }, bottom},
        {"coins paid by the grinder onto a top balance",
         [&]
         {
             Launch();
             Storage()->SetCoinsAmount(top);
             // Several events, because the grinder holds credit back and its first event may pay
             // nothing.
             for (int i = 0; i < 3; ++i)
                 Voxloop::VoxelDropper::RaiseVoxelRechedToCoinPoint();
             return Storage()->CoinsAmount();
         },
         top},
        {"the completed screen's coins onto a top balance",
         [&]
         {
             Launch();
             GM()->StartGame();
             GM()->LevelCompleted();
             StepScreenFade();
             Storage()->SetCoinsAmount(top);
             // Calls the button's handler directly, since the payout is under test here and not
             // the press.
             m_World->FindObjectOfType<Screen_LevelCompleted>()->OnNoThanksButtonClick();
             return Storage()->CoinsAmount();
         },
         top},
        {"attempts counted onto a top count",
         [&]
         {
             afterLaunch(StorageKeys::k_TotalAttempts, top, [] { GM()->StartGame(); });
             return Storage()->TotalAttempts();
         },
         top},
        {"a win counted onto a top count",
         [&]
         {
             afterLaunch(StorageKeys::k_TotalGameWins, top,
                         []
                         {
                             GM()->StartGame();
                             GM()->LevelCompleted();
                         });
             return Storage()->TotalGameWins();
         },
         top},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.expected);
        // The world goes first because its preference service works on this folder; emptying the
        // folder then keeps this case's extreme values out of the next launch.
        m_World.reset();
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
}

// The level-end frame-rate figures count only the samples taken while playing this level: the
// idle time on the welcome screen and the previous level's samples are not in them.
TEST_F(GameManagerTest, LevelFrameRateCountsOnlySamplesWhilePlayingThisLevel)
{
    Launch();
    Step(60); // idle on the welcome screen: samples, but not of the level
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 60);
    EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 0);
    // The second round would show samples left over from the first level, which a single round
    // could not.
    for (int round = 0; round < 2; ++round)
    {
        GM()->StartGame();
        EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 0) << "a level start resets the level's figures";
        Step(130); // 13 frames make a sample (just over 0.2 s): ten, or nine by the phase at the start
        const int samples = FPSManager::FPSTickPreviousLevel;
        EXPECT_TRUE(samples == 9 || samples == 10) << round << ": " << samples;
        EXPECT_EQ(FPSManager::FPSAveragePreviousLevel, 60) << round;
        GM()->LevelCompleted();
        Step(30); // finished, not playing
        // Thirty frames are enough for two more samples at 13 frames each, so an unchanged count
        // shows that they were left out of the level's figures.
        EXPECT_EQ(FPSManager::FPSTickPreviousLevel, samples) << round;
        GM()->ResetGame();
    }
}

// The failure path tells analytics at the final failure only, and a continue in between.
TEST_F(GameManagerTest, AnalyticsHearsTheFinalFailureAndTheContinue)
{
    Launch();
    const AnalyticsManager* analytics = AnalyticsManager::Instance();
    // Remembers how much the launch has already reported, so the comparison below covers this play
    // alone.
    const std::size_t before = analytics->Reported().size();
    GM()->StartGame();
    GM()->GameOver(false); // a revive is offered: no failure yet
    GM()->LevelContinue();
    GM()->GameOver(false); // the continue limit (1) is used up
    const std::vector<std::string> heard(analytics->Reported().begin() + static_cast<std::ptrdiff_t>(before),
                                         analytics->Reported().end());
    // Two failures but one report: the first was answered with a revive and stays unreported.
    EXPECT_EQ(heard, (std::vector<std::string>{"LevelStarted", "LevelContinued", "LevelFailed"}));
    const LoggedEvent& failed = analytics->LoggedEvents().back();
    EXPECT_EQ(failed.category, "LevelFailed");
    EXPECT_EQ(failed.parameters.size(), 7u);
    // The continue is the last event but one, as the final failure was logged right after it. Its
    // last parameter already counts the continue just used.
    const LoggedEvent& continued = analytics->LoggedEvents()[analytics->LoggedEvents().size() - 2];
    EXPECT_EQ(continued.parameters.back(), kv("CurrContinueAmount", 1));
}
