/*
 * Starts the program as a child process with a chosen command line and judges it from outside, by
 * its exit code, its captured output and the files it leaves behind. The tests expect 0 for a run
 * that ends normally, 2 when options, assets, display or data folder stop the start, 1 when an
 * output file cannot be written, and 128 plus the signal number after a signal. Tests that look
 * into a save hand the program a ScratchDir as its data folder and open prefs.db after the child
 * has ended. Error text is matched by fragments, so the wording around them may change.
 */
#include "RunProcess.h"

#include "platform/prefs/PrefsStore.h"
#include "sdk/core/StorageKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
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
    // Each entry pairs arguments with a text the error must contain. That need not be an argument
    // given: a width without a height has to name the absent --height.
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
    // The last event is at 2 and the limit is 3, so the run goes on after the second reset and has
    // to end normally by its time limit.
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "3", "--simulate",
                                  "complete@0.5,reset-game@1,complete@1.5,reset-game@2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(fs::path(data.Path()) / "prefs.db"));
}

TEST(VoxloopCli, ABrokenLevelStopsTheStartNamingFileAndField)
{
    ScratchDir assets("cli-assets");
    // The edit below is made in a copy, so the real assets that other tests start from stay as
    // they are.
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
        // The block closes the stream before the child starts; text still in the buffer would
        // otherwise leave the child a cut-off file, and it would fail for another reason than the
        // one tested.
        std::ofstream out(level);
        out << j.dump(2);
    }
    ScratchDir data("cli-data-broken");
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--assets", assets.Path()});
    EXPECT_EQ(r.exitCode, 2);
    // The field is named by its JSON pointer, so the same form also reaches nested entries, as in
    // the theme test below.
    EXPECT_NE(r.err.find("Level_12.json: /InitialLoopPartCount: expected"), std::string::npos) << r.err;
}

// A theme whose entries differ from the other themes' stops the start naming both themes.
TEST(VoxloopCli, AThemeOfAnotherStructureStopsTheStartNamingThemeAndEntry)
{
    ScratchDir assets("cli-assets-themes");
    fs::copy(VOXLOOP_ASSETS_DIR, assets.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = fs::path(assets.Path()) / "themes" / "ColorSchemes.json";
    nlohmann::json j;
    {
        std::ifstream in(file);
        in >> j;
    }
    // The names are read from the file, so renaming a theme in the assets does not break the
    // expected message.
    const std::string first = j["Themes"][0]["Name"];
    const std::string third = j["Themes"][2]["Name"];
    // Theme 2 is changed and theme 0 stays the model: the error has to give index 2 and its "Moon"
    // as found, and the first theme's "Sun" as expected.
    j["Themes"][2]["Lighting"]["Lights"][0]["Name"] = "Moon";
    {
        std::ofstream out(file);
        out << j.dump(2);
    }
    ScratchDir data("cli-data-themes");
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--assets", assets.Path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(
        r.err.find("ColorSchemes.json: /Themes/2/Lighting/Lights/0/Name: expected \"Sun\" as in theme \"" +
                   first + "\", found \"Moon\" in theme \"" + third + "\""),
        std::string::npos)
        << r.err;
}

TEST(VoxloopCli, ADamagedSaveIsMovedAsideAndReportedAndTheGameStartsAfresh)
{
    ScratchDir data("cli-damaged");
    const fs::path db = fs::path(data.Path()) / "prefs.db";
    {
        std::ofstream out(db, std::ios::binary);
        // A fixed pattern gives the same damage on each run. 7919 & 0xff is 239, so the bytes go
        // 0, 239, 222 and on through all 256 values, 16 times over.
        for (int i = 0; i < 4096; ++i)
            out.put(static_cast<char>((i * 7919) & 0xff));
    }
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    int movedAside = 0;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // The rest of the name is left open, and more than one moved file is accepted.
    for (const auto& entry : fs::directory_iterator(data.Path()))
        movedAside += entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_GE(movedAside, 1) << "the old file stays on disk";
    EXPECT_TRUE(fs::exists(db)) << "a fresh store was started";
    vx::PrefsStore fresh;
    ASSERT_TRUE(fresh.Open(db.string()));
    // The default is 1 as well, so a store without the key and a store holding level 1 both count
    // as a fresh start.
    EXPECT_EQ(fresh.GetInt(TavroGamesSDKSlim::StorageKeys::k_HighScoreLevel, 1), 1)
        << "play starts again at level 1";
}

TEST(VoxloopCli, NumbersOutsideTheirRangeAreRefusedWithTheRangeInPlainNumbers)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    // The entries sit at or beyond the edges: 0 is refused for --max-seconds though --at allows
    // it, -5 must not wrap round to a huge unsigned seed, and 18446744073709551616 is one more
    // than 64 bits can hold. A height of 100 is within range, so the blame falls on the width
    // alone.
    const Case bad[] = {
        {{"--max-seconds", "nan"}, "--max-seconds: expected a number above 0 up to 1000000, found 'nan'"},
        {{"--max-seconds", "inf"}, "found 'inf'"},
        {{"--max-seconds", "0"}, "above 0 up to 1000000"},
        {{"--screenshot", "a.png", "--at", "inf"}, "--at: expected a number from 0 to 1000000"},
        {{"--frame-delta", "nan"}, "--frame-delta: expected a number from 0.001 to 0.1"},
        {{"--frame-delta", "1e308"}, "from 0.001 to 0.1, found '1e308'"},
        {{"--seed", "-5"}, "--seed: expected a whole number from 0 to 18446744073709551615, found '-5'"},
        {{"--seed", "18446744073709551616"}, "found '18446744073709551616'"},
        {{"--levels", "0"}, "--levels: expected a whole number from 1 to 100000"},
        {{"--width", "10", "--height", "100"}, "--width: expected a whole number from 64 to 8192"},
        {{"--simulate", "complete@nan"}, "complete@nan"},
        {{"--screenshot", "shot.jpg", "--at", "1"}, ".png"},
    };
    for (const Case& c : bad)
    {
        // A windowed run without a display also ends with 2, so each case asks for a headless run
        // to keep that cause out.
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = RunVoxloop(args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Written out in full, 1e308 has 309 digits and would break this bound; the message has to
        // repeat the number as it was typed.
        EXPECT_LT(r.err.size(), 160u) << "no float printed to its last digit: " << r.err;
    }
    // The largest seed is a seed.
    ProcessResult top = RunVoxloop({"--headless", "--seed", "18446744073709551615", "--max-seconds", "0.1"});
    EXPECT_EQ(top.exitCode, 0) << top.err;
}

TEST(VoxloopCli, HelpShowsTheDefaultsAndTheControls)
{
    ProcessResult help = RunVoxloop({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // These texts repeat the program's defaults and keys, so changing a default means changing it
    // here too.
    for (const char* shown :
         {"--seed N=1", "--width W=540", "--height H=960", "1/60", "headless 30", "Esc", "1-4"})
        EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " in\n" << help.out;
}

TEST(VoxloopCli, ASignalStopsTheRunAtAFrameWithTheStoreCommitted)
{
    for (int signal : {SIGINT, SIGTERM})
    {
        // Declared inside the loop so that SIGTERM does not begin with the save and report of the
        // SIGINT run; a report already there could set off the signal before level 1 is completed.
        ScratchDir data("cli-signal");
        const std::string report = data.Path() + "/report.jsonl";
        RunSettings settings;
        // The signal is tied to the report and not to a delay, so on a slow machine it still comes
        // after the level has been completed.
        settings.signal = signal;
        settings.signalWhenWritten = report; // its first line: level 1 completed
        // Without the signal this run would take hours.
        ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "1000000",
                                      "--report", report, "--simulate", "complete@0.5,reset-game@1"},
                                     settings);
        EXPECT_TRUE(r.exited) << "signal " << signal << " ended the process instead of the run";
        // The shell's convention for a signal: SIGINT is 2 and gives 130, SIGTERM is 15 and gives
        // 143.
        EXPECT_EQ(r.exitCode, 128 + signal) << r.err;
        EXPECT_NE(r.err.find("signal"), std::string::npos) << r.err;
        vx::PrefsStore store;
        ASSERT_TRUE(store.Open((fs::path(data.Path()) / "prefs.db").string()));
        // The fallback 1 differs from the expected 2, so a save that was never committed fails
        // here.
        EXPECT_EQ(store.GetInt(TavroGamesSDKSlim::StorageKeys::k_HighScoreLevel, 1), 2)
            << "the level completed before the signal is kept";
    }
}

TEST(VoxloopCli, WithoutADisplayAWindowedRunSaysSoAndStops)
{
    ScratchDir data("cli-nodisplay");
    RunSettings settings;
    // SDL_VIDEODRIVER goes too, because it can select a driver that needs no display, and the
    // windowed run would then start after all.
    settings.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The bound only keeps a broken build from running for ever.
    ProcessResult r = RunVoxloop({"--data-dir", data.Path(), "--max-seconds", "5"}, settings);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(VoxloopCli, AStoreThatCannotBeUsedAsItIsIsReportedOnce)
{
    ScratchDir damaged("cli-once-damaged"), folder("cli-once-folder");
    {
        std::ofstream out(fs::path(damaged.Path()) / "prefs.db", std::ios::binary);
        out << std::string(4096, '\x5a');
    }
    // A folder takes the name of the store file, so the path exists but cannot be opened as a
    // file.
    fs::create_directories(fs::path(folder.Path()) / "prefs.db");
    // /proc/self is a folder nobody can create a file in, even as root.
    for (const std::string& dir : {damaged.Path(), folder.Path(), std::string("/proc/self")})
    {
        ProcessResult r = RunVoxloop({"--headless", "--data-dir", dir, "--max-seconds", "0.5"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << dir << ":\n" << r.err;
        EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    }
    // Here the data folder itself is missing and cannot be created under /proc. That stops the
    // start with 2, while an existing folder with an unusable store, as above, still lets the game
    // play and exit with 0.
    ProcessResult none =
        RunVoxloop({"--headless", "--data-dir", "/proc/no-such/voxloop", "--max-seconds", "0.5"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
    // Searching from the front and from the back meets at the same place, so the phrase does not
    // occur twice.
    EXPECT_EQ(none.err.find("data folder"), none.err.rfind("data folder")) << "said once: " << none.err;
}

TEST(VoxloopCli, AScreenshotRunIsTheHeadlessRunWithAPicture)
{
    ScratchDir data1("cli-shot-a"), data2("cli-shot-b");
    const std::string shot = data2.Path() + "/frame.png";
    // Long enough for level 1 to end on its own: the built-in player's taps, drags and
    // purchases (drags are measured in inches) must play the same with a renderer attached.
    const std::vector<std::string> play{"--autoplay", "--seed", "3", "--report", "-"};
    // Both runs cover the same 80 seconds, one ended by --max-seconds and the other by its
    // picture, and each has its own data folder so that neither continues the other's save. Their
    // reports can then be compared as whole texts.
    std::vector<std::string> headless{"--headless", "--data-dir", data1.Path(), "--max-seconds", "80"};
    std::vector<std::string> picture{"--data-dir", data2.Path(), "--screenshot", shot, "--at", "80"};
    headless.insert(headless.end(), play.begin(), play.end());
    picture.insert(picture.end(), play.begin(), play.end());
    ProcessResult a = RunVoxloop(headless);
    ProcessResult b = RunVoxloop(picture);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // Two empty reports would also be equal, so the comparison needs this check.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out) << "the picture is taken of the same run";
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of 1.
    // The zeroed buffer makes a missing file fail here.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(VoxloopCli, AnOutputThatCannotBeWrittenEndsTheRunWithExit1AndOneLine)
{
    ScratchDir scratch("cli-bad-out");
    const std::string folder = scratch.Path() + "/folder.png";
    // The name ends in .png to get past the check of the extension; the failure has to come from
    // its being a folder.
    fs::create_directories(folder);
    const std::string full = scratch.Path() + "/full.png";
    // /dev/full opens normally and refuses each write with "No space left on device", so the error
    // shows up only once the picture is written.
    fs::create_symlink("/dev/full", full);
    struct Case
    {
        std::vector<std::string> args;
        std::string names; // the file the line names
        const char* cause; // and what went wrong
        bool failsAtStart; // refused before any play
    };
    // Paths that cannot be opened are refused at the start. The two that lead to /dev/full fail
    // later, and the report among them needs a completed level to have something to write.
    const Case cases[] = {
        {{"--report", scratch.Path()}, scratch.Path(), "Is a directory", true},
        {{"--report", "/nonexistent-voxloop/report.jsonl"},
         "/nonexistent-voxloop/report.jsonl",
         "No such file or directory",
         true},
        {{"--report", "/dev/null/report.jsonl"}, "/dev/null/report.jsonl", "Not a directory", true},
        {{"--report", "/dev/full", "--simulate", "complete@0.5"},
         "/dev/full",
         "No space left on device",
         false},
        {{"--screenshot", folder, "--at", "0.5"}, "folder.png", "Is a directory", true},
        {{"--screenshot", "/nonexistent-voxloop/shot.png", "--at", "0.5"},
         "/nonexistent-voxloop/shot.png",
         "No such file or directory",
         true},
        {{"--screenshot", "/dev/null/shot.png", "--at", "0.5"},
         "/dev/null/shot.png",
         "Not a directory",
         true},
        {{"--screenshot", full, "--at", "0.5"}, "full.png", "incomplete", false},
    };
    for (const Case& c : cases)
    {
        ScratchDir data("cli-bad-out-data");
        std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--max-seconds", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = RunVoxloop(args);
        const std::string what = c.args[0] + " " + c.args[1];
        EXPECT_EQ(r.exitCode, 1) << what << ": " << r.err;
        // One line of ours (a hidden window's driver may add its own noise).
        const std::size_t ours = r.err.find("voxloop: ");
        EXPECT_NE(ours, std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(r.err.find("voxloop: ", ours + 1), std::string::npos) << what << ": " << r.err;
        // The first line break after our prefix has to be the last character of the text: noise
        // may come before our line but not after it.
        EXPECT_EQ(r.err.find('\n', ours), r.err.size() - 1) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.args[0]), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        // The store file appears once play begins, so its absence shows that the run was refused
        // before that.
        EXPECT_EQ(fs::exists(fs::path(data.Path()) / "prefs.db"), !c.failsAtStart) << what;
    }
    // is_symlink looks at the link itself, where exists would follow it to the device.
    EXPECT_TRUE(fs::is_symlink(full)) << "a device behind the name is not removed";
}

TEST(VoxloopCli, AReportToAFullStandardOutputEndsWithExit1)
{
    ScratchDir data("cli-full-stdout");
    RunSettings settings;
    // "--report -" writes to standard output, so the full device stands behind the report here
    // without being named on the command line.
    settings.stdoutPath = "/dev/full";
    ProcessResult r = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "2", "--report",
                                  "-", "--simulate", "complete@0.5"},
                                 settings);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}
