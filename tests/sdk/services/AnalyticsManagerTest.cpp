/*
 * Drives AnalyticsManager inside a simulated world and compares what reaches three analytics
 * clients, as read back from their JSON-lines files, with exact expected text. A fixture test
 * first calls Make, then raises triggers on the manager or on the global ad events, then calls
 * Take, which flushes the clients and returns the calls that are new since the previous look. What
 * the manager itself records is checked separately through LoggedEvents. Levels, ad events,
 * settings and frame-rate results are reached through singletons and statics, so the order of
 * set-up and triggers matters. The last test runs the frame-rate sampler alone, without the
 * fixture.
 */
#include "sdk/services/AnalyticsManagerBase.h"

#include "platform/core/World.h"
#include "platform/vendor/analytics/AnalyticsClients.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/FPSManager.h"
#include "sdk/services/RemoteSettingsManager.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// A fixed step lets tests express waiting time as a number of frames: 120 frames make two seconds.
constexpr float k_Frame = 1.0f / 60.0f;

// A client's file, one line a call, as "call name key=value ..." with values in JSON (strings
// quoted, so a long and its text differ); the set-up calls are left out.
std::vector<std::string> Calls(const std::string& i_Path)
{
    // A file that does not exist gives an empty list, because getline fails at once, while a
    // malformed line makes the parser throw and so fails the test.
    std::vector<std::string> out;
    std::ifstream in(i_Path);
    for (std::string line; std::getline(in, line);)
    {
        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        const std::string call = j["call"];
        // Skipped calls are not counted either, so positions in the returned list are not line
        // numbers in the file.
        if (call == "Initialize" || call == "SetIsDebug" || call == "InitSDK" || call == "StartSDK" ||
            call == "SendEventsBuffer" || call == "Init")
            continue;
        // The name goes in bare while values go through dump(), so a numeric 4 appears as
        // rate_result=4 and a text as rate_result="Later". The parameters are stored as a list of
        // pairs, so their order is part of every comparison.
        std::string text = call + " " + j["name"].get<std::string>();
        for (const auto& pair : j["params"])
            text += " " + pair[0].get<std::string>() + "=" + pair[1].dump();
        out.push_back(text);
    }
    return out;
}

// Takes the parameter names without their values, in the order they were logged, so a test can
// check the shape of an event on its own.
std::vector<std::string> Keys(const LoggedEvent& i_Event)
{
    std::vector<std::string> keys;
    for (const kv& p : i_Event.parameters)
        keys.push_back(p.key);
    return keys;
}

// A manager in a fresh world whose clients write to a temporary folder; fields are set before
// it wakes, as the scene sets them.
class Analytics : public ::testing::Test
{
protected:
    // Opens the clients and fills the settings before the manager wakes, then runs one frame and
    // empties the buffers. A failed ASSERT in here returns from Make only: the test body carries
    // on, and m_Manager is still null if opening the clients was what failed.
    void Make(const std::function<void(AnalyticsManager&)>& i_Setup = {})
    {
        vx::AnalyticsClients& clients = vx::AnalyticsService::Of(m_World).clients;
        std::string error;
        ASSERT_TRUE(clients.Open(m_Dir.Path(), error)) << error;
        // Both clocks stand at zero, so nothing the clients take from them changes from run to
        // run.
        clients.SetClocks([] { return 0.0; }, [] { return std::int64_t(0); });
        GameSettings::Instance()->General.AppsFlyerId = "dev-key";
        GameSettings::Instance()->General.GooglePlayId = "com.example.voxloop";
        // With the manager's default zero-based numbering, stored level 1 is reported as level 2,
        // which is why the expected texts say "02" and level=2.
        StorageManager::Instance()->SetCurrentLevel(1);
        // The sampler's results are shared by every world.
        FPSManager::FPSAverageLastUpdate = FPSManager::FPSTicksLastUpdate = 0;
        FPSManager::FPSAveragePreviousLevel = FPSManager::FPSTickPreviousLevel = 0;
        vx::GameObject* go = m_World.CreateObject("Analytics");
        // The component is added to an inactive object so that it does not wake inside
        // AddComponent. That leaves room for i_Setup to change its fields, and SetActive(true)
        // below then wakes it with those values.
        go->SetActive(false);
        m_Manager = go->AddComponent<AnalyticsManager>();
        if (i_Setup)
            i_Setup(*m_Manager);
        go->SetActive(true);
        Frames(1); // the start step and the attribution client's start
        // Waiting for the listener thread before flushing keeps its work from landing at an
        // unpredictable moment in the middle of a test.
        clients.appsFlyer.JoinListenerThread();
        Flush();
        // The counts go to zero, not to the current length of the files, so a call made during
        // wake-up that Calls does not filter out would show up in the first Take.
        m_Seen[0] = m_Seen[1] = m_Seen[2] = 0;
    }
    void Frames(int i_Count)
    {
        for (int i = 0; i < i_Count; ++i)
            m_World.Frame(k_Frame);
    }
    // The files are read from disk, so buffered calls have to be written out before reading. As in
    // Make, a failure here ends this method but not its caller.
    void Flush()
    {
        std::string error;
        ASSERT_TRUE(vx::AnalyticsService::Of(m_World).clients.FlushAll(error)) << error;
    }
    // The calls each client received since the last look.
    struct Sent
    {
        // The order of these members matters. The test rows fill them by position with nested
        // braces, so swapping two would still compile but compare one client's calls with
        // another's.
        std::vector<std::string> gameAnalytics, appsFlyer, appMetrica;
    };
    // Reads each file again from the start and cuts off what was already seen: with 2 calls seen
    // and 5 now present, it returns the last 3 and remembers 5. A second Take with no trigger in
    // between returns empty lists.
    Sent Take()
    {
        Flush();
        Sent s;
        auto since = [&](const std::string& i_File, std::size_t& io_Seen)
        {
            std::vector<std::string> all = Calls(m_Dir.Path() + "/analytics/" + i_File);
            // This relies on the files only growing during a test; a count beyond the end of the
            // list would make the iterator range invalid.
            std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(io_Seen), all.end());
            io_Seen = all.size();
            return fresh;
        };
        s.gameAnalytics = since("gameanalytics.jsonl", m_Seen[0]);
        s.appsFlyer = since("appsflyer.jsonl", m_Seen[1]);
        s.appMetrica = since("appmetrica.jsonl", m_Seen[2]);
        return s;
    }

    vx::World m_World;
    vx::test::TempDir m_Dir;
    // Null until Make has added the component.
    AnalyticsManager* m_Manager = nullptr;
    // Calls already returned by Take, in the order GameAnalytics, AppsFlyer, AppMetrica, counted
    // after the set-up calls are filtered out.
    std::size_t m_Seen[3] = {0, 0, 0};
};

// One row per catalogue line the game can reach: what each service receives, exactly.
TEST_F(Analytics, EveryTriggerSendsItsCatalogueRow)
{
    // Both flags are needed for the full table: without them the banner rows would send nothing
    // and the AppsFlyer lists of the ad rows would be empty.
    Make([](AnalyticsManager& a) { a.SendAdsBannersEvents = a.SendAdsEventsAppsFlyer = true; });
    StorageManager* storage = StorageManager::Instance();
    // Four different numbers show which pair an event reads. A level start reports the last
    // update, 59 and 7, while a finish, won or lost, reports the previous level, 60 and 12.
    FPSManager::FPSAverageLastUpdate = 59;
    FPSManager::FPSTicksLastUpdate = 7;
    FPSManager::FPSAveragePreviousLevel = 60;
    FPSManager::FPSTickPreviousLevel = 12;
    // The ad rows expect both parts in AppsFlyer's parameters, with the code as text:
    // ErrCode="508", not 508.
    const IAdNetworkError error(508, "unit-rv-1");

    struct Row
    {
        // Printed with a failed comparison, since the rows share the same three checks.
        const char* trigger;
        std::function<void()> raise;
        Sent expected;
    };
    // The rows run in this order on one manager, and state set by one row is still there for the
    // next. An empty list in a row is a check too: that client must receive nothing.
    const std::vector<Row> rows = {
        {"level start",
         [&] { m_Manager->LevelStarted(); },
         {{R"(NewDesignEvent LevelStarted:LevelId:02 value=0.0)", R"(NewProgressionEvent 02 status="Start")"},
          {},
          {R"(ReportEvent level_start level=2 fps=59 fps_ticks=7)"}}},
        {"level complete",
         [&] { m_Manager->LevelCompleted(); },
         {{R"(NewDesignEvent LevelCompleted:LevelId:02 value=0.0)",
           R"(NewProgressionEvent 02 status="Complete")"},
          {},
          {R"(ReportEvent level_finish level=2 result="win" fps=60 fps_ticks=12)"}}},
        {"level fail",
         [&] { m_Manager->LevelFailed(); },
         {{R"(NewDesignEvent LevelFailed:LevelId:02 value=0.0)", R"(NewProgressionEvent 02 status="Fail")"},
          {},
          {R"(ReportEvent level_finish level=2 result="lose" fps=60 fps_ticks=12)"}}},
        {"level continue",
         [&] { m_Manager->LevelContinued(); },
         {{R"(NewDesignEvent LevelContinued:LevelId:02 value=0.0)"}, {}, {}}},
        {"rate us yes",
         [&] { m_Manager->LogRateUsEvent("Yes", 4); },
         {{R"(NewDesignEvent RateUs:Yes:None value=0.0)"},
          {},
          {R"(ReportEvent rate_us level=2 rate_result=4)"}}},
        {"rate us later",
         [&] { m_Manager->LogRateUsEvent("Later"); },
         {{R"(NewDesignEvent RateUs:Later:None value=0.0)"},
          {},
          {R"(ReportEvent rate_us level=2 rate_result="Later")"}}},
        {"banner shown",
         [&] { AdsManagerBase::BannerEventsGlobal.OnShown(); },
         {{R"(NewDesignEvent ad_show:banner:true value=0.0)"},
          {R"(SendEvent ad_banner Network="ironSource" Placement="None")",
           R"(SendEvent ad_show Network="ironSource" Placement="None" Success="true" Type="banner")"},
          {}}},
        {"banner failed",
         [&] { AdsManagerBase::BannerEventsGlobal.OnFailed(IAdNetworkError(3, "no fill")); },
         {{R"(NewDesignEvent ad_show:banner:false value=0.0)"},
          {R"(SendEvent ad_show ErrCode="3" ErrDesc="no fill" Network="ironSource" Placement="None" Success="false" Type="banner")"},
          {}}},
        {"interstitial shown",
         [&] { AdsManagerBase::InterstitialEventsGlobal.OnShownSuccess(); },
         {{R"(NewDesignEvent ad_show:interstitial:true value=0.0)",
           R"(NewDesignEvent ad_show:interstitial:None)"},
          {R"(SendEvent ad_intersititial Network="ironSource" Placement="None")",
           R"(SendEvent ad_show Network="ironSource" Placement="None" Success="true")"},
          {R"(ReportEvent video_ads_watch level=2 ad_type="interstitial" placement="None" result="watched")"}}},
        {"interstitial failed",
         [&] { AdsManagerBase::InterstitialEventsGlobal.OnShownFailed(error); },
         {{R"(NewDesignEvent ad_show:interstitial:false value=0.0)"},
          {R"(SendEvent ad_show ErrCode="508" ErrDesc="unit-rv-1" Network="ironSource" Placement="None" Success="false")"},
          {R"(ReportEvent video_ads_watch level=2 ad_type="interstitial" placement="None" result="failed")"}}},
        {"rewarded video paid",
         [&]
         {
             // The placement stays set after this row. The failed rewarded video further down
             // expects Placement="Revive" without setting it, so it has to come after this one.
             AdsManagerBase::RewardVideoEventsGlobal.PlacementId = "Revive";
             AdsManagerBase::RewardVideoEventsGlobal.OnSuccess();
         },
         {{R"(NewDesignEvent ad_show:rewardVideo:True value=0.0)",
           R"(NewDesignEvent ad_show:rewardVideo:Revive)"},
          {R"(SendEvent ad_reward Network="ironSource" Placement="Revive")",
           R"(SendEvent ad_show Network="ironSource" Placement="Revive" Success="true" Type="reward")"},
          {R"(ReportEvent video_ads_watch level=2 ad_type="rewarded" placement="Revive" result="watched")"}}},
        {"rewarded video closed before the reward",
         [&]
         {
             // Opening and then closing without a reward must stay silent on all three clients.
             AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
             AdsManagerBase::RewardVideoEventsGlobal.OnClosed(false);
         },
         {}},
        {"rewarded video failed",
         [&] { AdsManagerBase::RewardVideoEventsGlobal.OnFailed(error); },
         {{R"(NewDesignEvent ad_show:rewardVideo:False value=0.0)"},
          {R"(SendEvent ad_show ErrCode="508" ErrDesc="unit-rv-1" Network="ironSource" Placement="Revive" Success="false" Type="reward")"},
          {R"(ReportEvent video_ads_watch level=2 ad_type="rewarded" placement="Revive" result="failed")"}}},
        {"pause",
         [&] { m_Manager->OnApplicationPause(true); },
         {{R"(NewDesignEvent OnApplicationPause:True:None value=0.0)"}, {}, {}}},
    };
    for (const Row& row : rows)
    {
        // Puts the level back before each trigger, so that level=2 in a row does not depend on
        // what earlier rows did to the storage.
        storage->SetCurrentLevel(1);
        row.raise();
        // Taken once and compared three times, because another Take would come back empty. No
        // frame runs between the trigger and this line, so events put off until a later frame
        // would be missed.
        const Sent sent = Take();
        EXPECT_EQ(sent.gameAnalytics, row.expected.gameAnalytics) << row.trigger;
        EXPECT_EQ(sent.appsFlyer, row.expected.appsFlyer) << row.trigger;
        EXPECT_EQ(sent.appMetrica, row.expected.appMetrica) << row.trigger;
    }
}

// The parameters LogEvent is handed (GameAnalytics does not carry them, but they are the
// record of what each event says), and the error parameters only where they belong.
TEST_F(Analytics, LevelAndAdEventsHandLogEventTheirParametersInOrder)
{
    Make();
    // The name of the parameter comes from this setting's Key and its value from SetValue, so the
    // continue event should carry ReviveLimit with 3.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.Key = "ReviveLimit";
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.SetValue(3);
    using V = std::vector<std::string>;
    // The four level events begin with these names; what is particular to an event follows from
    // index 4 on.
    const V level = {"CurrentScore", "HighScore", "CurrentLevel", "HighScoreLevel"};
    auto with = [&](V i_More)
    {
        V all = level;
        all.insert(all.end(), i_More.begin(), i_More.end());
        return all;
    };
    struct Row
    {
        const char* trigger;
        std::function<void()> raise;
        V keys;
    };
    const IAdNetworkError error(42, "unit");
    // Both failed-ad rows pass the same error, but only the rewarded video is expected to hand its
    // code and description to LogEvent.
    const std::vector<Row> rows = {
        {"started", [&] { m_Manager->LevelStarted(); }, with({"CurrentLevelAttempts"})},
        {"completed", [&] { m_Manager->LevelCompleted(); }, with({"CurrentLevelAttempts"})},
        {"failed", [&] { m_Manager->LevelFailed(); },
         with({"GameOverSessionAttempts", "TotalAttempts", "CurrentLevelAttempts"})},
        {"continued", [&] { m_Manager->LevelContinued(); }, with({"ReviveLimit", "CurrContinueAmount"})},
        {"interstitial failed",
         [&] { AdsManagerBase::InterstitialEventsGlobal.OnShownFailed(error); },
         {"Type", "Placement", "Success"}},
        {"rewarded video failed",
         [&] { AdsManagerBase::RewardVideoEventsGlobal.OnFailed(error); },
         {"Type", "Placement", "Success", "ErrCode", "ErrDesc"}},
    };
    for (const Row& row : rows)
    {
        row.raise();
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(m_Manager->LoggedEvents().empty()) << row.trigger;
        EXPECT_EQ(Keys(m_Manager->LoggedEvents().back()), row.keys) << row.trigger;
    }
    // Index 3 is the continue event only as long as each of the first three rows logs exactly one
    // event; a new row above it would shift this index.
    const LoggedEvent& continued = m_Manager->LoggedEvents()[3];
    EXPECT_EQ(continued.parameters[4], kv("ReviveLimit", 3));
    // The reported level, stored 1 plus 1, and not the raw stored number.
    EXPECT_EQ(continued.parameters[2], kv("CurrentLevel", 2));
    const LoggedEvent& rvFailed = m_Manager->LoggedEvents().back();
    // Here the code is compared as a number, following Type, Placement and Success at indexes 0 to
    // 2.
    EXPECT_EQ(rvFailed.parameters[3], kv("ErrCode", 42));
}

TEST_F(Analytics, LevelNumbersFollowTheZeroBasedSetting)
{
    struct Case
    {
        bool zeroBased;
        int stored;
        const char* label;
        int reported;
    };
    Make();
    // Labels are padded to two digits but not cut: stored 8 gives 9 and "09" when zero-based,
    // while 123 stays "123".
    for (const Case c : {Case{true, 1, "02", 2}, Case{false, 1, "01", 1}, Case{true, 8, "09", 9},
                         Case{false, 10, "10", 10}, Case{false, 123, "123", 123}})
    {
        StorageManager::Instance()->SetCurrentLevel(c.stored);
        // Changed while the manager is already running, so the setting has to be read at each use
        // and not just at wake-up.
        m_Manager->IsCurrentLevelZeroBased = c.zeroBased;
        EXPECT_EQ(m_Manager->LevelLabel(), c.label) << c.stored;
        EXPECT_EQ(m_Manager->CurrentLevel(), c.reported) << c.stored;
        m_Manager->LevelStarted();
        const Sent sent = Take();
        // Guards the index below: the design event comes first and the progression event second.
        ASSERT_EQ(sent.gameAnalytics.size(), 2u);
        EXPECT_EQ(sent.gameAnalytics[1],
                  std::string("NewProgressionEvent ") + c.label + R"( status="Start")");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The space after the number keeps level=1 from matching level=10.
        EXPECT_EQ(
            sent.appMetrica[0].rfind("ReportEvent level_start level=" + std::to_string(c.reported) + " ", 0),
            0u);
    }
}

// Banners are off unless asked for; without AppsFlyer ad events, attribution hears no ads.
TEST_F(Analytics, BannerOutcomesAreSilentUnlessAskedFor)
{
    Make();
    AdsManagerBase::BannerEventsGlobal.OnShown();
    AdsManagerBase::BannerEventsGlobal.OnFailed(IAdNetworkError(1, "x"));
    // An interstitial is raised as well, to show that the manager is listening and that the
    // banners' silence comes from the flag.
    AdsManagerBase::InterstitialEventsGlobal.OnShownSuccess();
    const Sent sent = Take();
    EXPECT_EQ(sent.gameAnalytics,
              (std::vector<std::string>{R"(NewDesignEvent ad_show:interstitial:true value=0.0)",
                                        R"(NewDesignEvent ad_show:interstitial:None)"}));
    EXPECT_TRUE(sent.appsFlyer.empty());
    // AppMetrica still hears of the interstitial, as the AppsFlyer flag does not govern it.
    EXPECT_EQ(sent.appMetrica.size(), 1u);
}

TEST_F(Analytics, WithoutTheGameAnalyticsFlagLogEventDropsButProgressionAndAppMetricaStay)
{
    // Replaces the whole set of services, which leaves the GameAnalytics bit unset.
    Make([](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::Facebook; });
    m_Manager->LevelStarted();
    const Sent sent = Take();
    EXPECT_TRUE(m_Manager->LoggedEvents().empty());
    // GameAnalytics was never started, so its client refuses the progression event itself.
    EXPECT_TRUE(sent.gameAnalytics.empty());
    // Exactly one refusal: the progression event reached the client, while the design event was
    // dropped before it got there.
    EXPECT_EQ(vx::AnalyticsService::Of(m_World).clients.gameAnalytics.Dropped(), 1);
    EXPECT_EQ(sent.appMetrica,
              (std::vector<std::string>{"ReportEvent level_start level=2 fps=0 fps_ticks=0"}));
}

// The launch event: held back by the Firebase flag until the signal (which the linked
// remote-configuration client gives as the manager wakes), otherwise two seconds after start.
TEST_F(Analytics, LaunchEventCarriesTheCountsAndGoesOutOnce)
{
    Make(
        [](AnalyticsManager& a)
        {
            // Firebase is left out of the set, so the timed path is the one under test.
            a.AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
            a.SendGameLaunchEventAppsFlyer = true;
        });
    vx::AnalyticsService::Of(m_World).clients.facebook.SetAppIds({"111", "222", "333"});
    StorageManager* storage = StorageManager::Instance();
    // These values are stored after the manager woke, so the event has to read them when it is
    // sent.
    storage->SetGameLaunchCount(5);
    storage->SetTotalAttempts(9);
    storage->SetHighScoreLevel(3);
    Frames(100); // 1.67 s after start: not yet
    EXPECT_TRUE(m_Manager->LoggedEvents().empty());
    // Together with the frames before, this makes just over two seconds since the start, so the
    // event is now due.
    Frames(30);
    // Five more seconds, in which a repeated launch event would show up.
    Frames(300);
    const Sent sent = Take();
    // The launch count 5 is part of the name, and the value 9.0 is the number of total attempts.
    EXPECT_EQ(sent.gameAnalytics,
              (std::vector<std::string>{"NewDesignEvent LogAppLaunchEvent:GameLaunchCount:5 value=9.0"}));
    EXPECT_EQ(sent.appsFlyer, (std::vector<std::string>{R"(SendEvent app_launch GameLaunchCount="5")"}));
    ASSERT_EQ(m_Manager->LoggedEvents().size(), 1u);
    // The text gives the high-score level as 4, one above the stored 3, while the parameter keeps
    // 3. Of the three Facebook ids only the first two are expected.
    const LoggedEvent& launch = m_Manager->LoggedEvents()[0];
    EXPECT_EQ(launch.action, "GameLaunch: 5 HighScoreLevel: 4 TotalAttempts: 9 TotalVideosWatched: 0 FbIds: "
                             "111 222 Name: Voxloop Config: 0.1");
    EXPECT_EQ(launch.parameters[1], kv("HighScoreLevel", 3)) << "the stored value, not plus 1";
    EXPECT_EQ(launch.parameters[4], kv("FacebookAppIds", "111 222"));
    // Facebook completed its start on a later frame and was activated then.
    EXPECT_TRUE(m_Manager->IsFacebookAnalyticsInitialized());
}

TEST_F(Analytics, GameAnalyticsNamesStopAtTheFirstMissingPart)
{
    Make();
    // The text "None" is an ordinary part and stays in the name; only nullopt ends it. In the
    // third call the missing second part also drops the "C" behind it, leaving just "A".
    m_Manager->LogGameAnalyticsEvent("A", std::string("B"), std::string("None"), 1.5f);
    m_Manager->LogGameAnalyticsEvent("A", std::string("B"), std::nullopt, 0.0f);
    m_Manager->LogGameAnalyticsEvent("A", std::nullopt, std::string("C"), 0.0f);
    EXPECT_EQ(Take().gameAnalytics,
              (std::vector<std::string>{"NewDesignEvent A:B:None value=1.5", "NewDesignEvent A:B value=0.0",
                                        "NewDesignEvent A value=0.0"}));
}

// ---- frame-rate sampler --------------------------------------------------------------------

// Frames in which the game clock stood (time scale 0) are not counted: the samples are frames
// per second of game time.
TEST(FPSSampler, FramesWhileTheGameClockStandsAreSkipped)
{
    vx::World world;
    FPSManager* fps = world.CreateObject("FPS")->AddComponent<FPSManager>();
    (void)fps;
    for (int i = 0; i < 13; ++i) // 13 frames of 1/60 s: over 0.2 s, one sample of 60
        world.Frame(1.0f / 60.0f);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 60);
    EXPECT_EQ(FPSManager::FPSTicksLastUpdate, 0);
    // If these 100 frames were counted, the next sample would be far off: 105 frames over 0.25 s
    // would give 420 where 5 frames give 20.
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 100; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_EQ(FPSManager::FPSTicksLastUpdate, 0) << "the clock stood: no frames counted";
    world.time().timeScale = 1.0f;
    for (int i = 0; i < 5; ++i) // 5 frames of 1/20 s: 0.25 s, a sample of 20
        world.Frame(1.0f / 20.0f);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 20);
}

} // namespace
