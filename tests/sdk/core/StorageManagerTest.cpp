/*
 * Tests the storage manager as the single place for saved progress, counters, switches and coin
 * balances. The manager is created by the first call to Instance and counts a launch at that
 * moment, so the store and any configuration it should see are put in place beforehand. Its
 * setters do more than write: a changed level, attempt count or balance also updates related
 * counters or raises events, and the tests trace those effects. Runs of the game are imitated by
 * successive worlds that share one folder, while the other tests use a store in memory.
 */
#include "sdk/core/StorageManager.h"

#include "platform/core/World.h"
#include "platform/device/SystemOpener.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolType.h"
#include "sdk/core/PrefsBool.h"
#include "sdk/core/StorageKeys.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;
namespace Keys = StorageKeys;

// The layout of a random (version 4) UUID in lower case: the third group starts with 4 and the
// fourth with 8, 9, a or b.
const std::regex k_IdPattern("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// A world with a store in memory and a configuration made in code.
class StorageTest : public ::testing::Test
{
protected:
    // A null pointer leaves the coin without a configured entry, which is different from an entry
    // of 0. The callers run this before their first Storage call, so the manager never sees
    // another configuration.
    void UseCollectables(bool i_On, const int* i_CoinInitialValue)
    {
        auto config = std::make_unique<GameConfig>();
        config->HUD.IsUseCollectables = i_On;
        if (i_CoinInitialValue)
        {
            CollectableData coin;
            coin.InitialValue = *i_CoinInitialValue;
            config->HUD.CollectableData.Set(eCollectableType::Coin, coin);
        }
        // Ownership of the configuration passes to GameConfig, so the local pointer must not be
        // used afterwards.
        GameConfig::SetInstance(std::move(config));
    }
    vx::PrefsStore& Store() { return vx::PrefsService::Current(); }
    // The first call in a test creates the manager and counts a launch. Values that should look as
    // if they came from an earlier run must be stored before it.
    StorageManager& Storage() { return *StorageManager::Instance(); }

    vx::World m_World;
};

// ---- runs ---------------------------------------------------------------------------------

TEST(StorageRuns, FirstAndSecondRunShareTheStoreFile)
{
    // The folder is declared outside the scopes so that it outlives both worlds and the second
    // finds the file left by the first.
    vx::test::TempDir dir;
    std::string firstId;
    {
        vx::World world;
        world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
        StorageManager& s = *StorageManager::Instance();
        EXPECT_EQ(s.gameObject()->Name(), "[Singleton] TavroGamesSDKSlim::StorageManager");
        EXPECT_EQ(s.GameLaunchCount(), 1);
        EXPECT_TRUE(s.IsFirstLaunch());
        firstId = s.InstallationID();
        // 32 hexadecimal digits and 4 hyphens make 36 characters.
        EXPECT_EQ(firstId.size(), 36u);
        EXPECT_TRUE(std::regex_match(firstId, k_IdPattern)) << firstId;
        // The two defaults differ: the highest level starts at 1, while the current level starts
        // at 0.
        EXPECT_EQ(s.HighScoreLevel(), 1);
        EXPECT_EQ(s.CurrentLevel(), 0);
    }
    {
        vx::World world;
        world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
        StorageManager& s = *StorageManager::Instance();
        // The count goes from 1 to 2 and the identifier stays, which shows that both were read
        // back from the file and not made anew.
        EXPECT_EQ(s.GameLaunchCount(), 2);
        EXPECT_FALSE(s.IsFirstLaunch());
        EXPECT_EQ(s.InstallationID(), firstId);
        // Per-run fields start afresh.
        EXPECT_TRUE(s.IsFirstAttempt());
        EXPECT_EQ(s.GameOverSessionAttempts(), 0);
    }
    // A separate folder stands for another device, which must get an identifier of its own.
    vx::test::TempDir otherDir;
    vx::World world;
    world.SetService(std::make_unique<vx::PrefsService>(otherDir.Path()));
    EXPECT_NE(StorageManager::Instance()->InstallationID(), firstId) << "another installation";
}

TEST(StorageRuns, InstallationIdentifiersAreRandomAndWellFormed)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string id = StorageManagerBase::NewInstallationID();
        ASSERT_TRUE(std::regex_match(id, k_IdPattern)) << id;
        // The set drops repeats, so a size of 1000 at the end means that no identifier occurred
        // twice.
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(StorageTest, AStoredInstallationIdIsKeptAndADuplicateStorageDoesNotCountALaunch)
{
    Store().SetString(Keys::k_InstallationID, "given");
    Store().SetInt(Keys::k_GameLaunchCount, 7);
    StorageManager& s = Storage();
    EXPECT_EQ(s.InstallationID(), "given");
    EXPECT_EQ(s.GameLaunchCount(), 8);
    // A second manager in the same world is a duplicate and must be rejected before it counts a
    // launch, otherwise 8 would become 9.
    m_World.CreateObject("second")->AddComponent<StorageManager>();
    EXPECT_EQ(s.GameLaunchCount(), 8);
}

TEST_F(StorageTest, ALaunchCountStoredAtTheIntLimitStaysThere)
{
    // Adding one to the largest int would overflow, so the launch count has to stop at the limit.
    Store().SetInt(Keys::k_GameLaunchCount, std::numeric_limits<int>::max());
    EXPECT_EQ(Storage().GameLaunchCount(), std::numeric_limits<int>::max());
}

// ---- level and session counters ------------------------------------------------------------

TEST_F(StorageTest, CurrentLevelSetterRules)
{
    // Each row gives the state before the call, the new level, and the attempts and highest level
    // expected after it. The attempts before the call are 2 in every row.
    struct Case
    {
        const char* what;
        int level;
        int highScoreLevel;
        int newLevel;
        int attemptsAfter;
        int highScoreLevelAfter;
    };
    const Case cases[] = {
        {"same level keeps the attempts", 4, 6, 4, 2, 6},
        {"lower level resets the attempts, keeps the high level", 4, 6, 3, 0, 6},
        {"higher level below the high level", 4, 6, 5, 0, 6},
        {"level above the high level raises it", 6, 6, 7, 0, 7},
    };
    StorageManager& s = Storage();
    for (const Case& c : cases)
    {
        // The order matters: setting the level can itself reset the attempts and raise the highest
        // level, so both are set after it. In the last row the state is level 6, highest 6 and 2
        // attempts; moving to 7 clears the attempts and raises the highest to 7.
        s.SetCurrentLevel(c.level);
        s.SetHighScoreLevel(c.highScoreLevel);
        s.SetCurrentLevelAttempts(2);
        s.SetCurrentLevel(c.newLevel);
        EXPECT_EQ(s.CurrentLevel(), c.newLevel) << c.what;
        EXPECT_EQ(s.CurrentLevelAttempts(), c.attemptsAfter) << c.what;
        EXPECT_EQ(s.HighScoreLevel(), c.highScoreLevelAfter) << c.what;
    }
}

TEST_F(StorageTest, ThreeFailuresThenAWinInOneRun)
{
    StorageManager& s = Storage();
    s.SetCurrentLevel(3);
    // Starting the totals at 10 and 4 makes it visible that they are added to and not overwritten
    // by the session counts.
    s.SetTotalAttempts(10);
    s.SetTotalGameWins(4);
    EXPECT_TRUE(s.IsFirstAttempt());

    // Each rise of the session count adds one failure to the level and to the total. The steps 0
    // to 1, 2 and 3 give 3 attempts on the level and 10 + 3 = 13 in total.
    s.SetGameOverSessionAttempts(1);
    EXPECT_FALSE(s.IsFirstAttempt());
    s.SetGameOverSessionAttempts(2);
    s.SetGameOverSessionAttempts(3);
    // The same or a smaller count is no failure.
    s.SetGameOverSessionAttempts(3);
    // The smaller value is still stored, as the next check shows, but it adds nothing to the
    // attempts.
    s.SetGameOverSessionAttempts(1);
    EXPECT_EQ(s.GameOverSessionAttempts(), 1);
    EXPECT_EQ(s.CurrentLevelAttempts(), 3);
    EXPECT_EQ(s.TotalAttempts(), 13);

    // Only the step from 0 to 1 is a win; repeating 1 adds nothing, so the total goes from 4 to 5.
    s.SetGameWonSessionAttempts(1);
    s.SetGameWonSessionAttempts(1);
    EXPECT_EQ(s.TotalGameWins(), 5);
    EXPECT_EQ(s.CurrentLevelAttempts(), 3) << "kept until the level number changes";
    s.SetCurrentLevel(4);
    // Moving to another level clears only the attempts of the level. The total stays at 13.
    EXPECT_EQ(s.CurrentLevelAttempts(), 0);
    EXPECT_EQ(s.TotalAttempts(), 13);
}

TEST_F(StorageTest, AWinAloneEndsTheFirstAttempt)
{
    StorageManager& s = Storage();
    // Setting 0 over 0 is no rise, so the first attempt is still open.
    s.SetGameWonSessionAttempts(0);
    EXPECT_TRUE(s.IsFirstAttempt());
    s.SetGameWonSessionAttempts(1);
    EXPECT_FALSE(s.IsFirstAttempt());
    // Only failures feed the total of attempts, so a win leaves it at 0.
    EXPECT_EQ(s.TotalAttempts(), 0);
}

TEST_F(StorageTest, CurrentScoreRaisesOnlyAHigherHighScore)
{
    StorageManager& s = Storage();
    s.SetCurrentScore(50);
    EXPECT_EQ(s.HighScore(), 50);
    // A lower score replaces the current one but must not pull the high score down.
    s.SetCurrentScore(20);
    EXPECT_EQ(s.CurrentScore(), 20);
    EXPECT_EQ(s.HighScore(), 50);
}

// ---- coins and collectables -------------------------------------------------------------------

class CoinEvents
{
public:
    // All three events write to one log, so the tests can check their order as well as their
    // content. The base class and the derived class each have an event named OnCoinsAmountChanged,
    // and the prefixes "base" and "game" tell them apart.
    CoinEvents()
    {
        StorageManagerBase::OnCoinsAmountChanged.AddFn(
            [this](int i_Amount) { log.push_back("base coins " + std::to_string(i_Amount)); });
        StorageManagerBase::OnCollectableAmountChanged.AddFn(
            [this](eCollectableType i_Type, int i_Earn, int i_Result)
            {
                log.push_back(std::string("collectable ") + ToString(i_Type) + " " + std::to_string(i_Earn) +
                              " " + std::to_string(i_Result));
            });
        StorageManager::OnCoinsAmountChanged.AddFn(
            [this](int i_Amount) { log.push_back("game coins " + std::to_string(i_Amount)); });
    }
    std::vector<std::string> log;
};

TEST_F(StorageTest, WithCollectablesCoinsLiveUnderCoinAndRaiseBothCollectableEvents)
{
    const int initial = 100;
    UseCollectables(true, &initial);
    StorageManager& s = Storage();
    CoinEvents events;
    EXPECT_EQ(s.CoinsAmount(), 100) << "a fresh install reads the configured initial value";
    s.SetCoinsAmount(130);
    // The collectable event comes first and carries the change, 130 - 100 = 30, followed by the
    // new balance. The coin event follows with the balance alone, and the event of the base class
    // stays silent.
    EXPECT_EQ(events.log, (std::vector<std::string>{"collectable Coin 30 130", "game coins 130"}));
    // With collectables on, the balance is stored under the name of the collectable type, not
    // under the fixed coin key.
    EXPECT_EQ(Store().GetInt("Coin"), 130);
    EXPECT_EQ(s.CoinsAmount(), 130);
    s.AddCollectable(eCollectableType::Coin, 5);
    // 130 + 5 - 200 = -65, so a caller that must not overspend has to compare the balance first.
    s.SubtractCollectable(eCollectableType::Coin, 200);
    EXPECT_EQ(s.CoinsAmount(), -65) << "no clamp at zero";
    EXPECT_EQ(events.log.back(), "game coins -65");
    EXPECT_FALSE(Store().HasKey(Keys::k_CoinsAmount));
}

TEST_F(StorageTest, WithoutAConfiguredEntryACollectableStartsAtMinusOne)
{
    // The null pointer leaves out the coin entry, so the balance reads -1. Code that shows
    // balances has to expect this value.
    UseCollectables(true, nullptr);
    EXPECT_EQ(Storage().CoinsAmount(), -1);
    EXPECT_EQ(Storage().GetCollectable(eCollectableType::Coin), -1);
}

TEST_F(StorageTest, WithoutCollectablesOnlyTheBaseCoinEventIsRaised)
{
    // An initial value of 100 is configured on purpose: with collectables off it must be ignored,
    // and the balance starts at 0.
    const int initial = 100;
    UseCollectables(false, &initial);
    StorageManager& s = Storage();
    CoinEvents events;
    EXPECT_EQ(s.CoinsAmount(), 0);
    s.SetCoinsAmount(40);
    EXPECT_EQ(events.log, (std::vector<std::string>{"base coins 40"}));
    EXPECT_EQ(Store().GetInt(Keys::k_CoinsAmount), 40);
    EXPECT_FALSE(Store().HasKey("Coin"));
}

TEST_F(StorageTest, BalancesSaturateInsteadOfWrapping)
{
    const int initial = 0;
    UseCollectables(true, &initial);
    StorageManager& s = Storage();
    CoinEvents events;
    s.SetCollectable(eCollectableType::Coin, std::numeric_limits<int>::max() - 1);
    // max - 1 + 10 would wrap to a negative number; the balance stops at max. The subtraction
    // below does the same at the other end, where min + 1 - 10 stops at min.
    s.AddCollectable(eCollectableType::Coin, 10);
    EXPECT_EQ(s.CoinsAmount(), std::numeric_limits<int>::max());
    s.SetCollectable(eCollectableType::Coin, std::numeric_limits<int>::min() + 1);
    s.SubtractCollectable(eCollectableType::Coin, 10);
    EXPECT_EQ(s.CoinsAmount(), std::numeric_limits<int>::min());
    // The change from max to min is reported as far as an int goes.
    EXPECT_EQ(events.log[4], "collectable Coin " + std::to_string(std::numeric_limits<int>::min()) + " " +
                                 std::to_string(std::numeric_limits<int>::min() + 1));
}

// ---- switches, count-down, developer operations ------------------------------------------------

TEST_F(StorageTest, SwitchesAndTheirDefaults)
{
    StorageManager& s = Storage();
    EXPECT_FALSE(s.IsGDPRConsentGiven());
    EXPECT_FALSE(s.IsSFXMuted());
    EXPECT_FALSE(s.IsMusicMuted());
    // Vibration is the one switch here that is on by default, so an absent key must not simply be
    // read as false.
    EXPECT_TRUE(s.IsVibrationOn());
    s.SetIsVibrationOn(false);
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Store().GetInt(Keys::k_IsVibrationOn, -1), 0);
    EXPECT_FALSE(s.IsVibrationOn());
    // The odd value is written straight to the store because the setter only takes a bool.
    Store().SetInt(Keys::k_IsGDPRConsentGiven, 2);
    EXPECT_FALSE(s.IsGDPRConsentGiven()) << "true only when the value is 1";
    s.SetIsGDPRConsentGiven(true);
    EXPECT_EQ(Store().GetInt(Keys::k_IsGDPRConsentGiven), 1);
    s.SetTutorialHandShown(1);
    EXPECT_EQ(Store().GetInt(Keys::k_TutorialHandShown), 1);
}

TEST_F(StorageTest, PrefsBoolReadsOnlyOneAsTrue)
{
    // The fallback counts only when nothing is stored. In the last row a stored 2 gives false even
    // though the fallback is true.
    struct Case
    {
        bool stored;
        int value;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {false, 0, true, true}, {false, 0, false, false}, {true, 1, false, true},
        {true, 0, true, false}, {true, 2, true, false},
    };
    for (const Case& c : cases)
    {
        // The key is removed before each row, so no row sees the value of the one before it.
        Store().DeleteKey("flag");
        if (c.stored)
            Store().SetInt("flag", c.value);
        EXPECT_EQ(PrefsBool::GetBool("flag", c.fallback), c.expected)
            << "stored " << c.stored << " value " << c.value << " default " << c.fallback;
    }
    PrefsBool::SetBool("flag", true);
    EXPECT_EQ(Store().GetInt("flag"), 1);
    PrefsBool::SetBool("flag", false);
    EXPECT_EQ(Store().GetInt("flag", -1), 0);
}

TEST_F(StorageTest, InterstitialCoolDownCountsDownInSlightlyMoreThanSeconds)
{
    StorageManager& s = Storage();
    s.InterstitialCoolDownCounter = 3;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the counter never falls, and the checks below then
    // report it.
    while (s.InterstitialCoolDownCounter > 0 && frames < 1000)
    {
        m_World.Frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(s.InterstitialCoolDownCounter, 0);
    // Each step needs strictly more than a second, and the remainder is dropped.
    EXPECT_GE(frames, 3 * 60);
    EXPECT_LE(frames, 3 * 61 + 1);
    for (int i = 0; i < 200; ++i)
        m_World.Frame(1.0f / 60.0f);
    EXPECT_EQ(s.InterstitialCoolDownCounter, 0) << "stops at zero";
    // A negative counter is left alone: it is neither counted further down nor brought back to
    // zero.
    s.InterstitialCoolDownCounter = -2;
    for (int i = 0; i < 200; ++i)
        m_World.Frame(1.0f / 60.0f);
    EXPECT_EQ(s.InterstitialCoolDownCounter, -2);
}

TEST_F(StorageTest, ClearPrefsRemovesEveryKey)
{
    StorageManager& s = Storage();
    for (const char* key : Keys::k_FixedKeys)
        Store().SetInt(key, 1);
    // The two keys below are not in the fixed table, so a ClearPrefs that only walked that table
    // would leave them behind.
    Store().SetInt("Huggy", 1); // a figure lock
    Store().SetInt("Coin", 5);
    s.ClearPrefs();
    for (const char* key : Keys::k_FixedKeys)
        EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_FALSE(Store().HasKey("Huggy"));
    EXPECT_FALSE(Store().HasKey("Coin"));
    // The manager stays usable after clearing and reads defaults again, here 1 for the highest
    // level.
    EXPECT_EQ(s.HighScoreLevel(), 1);
}

TEST(StorageKeysTable, OneFlatNamespaceWithoutCollisions)
{
    std::set<std::string> fixed;
    for (const char* key : Keys::k_FixedKeys)
        EXPECT_TRUE(fixed.insert(key).second) << "twice: " << key;
    for (const char* name : k_PoolTypeNames)
        EXPECT_EQ(fixed.count(name), 0u) << "a figure-lock name is also a fixed key: " << name;
    for (const char* name : k_CollectableTypeNames)
        EXPECT_EQ(fixed.count(name), 0u) << "a collectable name is also a fixed key: " << name;
}

TEST(StoragePersistentPath, OpensTheDataFolderAsAFileUrl)
{
    vx::test::TempDir dir;
    {
        vx::World world;
        world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
        StorageManager::Instance()->OpenPersistentPath();
        // The opener records its requests, so the test reads the address from there.
        const auto& requests = vx::SystemOpener::Current().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], "file://" + dir.Path());
    }
    vx::World world;
    // No store on disk is set for this world, so there is no path to open and no request may be
    // made.
    StorageManager::Instance()->OpenPersistentPath();
    EXPECT_TRUE(vx::SystemOpener::Current().Requests().empty()) << "a store in memory has no folder";
}

} // namespace
