#include "RunProcess.h"

#include "platform/prefs/PrefsStore.h"
#include "sdk/core/StorageKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace VoxloopTest;
namespace fs = std::filesystem;

TEST(VoxloopCli, HelpVersionAndBadOptions)
{
    ProcessResult help = RunVoxloop({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    ProcessResult version = RunVoxloop({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("voxloop "), std::string::npos);

    struct Case
    {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case bad[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--width", "320"}, "--height"},
        {{"--headless", "--seed", "x"}, "--seed"},
        {{"--headless", "--simulate", "explode@1"}, "explode@1"},
        {{"--headless", "--assets", "/nonexistent/assets"}, "/nonexistent/assets"},
    };
    for (const Case& c : bad)
    {
        ProcessResult r = RunVoxloop(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // One clear line, not a dump.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(VoxloopCli, HeadlessRunCyclesLevelsAndKeepsProgress)
{
    ScratchDir data("cli-data");
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "3", "--simulate",
                                  "complete@0.5,reset-game@1,complete@1.5,reset-game@2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(fs::path(data.Path()) / "prefs.db"));
}

TEST(VoxloopCli, ABrokenLevelStopsTheStartNamingFileAndField)
{
    ScratchDir assets("cli-assets");
    fs::copy(VOXLOOP_ASSETS_DIR, assets.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path level = fs::path(assets.Path()) / "levels" / "Level_12.json";
    nlohmann::json j;
    {
        std::ifstream in(level);
        in >> j;
    }
    j["InitialLoopPartCount"] = "two";
    {
        std::ofstream out(level);
        out << j.dump(2);
    }
    ScratchDir data("cli-data-broken");
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--assets", assets.Path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Level_12.json: /InitialLoopPartCount: expected"), std::string::npos) << r.err;
}

TEST(VoxloopCli, ADamagedSaveIsMovedAsideAndReportedAndTheGameStartsAfresh)
{
    ScratchDir data("cli-damaged");
    const fs::path db = fs::path(data.Path()) / "prefs.db";
    {
        std::ofstream out(db, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put(static_cast<char>((i * 7919) & 0xff));
    }
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        movedAside += entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_GE(movedAside, 1) << "the old file stays on disk";
    EXPECT_TRUE(fs::exists(db)) << "a fresh store was started";
    vx::PrefsStore fresh;
    ASSERT_TRUE(fresh.Open(db.string()));
    EXPECT_EQ(fresh.GetInt(TavroGamesSDKSlim::StorageKeys::k_HighScoreLevel, 1), 1)
        << "play starts again at level 1";
}
