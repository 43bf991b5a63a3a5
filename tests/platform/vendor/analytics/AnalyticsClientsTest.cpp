// The stand-in analytics clients: what each writes, and the client rules the game can see
// (nothing before start, custom-dimension lists, the error allowance, the listener's thread,
// the deferred Facebook start, no developer key in the files).
#include "platform/vendor/analytics/AnalyticsClients.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace vx;

// Opens the whole set of clients in a folder of its own for each test and replaces both clocks, so
// the times in the written lines are known in advance.
class AnalyticsClientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        m_Dir = fs::temp_directory_path() / ("analytics-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        std::string error;
        ASSERT_TRUE(m_Clients.Open(m_Dir.string(), error)) << error;
        // 2026-12-24T23:14:05.123Z
        m_Clients.SetClocks([this] { return m_GameTime; }, [] { return std::int64_t(1798154045123); });
    }
    void TearDown() override
    {
        // The listener thread has to be finished before the folder is removed and the clients go
        // away.
        m_Clients.appsFlyer.JoinListenerThread();
        fs::remove_all(m_Dir);
    }

    // Flushes the whole set first, since lines may still be buffered, then parses each line on its
    // own. A line that is not complete JSON throws and fails the test.
    std::vector<nlohmann::json> Lines(const char* i_File)
    {
        std::string error;
        EXPECT_TRUE(m_Clients.FlushAll(error)) << error;
        std::ifstream in(m_Dir / "analytics" / i_File);
        std::vector<nlohmann::json> out;
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    fs::path m_Dir;
    AnalyticsClients m_Clients;
    // The clock lambda reads this member at each call, so a test can move the time by assigning to
    // it. 12.5 is exact in binary, which allows comparing it with ==.
    double m_GameTime = 12.5;
};

// Two calls are dropped, the event before Initialize and the dimension outside the list. That
// leaves four lines: Initialize, design, progression and the accepted dimension. Setting the list
// of dimensions adds neither a line nor a drop.
TEST_F(AnalyticsClientsTest, GameAnalyticsWritesTypedLinesOnlyOnceInitialised)
{
    GameAnalyticsClient& ga = m_Clients.gameAnalytics;
    ga.NewDesignEvent("too:early");
    ga.SetAvailableCustomDimensions(1, {"ConfigVersion_0.1", "ConfigVersion_0.2"});
    ga.Initialize();
    ga.NewDesignEvent("ad_show:interstitial:None", 0.0f);
    ga.NewProgressionEvent(GameAnalyticsClient::eProgressionStatus::Complete, "03");
    ga.SetCustomDimension01("ConfigVersion_9"); // not in the list
    ga.SetCustomDimension01("ConfigVersion_0.2");
    EXPECT_EQ(ga.Dropped(), 2);

    const std::vector<nlohmann::json> lines = Lines("gameanalytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["call"], "Initialize");
    const nlohmann::json& design = lines[1];
    EXPECT_EQ(design["client"], "GameAnalytics");
    EXPECT_EQ(design["call"], "NewDesignEvent");
    EXPECT_EQ(design["name"], "ad_show:interstitial:None");
    EXPECT_EQ(design["game_time"], 12.5);
    EXPECT_EQ(design["utc"], "2026-12-24T23:14:05.123Z");
    // The value 0.0f that was passed must appear as a parameter and not be taken for a missing
    // one. Each parameter is a [name, value] pair, so [0][1] is the value.
    ASSERT_EQ(design["params"].size(), 1u);
    EXPECT_TRUE(design["params"][0][1].is_number_float()) << "a float value stays a float, even 0";
    EXPECT_EQ(lines[2]["params"][0], nlohmann::json::array({"status", "Complete"}));
    EXPECT_EQ(lines[3]["name"], "ConfigVersion_0.2");
    EXPECT_EQ(ga.CustomDimension01(), "ConfigVersion_0.2");
}

// With an allowance of 2, four errors give two lines and two drops. Raising it by 5 lets the next
// error through, so the file ends with the Initialize line and three errors.
TEST_F(AnalyticsClientsTest, ErrorsPastTheAllowanceAreDropped)
{
    GameAnalyticsClient& ga = m_Clients.gameAnalytics;
    ga.Initialize();
    ga.SetMaxErrorCount(2);
    for (int i = 0; i < 4; ++i)
        ga.NewErrorEvent(GameAnalyticsClient::eErrorSeverity::Error, "Spawn Error: " + std::to_string(i),
                         "at frame");
    EXPECT_EQ(ga.Dropped(), 2);
    ga.SetMaxErrorCount(ga.MaxErrorCount() + 5);
    ga.NewErrorEvent(GameAnalyticsClient::eErrorSeverity::Critical, "more", "");
    EXPECT_EQ(Lines("gameanalytics.jsonl").size(), 1u + 3u);
}

// Keeps each callback as text that starts with its kind, so a test can tell them apart by prefix.
// The calls come from the client's thread while the test runs on another, hence the mutex.
class RecordingListener final : public IAppsFlyerConversionListener
{
public:
    void onConversionDataSuccess(const std::string& i_Conversion) override { Add("success " + i_Conversion); }
    void onConversionDataFail(const std::string& i_Error) override { Add("fail " + i_Error); }
    void onAppOpenAttribution(const std::string& i_Attribution) override { Add("open " + i_Attribution); }
    void onAppOpenAttributionFailure(const std::string& i_Error) override { Add("open fail " + i_Error); }
    // Returns a copy made under the lock, so the caller can go through it while further calls
    // arrive.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }
    // Thread of the latest call. It is written under the lock but read without it, so read it only
    // after JoinListenerThread.
    std::thread::id thread;

private:
    void Add(std::string i_Call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(std::move(i_Call));
        thread = std::this_thread::get_id();
    }
    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
};

// Runs the same calls with and without a key. In both cases exactly one answer must come, from a
// thread other than the test's.
TEST_F(AnalyticsClientsTest, AppsFlyerAnswersFromItsOwnThreadAndNeverWritesTheKey)
{
    struct Case
    {
        const char* key;
        bool started;
        const char* answer;
    };
    for (const Case& c : {Case{"s3cr3t-key", true, "success"}, Case{"", false, "fail"}})
    {
        // A client of its own for each case, so the start and the drop count of one do not carry
        // over to the next.
        AppsFlyerClient client;
        std::string error;
        ASSERT_TRUE(client.Open((m_Dir / c.key).string(), error)) << error;
        RecordingListener listener;
        client.SetIsDebug(false);
        client.SendEvent("too_early", {});
        client.InitSDK(c.key, "com.voxloop.game", &listener);
        client.StartSDK();
        client.SendEvent("ad_show", {{"Network", "ironSource"}, {"Placement", "None"}});
        // Must come before the listener is read and before it goes out of scope, because the
        // client holds a pointer to it.
        client.JoinListenerThread();
        EXPECT_EQ(client.IsStarted(), c.started);
        // The event sent before InitSDK is dropped in both cases; ad_show is dropped as well when
        // the client did not start, which makes 2.
        EXPECT_EQ(client.Dropped(), c.started ? 1 : 2);
        const std::vector<std::string> calls = listener.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind(c.answer, 0), 0u) << calls[0];
        EXPECT_NE(listener.thread, std::this_thread::get_id());

        ASSERT_TRUE(client.Flush(error)) << error;
        std::ifstream in(fs::path(client.Log().Path()));
        // Searches the raw text and not parsed fields, so the key would be found anywhere in the
        // file.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty key would match at position 0 of any text, so the search makes sense only when
        // there is a key.
        if (*c.key)
        {
            EXPECT_EQ(text.find(c.key), std::string::npos) << "the developer key is a secret";
        }
        EXPECT_EQ(text.find("\"ad_show\"") != std::string::npos, c.started);
    }
}

// Facebook must hold back its completion until DeliverCallbacks, and AppMetrica must write its
// buffer without waiting for FlushAll.
TEST_F(AnalyticsClientsTest, FacebookStartsOnALaterFrameAndAppMetricaSendsItsBufferAtOnce)
{
    FacebookClient& fb = m_Clients.facebook;
    int completions = 0;
    fb.Init([&] { ++completions; });
    fb.ActivateApp(); // not initialised yet: dropped
    EXPECT_FALSE(fb.IsInitialized());
    fb.DeliverCallbacks();
    // The second delivery shows that the completion runs once and is not repeated on later frames.
    fb.DeliverCallbacks();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fb.IsInitialized());
    fb.ActivateApp();
    EXPECT_EQ(fb.Dropped(), 1);

    AppMetricaClient& am = m_Clients.appMetrica;
    am.ReportEvent("level_finish", {AnalyticsParam::Long("level", 3), AnalyticsParam::String("result", "win"),
                                    AnalyticsParam::Long("fps", 60)});
    am.SendEventsBuffer();
    // On disk before any flush of the set.
    std::ifstream in(m_Dir / "analytics" / "appmetrica.jsonl");
    std::string first;
    // Has to read the file before Lines is called below, since Lines flushes every client and
    // would hide a buffer that was not sent.
    ASSERT_TRUE(std::getline(in, first));
    const nlohmann::json line = nlohmann::json::parse(first);
    EXPECT_EQ(line["name"], "level_finish");
    EXPECT_EQ(line["params"][0], nlohmann::json::array({"level", 3}));
    EXPECT_TRUE(line["params"][0][1].is_number_integer());
    EXPECT_EQ(Lines("facebook.jsonl").size(), 2u); // Init and the second ActivateApp
}

} // namespace
