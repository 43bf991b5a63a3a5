/*
 * Runs the voxloop executable as a child process with a remote configuration taken from a file or
 * fetched from a loopback server, then checks its exit status, its output and the values it left
 * behind. Tests that need files put them in a scratch folder and keep the run's data folder there
 * too. Where stored values matter, ReadStored opens prefs.db itself, after RunVoxloop has waited
 * for the child to end. The bad-input tests store good values first, so that a refused
 * configuration shows as values left as they were.
 */
#include "RunProcess.h"

#include "platform/prefs/PrefsStore.h"
#include "tests/platform/net/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>

using namespace VoxloopTest;
namespace fs = std::filesystem;

namespace
{

// Both values differ from the -1 that ReadStored gives for an absent key: false is read back as 0
// and the cool-down as 45, hence the Stored{0, 45} in the tests.
const char* const k_AdsOff = R"({"IsAdsEnabled": false, "InterstitialCoolDown": 45})";

void WriteFile(const std::string& i_Path, const std::string& i_Text)
{
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a child process is started on it.
    std::ofstream(i_Path, std::ios::binary) << i_Text;
}

struct Stored
{
    // -1 stands for "not in the store", which keeps a missing key apart from a stored false (0).
    int isAdsEnabled = -1;
    int interstitialCoolDown = -1;
    bool operator==(const Stored&) const = default;
};

Stored ReadStored(const std::string& i_DataDir)
{
    // A store of the test's own, opened on the file the child wrote; a failed Open is reported as
    // a test failure but does not stop the test.
    vx::PrefsStore store;
    EXPECT_TRUE(store.Open((fs::path(i_DataDir) / "prefs.db").string()));
    return {store.GetInt("IsAdsEnabled", -1), store.GetInt("InterstitialCoolDown", -1)};
}

std::size_t Lines(const std::string& i_Text)
{
    // Counts line ends, so a last line without one is not counted: "a\nb" gives 1.
    return static_cast<std::size_t>(std::count(i_Text.begin(), i_Text.end(), '\n'));
}

// A copy of the assets whose settings name i_Url as the remote configuration's address.
void AssetsFetchingFrom(const std::string& i_Dir, const std::string& i_Url)
{
    // The copy creates i_Dir itself but not its parents, so the scratch folder must exist already.
    fs::copy(VOXLOOP_ASSETS_DIR, i_Dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string path = (fs::path(i_Dir) / "config" / "GameSettings.json").string();
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(path));
    settings["RemoteSettings"]["RemoteConfigUrl"] = i_Url;
    // One second keeps a server that never answers from holding up the run for long.
    settings["RemoteSettings"]["FetchTimeoutSeconds"] = 1;
    std::ofstream(path) << settings.dump(2);
}

} // namespace

TEST(RemoteConfigCli, FileValuesReachTheStoreAndStayForLaterRuns)
{
    ScratchDir data("rc-file");
    const std::string file = data.Path() + "/remote.json";
    WriteFile(file, k_AdsOff);
    ProcessResult r =
        RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "2", "--remote-config", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadStored(data.Path()), (Stored{0, 45}));

    // The same data folder without --remote-config: the values can now only stay if the first run
    // saved them.
    r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadStored(data.Path()), (Stored{0, 45}));
}

TEST(RemoteConfigCli, BadFilesChangeNothingSayEachProblemOnceAndThePlayGoesOn)
{
    ScratchDir data("rc-bad");
    const std::string good = data.Path() + "/good.json";
    WriteFile(good, k_AdsOff);
    // Stores 0 and 45 first. A bad file that got through in part, such as one with IsAdsEnabled
    // true, would then show as a changed value.
    ASSERT_EQ(
        RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "1", "--remote-config", good})
            .exitCode,
        0);

    // ftruncate sets the length without writing the contents, which makes a file 50 times the
    // 1048576 byte limit cheap to create.
    const std::string big = data.Path() + "/big.json";
    {
        // 50 MB that is never read: the size alone refuses it.
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 50 * 1024 * 1024), 0);
        ::close(fd);
    }
    struct Case
    {
        const char* name;
        std::string text; // empty: the file already exists
        // One entry for each line expected on standard error, as a piece of its text.
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"truncated", R"({"IsAdsEnabled": true, "InterstitialCoolDown)", {"expected valid JSON"}},
        {"deep",
         "{\"IsAdsEnabled\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         {"levels of nesting"}},
        {"not-an-object", "[true, 0]", {"expected an object of key -> value"}},
        {"wrong-kinds",
         R"({"IsAdsEnabled": "yes", "InterstitialCoolDown": "soon"})",
         {"/InterstitialCoolDown: expected a whole number", "/IsAdsEnabled: expected true or false"}},
        {"big", "", {"expected at most 1048576 bytes"}},
    };
    for (const Case& c : cases)
    {
        // An empty text picks the big file made above, which must not be overwritten here.
        const std::string file = c.text.empty() ? big : data.Path() + "/" + c.name + ".json";
        if (!c.text.empty())
            WriteFile(file, c.text);
        ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--autoplay", "--levels", "1",
                                      "--report", "-", "--remote-config", file});
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(Lines(r.out), 1u) << c.name << ": the level is played";
        // Comparing the count as well as the texts catches a problem that is said twice or an
        // extra message: wrong-kinds must give exactly two lines, the others one.
        ASSERT_EQ(Lines(r.err), c.problems.size()) << c.name << ": " << r.err;
        for (const std::string& p : c.problems)
            EXPECT_NE(r.err.find(p), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(ReadStored(data.Path()), (Stored{0, 45})) << c.name;
    }
}

TEST(RemoteConfigCli, AMissingFileIsABadOption)
{
    ProcessResult r = RunVoxloop({"--headless", "--remote-config", "/nonexistent/remote.json"});
    // RunVoxloop gives -1 when the child cannot be started and 128 plus the signal number when it
    // is killed, so 2 can only be the program's own exit status.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("/nonexistent/remote.json"), std::string::npos) << r.err;
    EXPECT_LE(Lines(r.err), 1u) << r.err;
}

TEST(RemoteConfigCli, SameFileSameReport)
{
    ScratchDir data("rc-same");
    const std::string file = data.Path() + "/remote.json";
    WriteFile(file, R"({"IsAdsEnabled": false, "InterstitialCoolDown": 45, "MaxContinueAmount": 3})");
    std::string reports[2];
    for (std::string& report : reports)
    {
        // Both runs must start without stored values, or the second would begin with what the
        // first one saved. The configuration file lies beside this folder and survives.
        fs::remove_all(data.Path() + "/d");
        ProcessResult r =
            RunVoxloop({"--headless", "--data-dir", data.Path() + "/d", "--seed", "7", "--autoplay",
                        "--levels", "1", "--report", "-", "--remote-config", file});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        report = r.out;
    }
    // Two empty reports would also be equal, so the comparison below needs this check.
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);
}

TEST(RemoteConfigCli, AddressInTheSettingsIsFetchedWhileTheGamePlays)
{
    // The server has to exist before the assets are written, because its address goes into their
    // settings.
    vx::test::LoopbackServer server(vx::test::LoopbackServer::eMode::Answer, 200, k_AdsOff);
    ScratchDir data("rc-http");
    AssetsFetchingFrom(data.Path() + "/assets", server.Url());
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path() + "/d", "--assets",
                                  data.Path() + "/assets", "--autoplay", "--levels", "1", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out), 1u);
    // One run makes exactly one request; a retry or a second fetch would fail here.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(ReadStored(data.Path() + "/d"), (Stored{0, 45}));
}

TEST(RemoteConfigCli, FailedFetchesKeepTheStoredValuesAndThePlayGoesOn)
{
    using Mode = vx::test::LoopbackServer::eMode;
    struct Case
    {
        const char* name;
        Mode mode;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"never-answers", Mode::NeverAnswer, 200, ""},
        {"server-error", Mode::Answer, 500, "{}"},
        {"truncated", Mode::Answer, 200, R"({"IsAdsEnabled": tr)"},
        {"wrong-kinds", Mode::Answer, 200, R"({"IsAdsEnabled": 1, "InterstitialCoolDown": false})"},
    };
    // Each case has its own server and folders, so neither a request nor a stored value carries
    // over to the next.
    for (const Case& c : cases)
    {
        vx::test::LoopbackServer server(c.mode, c.status, c.body);
        ScratchDir data(std::string("rc-fail-") + c.name);
        AssetsFetchingFrom(data.Path() + "/assets", server.Url());
        const std::string dataDir = data.Path() + "/d";
        const std::string good = data.Path() + "/good.json";
        WriteFile(good, k_AdsOff);
        // Fills the store from a file, so the failing fetch in the next run has values it could
        // damage.
        ASSERT_EQ(RunVoxloop({"--headless", "--data-dir", dataDir, "--assets", data.Path() + "/assets",
                              "--max-seconds", "1", "--remote-config", good})
                      .exitCode,
                  0);
        ProcessResult r =
            RunVoxloop({"--headless", "--data-dir", dataDir, "--assets", data.Path() + "/assets",
                        "--autoplay", "--levels", "1", "--report", "-"});
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(Lines(r.out), 1u) << c.name << ": the level is played while the fetch fails or hangs";
        // A hanging fetch may end with the run before it times out, and then says nothing.
        EXPECT_LE(Lines(r.err), 2u) << c.name << ": " << r.err;
        // An answered request that fails must name the server's address in its message; the
        // hanging one is exempt because it may end without a message.
        if (c.mode == Mode::Answer)
        {
            EXPECT_NE(r.err.find("127.0.0.1"), std::string::npos) << c.name << ": " << r.err;
        }
        EXPECT_EQ(ReadStored(dataDir), (Stored{0, 45})) << c.name;
    }
}
