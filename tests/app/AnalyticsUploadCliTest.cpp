// The game sends its analytics lines only to a collector its settings name, and says at start-up
// which setting is wrong.
#include "RunProcess.h"

#include "tests/platform/vendor/analytics/Collector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace VoxloopTest;

// A copy of the assets with i_Key of the Analytics settings set to i_Value.
void AssetsWith(const std::string& i_Dir, const std::string& i_Key, const nlohmann::json& i_Value)
{
    // Works on a full copy, so the shared assets stay as they are for other tests.
    fs::copy(VOXLOOP_ASSETS_DIR, i_Dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string path = (fs::path(i_Dir) / "config" / "GameSettings.json").string();
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(path));
    // Replaces the key's value, or adds the key if the settings lack it.
    settings["Analytics"][i_Key] = i_Value;
    std::ofstream(path) << settings.dump(2);
}

// Lines an earlier run left behind.
void SeedLines(const std::string& i_DataDir)
{
    // Made by hand because the game has not run yet and opening a file for writing does not create
    // its directory.
    fs::create_directories(i_DataDir + "/analytics");
    std::ofstream out(i_DataDir + "/analytics/gameanalytics.jsonl");
    for (int i = 0; i < 3; ++i)
        out << "{\"client\":\"gameanalytics\",\"seeded\":" << i << "}\n";
}

int SeededLinesIn(const std::vector<std::string>& i_Bodies)
{
    int n = 0;
    for (const std::string& body : i_Bodies)
    {
        const nlohmann::json doc = nlohmann::json::parse(body);
        // Batches may mix in lines the game wrote itself, so only those with the "seeded" mark
        // count. A body with two seeded lines and five others adds 2.
        for (const auto& line : doc.at("lines"))
            n += line.contains("seeded") ? 1 : 0;
    }
    return n;
}

TEST(AnalyticsUploadCli, LinesGoToTheCollectorInTheSettingsAndNowhereWithout)
{
    vx::test::Collector collector;
    ScratchDir data("upload");
    const std::string dataDir = data.Path() + "/d";

    SeedLines(dataDir);
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", dataDir, "--max-seconds", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Without a collector in the settings not even the outbox directory appears, so nothing was
    // prepared for sending.
    EXPECT_FALSE(fs::exists(dataDir + "/analytics/outbox"));

    AssetsWith(data.Path() + "/assets", "CollectorUrl", collector.Url());
    // A short run may end before its first batch is answered; the next run sends it then.
    for (int run = 0; run < 3 && SeededLinesIn(collector.Accepted()) < 3; ++run)
    {
        // Each run uses the same data directory, so lines still waiting from the run before are
        // carried over. The loop ends early once all three seeded lines have arrived.
        r = RunVoxloop({"--headless", "--data-dir", dataDir, "--assets", data.Path() + "/assets",
                        "--max-seconds", "60"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    // Fewer than 3 would mean a lost line, more than 3 a line accepted twice.
    EXPECT_EQ(SeededLinesIn(collector.Accepted()), 3);
    // Nothing waits in the outbox but its state.
    for (const auto& e : fs::directory_iterator(dataDir + "/analytics/outbox"))
        EXPECT_EQ(e.path().filename(), "state");
}

TEST(AnalyticsUploadCli, AWrongSettingStopsTheStartNamingIt)
{
    struct Case
    {
        const char* key;
        nlohmann::json value;
        const char* expected;
    };
    // Each value lies just outside what its message allows: a scheme other than the two web ones,
    // 0 lines below the minimum of 1, 1024 bytes below 65536, and a timeout of 0 where the value
    // must be above 0.
    for (const Case& c : {Case{"CollectorUrl", "ftp://127.0.0.1/collect", "http:// or https://"},
                          Case{"UploadBatchLines", 0, "from 1 to 10000"},
                          Case{"UploadMaxOutboxBytes", 1024, "from 65536 to 1073741824"},
                          Case{"UploadTimeoutSeconds", 0, "above 0 up to 60"}})
    {
        // The key in the name gives each case its own directory, so one bad setting can't show up
        // in the next case.
        ScratchDir data(std::string("upload-bad-") + c.key);
        AssetsWith(data.Path() + "/assets", c.key, c.value);
        const ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path() + "/d", "--assets",
                                            data.Path() + "/assets", "--max-seconds", "1"});
        // Any failing exit code will do here; the message is what the test pins down.
        EXPECT_NE(r.exitCode, 0) << c.key;
        EXPECT_NE(r.err.find("GameSettings"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.key), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

} // namespace
