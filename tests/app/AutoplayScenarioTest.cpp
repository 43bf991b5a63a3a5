/*
 * Lets the built-in player play whole levels in a separate process and judges the run by its
 * report, one JSON object per level. Autoplay starts each run with the report on standard output,
 * and Lines splits that into objects. The data directory decides where a run begins: reusing it
 * continues the stored progress, a new one starts afresh.
 */
#include "RunProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace VoxloopTest;

namespace
{
std::vector<nlohmann::json> Lines(const std::string& i_Text)
{
    std::vector<nlohmann::json> out;
    std::istringstream in(i_Text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.push_back(nlohmann::json::parse(line));
    return out;
}

// Reads the expected number from the config the level was played with, so the test keeps up when
// that config is edited.
std::size_t RevealCount(const std::string& i_Config)
{
    std::ifstream in(std::string(VOXLOOP_ASSETS_DIR) + "/" + i_Config + ".json");
    nlohmann::json j;
    in >> j;
    return j.at("RevealTypes").size();
}

ProcessResult Autoplay(const std::string& i_DataDir, int i_Levels, int i_Seed)
{
    return RunVoxloop({"--headless", "--autoplay", "--levels", std::to_string(i_Levels), "--seed",
                       std::to_string(i_Seed), "--data-dir", i_DataDir, "--report", "-", "--max-seconds",
                       "1200"});
}
} // namespace

TEST(AutoplayScenario, PlaysLevelOneToTheEndAndTheNextRunResumesAtLevelTwo)
{
    ScratchDir data("autoplay");
    ProcessResult first = Autoplay(data.Path(), 1, 5);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::vector<nlohmann::json> report = Lines(first.out);
    ASSERT_EQ(report.size(), 1u) << first.out;
    const nlohmann::json& level = report[0];
    // The keys tools read, with the per-kind counts of each record present even when zero.
    for (const char* key : {"level", "config", "game_seconds", "coins", "coins_earned", "coins_spent",
                            "voxels_dropped", "reveals_completed", "upgrades", "powerups", "ads"})
        EXPECT_TRUE(level.contains(key)) << key;
    // Whole objects are compared, so a missing kind fails, and so does a new kind that this test
    // does not know.
    EXPECT_EQ(level.at("powerups"), nlohmann::json::parse(R"({"fire_rate": 0, "slow_down": 0})"));
    EXPECT_EQ(level.at("ads"), nlohmann::json::parse(R"({"rewarded": 0, "interstitial": 0, "banner": 0})"));
    EXPECT_EQ(level.at("level"), 1);
    EXPECT_GT(level.at("coins_earned").get<int>(), 0);
    EXPECT_GT(level.at("coins_spent").get<int>(), 0);
    EXPECT_GT(level.at("voxels_dropped").get<int>(), 0);
    // Adds up all kinds, since it does not matter which upgrade the player chose, only that it
    // bought one.
    int bought = 0;
    for (const auto& [kind, count] : level.at("upgrades").items())
        bought += count.get<int>();
    EXPECT_GT(bought, 0);
    EXPECT_EQ(level.at("reveals_completed").get<std::size_t>(), RevealCount(level.at("config")));
    // A player's level takes minutes, not seconds or hours.
    EXPECT_GT(level.at("game_seconds").get<double>(), 30.0);
    EXPECT_LT(level.at("game_seconds").get<double>(), 240.0);

    // The arguments are the same as before; only the progress stored in the directory differs.
    ProcessResult second = Autoplay(data.Path(), 1, 5);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::vector<nlohmann::json> next = Lines(second.out);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].at("level"), 2) << "stored progress carries across runs";
}

TEST(AutoplayScenario, TheSameSeedGivesTheSameReportAndAnotherSeedAnother)
{
    // Separate directories let all three runs start from the same empty progress, so the seed is
    // the only thing that differs.
    ScratchDir a("det-a"), b("det-b"), c("det-c");
    ProcessResult runA = Autoplay(a.Path(), 2, 11);
    ProcessResult runB = Autoplay(b.Path(), 2, 11);
    ProcessResult runC = Autoplay(c.Path(), 2, 12);
    ASSERT_EQ(runA.exitCode, 0) << runA.err;
    ASSERT_EQ(runB.exitCode, 0) << runB.err;
    ASSERT_EQ(runC.exitCode, 0) << runC.err;
    EXPECT_EQ(Lines(runA.out).size(), 2u);
    // Compares the raw text, so even the order of keys and the way numbers are written must
    // repeat.
    EXPECT_EQ(runA.out, runB.out);
    EXPECT_NE(runA.out, runC.out);
}
