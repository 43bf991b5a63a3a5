/*
 * Runs the game as a separate process and reads back the files its analytics clients leave in the
 * data directory. Events turns each file into short comparable strings, and ReportLines reads the
 * game's own level report. One test compares a normal run with the full expected sequence. The
 * other kills the game and checks that each level in the report also reached the analytics files.
 */
#include "RunProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace VoxloopTest;
namespace fs = std::filesystem;

namespace
{

// The events of one client's file as "call name key=value ...", set-up calls left out; every
// line must parse on its own.
std::vector<std::string> Events(const std::string& i_DataDir, const std::string& i_File)
{
    std::vector<std::string> out;
    // A file that can't be opened gives an empty list and no failure, which is why the kill test
    // checks separately that its remaining files exist.
    std::ifstream in(fs::path(i_DataDir) / "analytics" / i_File);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        nlohmann::ordered_json j;
        try
        {
            j = nlohmann::ordered_json::parse(line);
        }
        catch (const nlohmann::json::exception& e)
        {
            // Records the failure and goes on, so one broken line does not hide the lines after
            // it.
            ADD_FAILURE() << i_File << ":" << lineNumber << " does not parse: " << e.what();
            continue;
        }
        const std::string call = j.at("call");
        if (call != "NewDesignEvent" && call != "NewProgressionEvent" && call != "ReportEvent" &&
            call != "SendEvent")
            continue;
        std::string text = call + " " + j.at("name").get<std::string>();
        // Each parameter is a pair of name and value. dump() keeps the JSON form, so a string
        // stays in quotes and a float keeps its point: status="Start", value=0.0. The expected
        // strings are written the same way.
        for (const auto& pair : j.at("params"))
            if (pair[0] != "fps" && pair[0] != "fps_ticks") // the sampler's counts vary by level length
                text += " " + pair[0].get<std::string>() + "=" + pair[1].dump();
        out.push_back(text);
    }
    return out;
}

// Nothing is caught here: a half-written report line throws and fails the calling test, so the
// report too has to consist of whole lines.
std::vector<nlohmann::json> ReportLines(const std::string& i_Path)
{
    std::vector<nlohmann::json> out;
    std::ifstream in(i_Path);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

} // namespace

TEST(AnalyticsCli, ThreeLevelsLeaveTheirStartAndCompleteEventsInOrder)
{
    ScratchDir data("analytics");
    const ProcessResult r = RunVoxloop({"--headless", "--autoplay", "--levels", "3", "--seed", "5",
                                        "--data-dir", data.Path(), "--max-seconds", "1200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> expectedGa = {"NewDesignEvent ConfigVersion_0.1"};
    std::vector<std::string> expectedAppMetrica;
    // Stored levels count from 1 and are reported one higher.
    for (const char* label : {"02", "03", "04"})
    {
        const std::string l = label;
        // Drops the leading zero, since the two clients write the same level differently: "02"
        // becomes 2 and then "2" for level_start and level_finish.
        const std::string number = std::to_string(std::stoi(l));
        expectedGa.push_back("NewDesignEvent LevelStarted:LevelId:" + l + " value=0.0");
        expectedGa.push_back("NewProgressionEvent " + l + R"( status="Start")");
        if (l == "02") // two seconds after the start, inside the first level
            expectedGa.push_back("NewDesignEvent LogAppLaunchEvent:GameLaunchCount:1 value=0.0");
        expectedGa.push_back("NewDesignEvent LevelCompleted:LevelId:" + l + " value=0.0");
        expectedGa.push_back("NewProgressionEvent " + l + R"( status="Complete")");
        expectedAppMetrica.push_back("ReportEvent level_start level=" + number);
        expectedAppMetrica.push_back("ReportEvent level_finish level=" + number + R"( result="win")");
    }
    // Compares whole lists, so an extra, missing or reordered event fails the test, not just a
    // wrong one.
    EXPECT_EQ(Events(data.Path(), "gameanalytics.jsonl"), expectedGa);
    EXPECT_EQ(Events(data.Path(), "appmetrica.jsonl"), expectedAppMetrica);
    // No developer key is configured: attribution starts but sends nothing.
    EXPECT_TRUE(Events(data.Path(), "appsflyer.jsonl").empty());
}

// Killed without warning at some moment after a level boundary, the run leaves files of whole
// lines holding every level that the report says was completed.
TEST(AnalyticsCli, AKillLeavesWholeLinesAndEveryEventBeforeTheLastBoundary)
{
    // The seed changes from run to run to vary the moment of the kill. It is printed with the
    // failures below so that the same game can be started again.
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        ScratchDir data("analytics-kill-" + std::to_string(attempt));
        const std::string report = data.Path() + "/report.jsonl";
        RunSettings settings;
        settings.signal = SIGKILL;
        // The signal is tied to the report file being written, so the kill comes once there is a
        // level to check.
        settings.signalWhenWritten = report;
        const std::string seed = std::to_string(random() % 1000);
        const ProcessResult r = RunVoxloop({"--headless", "--autoplay", "--levels", "1000", "--seed", seed,
                                            "--data-dir", data.Path(), "--report", report},
                                           settings);
        // 128 plus the signal number, here 128 + 9 = 137, shows that the kill ended the run. A
        // game that stopped by itself would give another code.
        ASSERT_EQ(r.exitCode, 128 + SIGKILL) << "seed " << seed << ": " << r.err;
        const std::vector<nlohmann::json> completed = ReportLines(report);
        // With no completed level the loop below would check nothing and the test would pass
        // without proof.
        ASSERT_FALSE(completed.empty());
        const std::vector<std::string> ga = Events(data.Path(), "gameanalytics.jsonl");
        const std::vector<std::string> appMetrica = Events(data.Path(), "appmetrica.jsonl");
        for (const nlohmann::json& level : completed)
        {
            char label[16];
            // Applies the shift by one and pads to two digits: stored level 1 gives "02", stored
            // level 9 gives "10".
            std::snprintf(label, sizeof label, "%02d", level.at("level").get<int>() + 1);
            const std::string complete =
                std::string("NewProgressionEvent ") + label + R"( status="Complete")";
            // Only presence is checked, because the game may have logged events of the next level
            // before it was killed.
            EXPECT_NE(std::find(ga.begin(), ga.end(), complete), ga.end())
                << "seed " << seed << ": " << complete;
            const std::string finish =
                "ReportEvent level_finish level=" + std::to_string(level.at("level").get<int>() + 1) +
                R"( result="win")";
            EXPECT_NE(std::find(appMetrica.begin(), appMetrica.end(), finish), appMetrica.end())
                << "seed " << seed << ": " << finish;
        }
        // Every file exists and parses (Events fails on a line that does not).
        for (const char* file : {"appsflyer.jsonl", "facebook.jsonl"})
        {
            EXPECT_TRUE(fs::exists(fs::path(data.Path()) / "analytics" / file)) << file;
            // The returned list is not needed; the call is made for the parse check inside.
            Events(data.Path(), file);
        }
    }
}
