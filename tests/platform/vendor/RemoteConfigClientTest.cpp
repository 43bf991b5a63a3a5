/*
 * Checks which remote values reach the preferences store, and that whatever is refused is named in
 * a problem line. The parser cases pass text and the list k_Known straight to ParseRemoteConfig
 * and look at its writes and problems. The client cases run Configure, Fetch and Poll in that
 * order and read the store afterwards. A file is read and stored within Fetch, while an address is
 * fetched on another thread and stored by a later Poll. In both cases the completion waits for
 * Poll, and a source that fails leaves the stored values as they were.
 */
#include "platform/vendor/remoteconfig/RemoteConfigClient.h"

#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace
{

using vx::eRemoteValueKind;

// One key of each kind, so a case can give every kind a right or a wrong value. The parser cases
// and the clients' SetDefaults share this list, so a key added here stops being an unknown key in
// all of them.
const std::vector<vx::RemoteValueSpec> k_Known = {
    {"IsAdsEnabled", eRemoteValueKind::Bool},
    {"InterstitialCoolDown", eRemoteValueKind::Int},
    {"Ratio", eRemoteValueKind::Float},
    {"ConfigVersion", eRemoteValueKind::String},
};

// Builds valid JSON whose only oddity is its depth: Nested(2) gives {"IsAdsEnabled": [[]]}. An
// array is also the wrong kind for this key, but that alone would leave the document ok, so a
// refusal as a whole has to come from the nesting.
std::string Nested(int i_Levels)
{
    return "{\"IsAdsEnabled\": " + std::string(static_cast<std::size_t>(i_Levels), '[') +
           std::string(static_cast<std::size_t>(i_Levels), ']') + "}";
}

// ---- the document ---------------------------------------------------------------------------

struct DocCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string text;
    // False means the document is refused as a whole. True still allows problems, since single
    // keys can be left out while the others are written.
    bool ok;
    std::vector<std::string> written;  // keys, in key order (the parser sorts them)
    std::vector<std::string> problems; // a part of each line, in key order
};

class RemoteConfigDocuments : public ::testing::TestWithParam<DocCase>
{
};

// Compares the written keys exactly but the problem lines only by a part, so the wording around
// that part may change without breaking a case.
TEST_P(RemoteConfigDocuments, WriteKnownValuesAndNameEveryProblem)
{
    const DocCase& c = GetParam();
    const vx::RemoteConfigDocument doc = vx::ParseRemoteConfig(c.text, "cfg.json", k_Known, 8);
    EXPECT_EQ(doc.ok, c.ok);
    std::vector<std::string> written;
    for (const auto& w : doc.writes)
        written.push_back(w.key);
    EXPECT_EQ(written, c.written);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(doc.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i)
    {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(doc.problems[i].rfind("cfg.json: ", 0), 0u) << doc.problems[i];
        EXPECT_NE(doc.problems[i].find(c.problems[i]), std::string::npos) << doc.problems[i];
        // Every case must keep to the length bound and to a single line, also when the offending
        // value is long or deeply nested.
        EXPECT_LE(doc.problems[i].size(), 300u);
        EXPECT_EQ(doc.problems[i].find('\n'), std::string::npos);
    }
}

// Among the edges: 3000000000 is past 2147483647, the largest 32-bit int, so it is refused for an
// Int key; 1 does not pass for true, yet a whole 1 is fine for a Float key. A key given twice
// fails the whole document instead of letting one of the two values win.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteConfigDocuments,
    ::testing::Values(
        DocCase{
            "EveryKind",
            R"({"IsAdsEnabled": false, "InterstitialCoolDown": 45, "Ratio": 0.5, "ConfigVersion": "0.2"})",
            true,
            {"ConfigVersion", "InterstitialCoolDown", "IsAdsEnabled", "Ratio"},
            {}},
        DocCase{"UnknownKeyIsLeftOut",
                R"({"Bogus": 1, "IsAdsEnabled": true})",
                true,
                {"IsAdsEnabled"},
                {"/Bogus: unknown key"}},
        DocCase{"WrongKindsAreLeftOutOneByOne",
                R"({"IsAdsEnabled": "no", "InterstitialCoolDown": 2.5, "Ratio": "x", "ConfigVersion": 5})",
                true,
                {},
                {"/ConfigVersion: expected a string, found 5", "/InterstitialCoolDown: expected a whole",
                 "/IsAdsEnabled: expected true or false, found \"no\"", "/Ratio: expected a number"}},
        DocCase{"NumbersAreNoSwitchesAndIntsHaveARange",
                R"({"IsAdsEnabled": 1, "InterstitialCoolDown": 3000000000, "Ratio": null})",
                true,
                {},
                {"/InterstitialCoolDown", "/IsAdsEnabled", "/Ratio: expected a number, found null"}},
        DocCase{"NestedValueIsNamedShortly",
                R"({"IsAdsEnabled": {"a": [1, 2, 3]}, "Ratio": 1})",
                true,
                {"Ratio"},
                {"/IsAdsEnabled: expected true or false, found an object"}},
        DocCase{"Truncated", R"({"IsAdsEnabled": false, "Interstit)", false, {}, {"expected valid JSON"}},
        DocCase{"Empty", "", false, {}, {"expected valid JSON"}},
        DocCase{
            "NotAnObject", "[true, 45]", false, {}, {"expected an object of key -> value, found an array"}},
        DocCase{
            "DuplicateKey", R"({"IsAdsEnabled": false, "IsAdsEnabled": true})", false, {}, {"IsAdsEnabled"}},
        DocCase{"HundredThousandLevelsDeep", Nested(100000), false, {}, {"levels of nesting"}}),
    [](const ::testing::TestParamInfo<DocCase>& i_Info) { return std::string(i_Info.param.name); });

// The list of problems is capped: 32 lines name a key and one more counts the rest, 5000 - 32 =
// 4968, which makes 33 lines. The cap concerns the report only, as the one good key is still
// written.
TEST(RemoteConfigDocument, ThousandsOfWrongKeysSayTheFirstOnesAndHowManyMore)
{
    std::string text = "{";
    // Counting from 100000 gives every key six digits, so text order equals number order and
    // K100000 is sure to be the first one reported.
    for (int i = 0; i < 5000; ++i)
        text += "\"K" + std::to_string(100000 + i) + "\": 1, ";
    text += "\"IsAdsEnabled\": false}";
    const vx::RemoteConfigDocument doc = vx::ParseRemoteConfig(text, "cfg.json", k_Known, 8);
    EXPECT_TRUE(doc.ok);
    ASSERT_EQ(doc.writes.size(), 1u);
    ASSERT_EQ(doc.problems.size(), 33u);
    EXPECT_NE(doc.problems[0].find("/K100000: unknown key"), std::string::npos) << doc.problems[0];
    EXPECT_EQ(doc.problems.back(), "cfg.json: 4968 more keys left out");
}

// ---- the client -----------------------------------------------------------------------------

class RemoteConfigClientTest : public ::testing::Test
{
protected:
    // Returns the client that belongs to m_World, set up and ready for Fetch. Tests that need
    // stored values call SeedStore after this, so the seed is the last thing written before the
    // fetch.
    vx::RemoteConfigClient& Client(const vx::RemoteConfigSettings& i_Settings)
    {
        vx::RemoteConfigClient& c = vx::RemoteConfigClient::Of(m_World);
        c.Configure(i_Settings);
        c.SetDefaults(k_Known);
        return c;
    }
    // Polls until the completion came; a missing one fails after a generous bound.
    std::optional<bool> PollUntilDone(vx::RemoteConfigClient& io_Client)
    {
        // The steady clock is not moved by changes to the system time, so the bound holds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Outcome && std::chrono::steady_clock::now() < giveUp)
        {
            io_Client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Still empty after a timeout, which equals neither true nor false, so the caller's
        // comparison fails instead of the test hanging.
        return m_Outcome;
    }
    vx::RemoteConfigClient::Completion Record()
    {
        return [this](bool i_Updated)
        {
            m_Outcome = i_Updated;
        };
    }
    // Looked up again at each call and not kept, because some tests create further worlds of their
    // own.
    vx::PrefsStore& Store() { return vx::PrefsService::Current(); }
    // The seeds differ from what the documents carry (1 against false, 7 against 30 or a cut-off
    // 4), so a value written by mistake shows up.
    void SeedStore()
    {
        Store().SetInt("IsAdsEnabled", 1);
        Store().SetInt("InterstitialCoolDown", 7);
    }
    // The fallback -1 is no seed value, so a key that was removed fails here just like one that
    // was overwritten.
    void ExpectSeedKept()
    {
        EXPECT_EQ(Store().GetInt("IsAdsEnabled", -1), 1);
        EXPECT_EQ(Store().GetInt("InterstitialCoolDown", -1), 7);
    }

    vx::World m_World;
    vx::test::TempDir m_Dir;
    // Empty until a completion runs, which keeps "not called yet" apart from "called with false".
    std::optional<bool> m_Outcome;
};

TEST_F(RemoteConfigClientTest, FileIsInTheStoreAtFetchAndCompletesAtTheNextPoll)
{
    const std::string path = m_Dir.File("cfg.json");
    vx::test::TempDir::WriteAll(path, R"({"IsAdsEnabled": false, "Ratio": 0.25, "ConfigVersion": "0.3"})");
    vx::RemoteConfigSettings settings;
    settings.file = path;
    vx::RemoteConfigClient& client = Client(settings);
    client.Fetch(Record());
    // A Bool is kept in the store as an int: false reads back as 0, while -1 would mean that
    // nothing was written.
    EXPECT_EQ(Store().GetInt("IsAdsEnabled", -1), 0);
    EXPECT_FLOAT_EQ(Store().GetFloat("Ratio", -1.0f), 0.25f);
    EXPECT_EQ(Store().GetString("ConfigVersion"), "0.3");
    EXPECT_FALSE(m_Outcome.has_value());
    client.Poll();
    EXPECT_EQ(m_Outcome, std::optional<bool>(true));
    EXPECT_TRUE(client.Problems().empty());
}

// Covers a file that is too large, cut off, absent, or really a folder. Each must complete with
// false, leave the seed alone and give exactly one problem line.
TEST_F(RemoteConfigClientTest, FileThatCannotBeReadWholeKeepsTheStoredValues)
{
    const std::string big = m_Dir.File("big.json");
    {
        // 50 MB of nothing: a sparse file, refused by its size before a byte is read.
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // 50 * 1024 * 1024 is the 52428800 that the expected message names.
        ASSERT_EQ(::ftruncate(fd, 50 * 1024 * 1024), 0);
        ::close(fd);
    }
    const std::string truncated = m_Dir.File("truncated.json");
    // The text ends inside the second value, after a complete first one. Neither may be stored, so
    // the valid start of a broken document does not count.
    vx::test::TempDir::WriteAll(truncated, R"({"IsAdsEnabled": false, "InterstitialCoolDown": 4)");
    struct Case
    {
        std::string file;
        const char* problem;
    };
    for (const Case& c :
         {Case{big, "expected at most 1048576 bytes, found 52428800"}, Case{truncated, "expected valid JSON"},
          Case{m_Dir.File("absent.json"), "No such file"}, Case{m_Dir.Path(), "expected a regular file"}})
    {
        // A new world for each case brings a client without the settings and problems of the case
        // before.
        vx::World world;
        vx::RemoteConfigClient& client = vx::RemoteConfigClient::Of(world);
        vx::RemoteConfigSettings settings;
        settings.file = c.file;
        client.Configure(settings);
        client.SetDefaults(k_Known);
        SeedStore();
        std::optional<bool> outcome;
        client.Fetch([&](bool i_Updated) { outcome = i_Updated; });
        // One Poll is enough, since a file source has been dealt with by the time Fetch returns.
        client.Poll();
        EXPECT_EQ(outcome, std::optional<bool>(false)) << c.file;
        ExpectSeedKept();
        ASSERT_EQ(client.Problems().size(), 1u) << c.file;
        EXPECT_NE(client.Problems()[0].find(c.problem), std::string::npos) << client.Problems()[0];
        EXPECT_NE(client.Problems()[0].find("keeping the stored values"), std::string::npos);
    }
}

// Having no source is not an error: the completion still comes, with false, but no problem is
// reported.
TEST_F(RemoteConfigClientTest, NothingIsFetchedWithoutASource)
{
    vx::RemoteConfigClient& client = Client({});
    SeedStore();
    client.Fetch(Record());
    client.Poll();
    EXPECT_EQ(m_Outcome, std::optional<bool>(false));
    EXPECT_TRUE(client.Problems().empty());
    ExpectSeedKept();
}

TEST_F(RemoteConfigClientTest, AddressIsFetchedOffTheFrameThreadAndWrittenAtPoll)
{
    vx::test::LoopbackServer server(vx::test::LoopbackServer::eMode::Answer, 200,
                                    R"({"IsAdsEnabled": false, "InterstitialCoolDown": 30, "Other": 2})");
    vx::RemoteConfigSettings settings;
    settings.url = server.Url();
    vx::RemoteConfigClient& client = Client(settings);
    SeedStore();
    client.Fetch(Record());
    // Nothing lands before the frame thread asks for it.
    ExpectSeedKept();
    EXPECT_EQ(PollUntilDone(client), std::optional<bool>(true));
    EXPECT_EQ(Store().GetInt("IsAdsEnabled", -1), 0);
    EXPECT_EQ(Store().GetInt("InterstitialCoolDown", -1), 30);
    // An unknown key is reported but never stored, and it does not turn the outcome into a
    // failure.
    EXPECT_FALSE(Store().HasKey("Other"));
    ASSERT_EQ(client.Problems().size(), 1u);
    EXPECT_NE(client.Problems()[0].find("/Other: unknown key"), std::string::npos);
}

TEST_F(RemoteConfigClientTest, FailedFetchKeepsTheStoredValuesAndHidesCredentials)
{
    using Mode = vx::test::LoopbackServer::eMode;
    struct Case
    {
        Mode mode;
        int status;
        std::string body;
        const char* problem;
    };
    // Each body gets just as far as its case needs. Nested(100000) is about 200 000 bytes, under
    // the limit of 300000, so it reaches the parser; the 400000 spaces go over that limit and are
    // stopped for their size.
    for (const Case& c : {Case{Mode::NeverAnswer, 200, "", "no whole answer within 200 ms"},
                          Case{Mode::Answer, 503, "{}", "HTTP status 503"},
                          Case{Mode::Answer, 200, Nested(100000), "levels of nesting"},
                          Case{Mode::Answer, 200, std::string(400000, ' '), "larger than the limit"}})
    {
        vx::test::LoopbackServer server(c.mode, c.status, c.body);
        vx::World world;
        vx::RemoteConfigClient& client = vx::RemoteConfigClient::Of(world);
        vx::RemoteConfigSettings settings;
        // A user part and a query may carry secrets; neither may reach the log.
        std::string url = server.Url("/cfg.json?token=SECRET");
        url.insert(std::string("http://").size(), "user:PASSWORD@");
        settings.url = url;
        settings.http.timeoutMs = 200;
        settings.http.maxBytes = 300000;
        client.Configure(settings);
        client.SetDefaults(k_Known);
        SeedStore();
        // Without this, PollUntilDone would return the outcome of the previous case at once,
        // without polling.
        m_Outcome.reset();
        client.Fetch(Record());
        EXPECT_EQ(PollUntilDone(client), std::optional<bool>(false)) << c.problem;
        ExpectSeedKept();
        ASSERT_EQ(client.Problems().size(), 1u) << c.problem;
        const std::string& line = client.Problems()[0];
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        // The host must stay in the line, so hiding the secrets cannot be done by leaving out the
        // whole address.
        EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("PASSWORD"), std::string::npos) << line;
    }
}

TEST_F(RemoteConfigClientTest, ASecondFetchUnderWayGetsTheSameOutcome)
{
    vx::test::LoopbackServer server(vx::test::LoopbackServer::eMode::Answer, 200,
                                    R"({"IsAdsEnabled": false})");
    vx::RemoteConfigSettings settings;
    settings.url = server.Url();
    vx::RemoteConfigClient& client = Client(settings);
    int calls = 0;
    // The sum tells the ways to go wrong apart: 1 is a single call with true, 2 is two of them,
    // and 100 or more means a call with false.
    client.Fetch([&](bool i_Updated) { calls += i_Updated ? 1 : 100; });
    client.Fetch(Record());
    EXPECT_EQ(PollUntilDone(client), std::optional<bool>(true));
    // PollUntilDone stops as soon as the second completion has run, so the first must have run by
    // then too.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.Requests(), 1);
}

TEST(RemoteConfigClientTeardown, AWorldEndsWithoutWaitingForAFetchThatHangs)
{
    // Lives outside the inner block, so the server is still holding the request while the world
    // ends and cannot be what releases it.
    vx::test::LoopbackServer server(vx::test::LoopbackServer::eMode::NeverAnswer);
    {
        vx::World world;
        vx::RemoteConfigClient& client = vx::RemoteConfigClient::Of(world);
        vx::RemoteConfigSettings settings;
        settings.url = server.Url();
        // A minute, so that the timeout is not what ends the transfer.
        settings.http.timeoutMs = 60000;
        client.Configure(settings);
        bool called = false;
        client.Fetch([&](bool) { called = true; });
        // Waits until the request has arrived, so the world ends in the middle of a transfer and
        // not before it began.
        while (server.Requests() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(client.IsFetching());
        EXPECT_FALSE(called);
    } // the world's end cancels the transfer and joins its thread
    SUCCEED();
}

} // namespace
