// The interface's testing tools end to end: --ui-dump at --at (alone or with a screenshot),
// --input files and their refusals, and --record-input, the recorder fed real SDL mouse events.
#include "RunProcess.h"

#include "app/lib/PointerScript.h"
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace VoxloopTest;
namespace fs = std::filesystem;

namespace
{
// Binary mode keeps the bytes as they are, which the exact comparisons below depend on. A file
// that cannot be opened gives an empty string.
std::string Slurp(const std::string& i_Path)
{
    std::ifstream in(i_Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& i_Path, const std::string& i_Text)
{
    // The temporary stream is closed at the end of this statement, so a game started next reads
    // the whole text.
    std::ofstream(i_Path, std::ios::binary) << i_Text;
}

// Parses each line on its own, so it also checks the format: a blank or broken line throws and
// fails the test. A final line break adds no extra entry.
std::vector<nlohmann::json> Lines(const std::string& i_Text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(i_Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A window session where no display is.
const RunSettings k_Window{{}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}};

// Our one line, apart from whatever a hidden window's driver adds.
std::string OurLine(const std::string& i_Err)
{
    // Drops what comes before the first "voxloop: " and keeps the rest, line break included.
    // Without that mark the result is empty, so a comparison with an expected line fails.
    const std::size_t at = i_Err.find("voxloop: ");
    return at == std::string::npos ? std::string() : i_Err.substr(at);
}
} // namespace

TEST(InputTools, HelpListsTheNewOptions)
{
    ProcessResult help = RunVoxloop({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // The last entry is no option but a piece of an input file's line: the help has to show the
    // format as well.
    for (const char* option : {"--ui-dump", "--input", "--record-input", "\"type\": \"down\""})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// No --max-seconds is given, so the run has to end by itself once the dump is written.
TEST(InputTools, AUiDumpAtAMomentNeedsNoScreenshotAndIsTheSameEachRun)
{
    ScratchDir scratch("ui-dump");
    const std::string a = scratch.Path() + "/a.json", b = scratch.Path() + "/b.json";
    auto run = [&](const std::string& i_Dump, const std::string& i_Data)
    {
        // Each run gets its own data directory; otherwise the second would start from what the
        // first had saved, and the bytes could differ for that reason.
        fs::create_directories(i_Data);
        return RunVoxloop({"--data-dir", i_Data, "--seed", "4", "--ui-dump", i_Dump, "--at", "1.5"});
    };
    ProcessResult ra = run(a, scratch.Path() + "/da");
    ProcessResult rb = run(b, scratch.Path() + "/db");
    ASSERT_EQ(ra.exitCode, 0) << ra.err;
    ASSERT_EQ(rb.exitCode, 0) << rb.err;
    const std::string text = Slurp(a);
    EXPECT_EQ(text, Slurp(b)) << "the same seed and options give the same bytes";

    const nlohmann::json dump = nlohmann::json::parse(text);
    const double time = dump.at("time").get<double>();
    EXPECT_GE(time, 1.5);
    // At 60 frames a second the first frame to reach 1.5 comes before 1.516667; the extra
    // millionth allows for rounding in the sum of frame times.
    EXPECT_LT(time, 1.5 + 1.0 / 60.0 + 1e-6) << "the first frame that reaches --at";
    ASSERT_TRUE(dump.at("open_screens").is_array());
    for (const auto& name : dump["open_screens"])
        EXPECT_TRUE(name.is_string());
    ASSERT_TRUE(dump.at("elements").is_array());
    for (const auto& e : dump["elements"])
    {
        EXPECT_TRUE(e.at("path").is_string());
        const std::string kind = e.at("kind").get<std::string>();
        EXPECT_TRUE(kind == "button" || kind == "toggle" || kind == "text" || kind == "image" ||
                    kind == "group")
            << kind;
        ASSERT_EQ(e.at("rect").size(), 4u);
        // at() throws when the key is missing, so it has to come first: the const operator[] after
        // it may only be used on a key that exists.
        EXPECT_TRUE(e.at("text").is_string() || e["text"].is_null());
        // An element that is fully transparent must not be listed at all.
        EXPECT_GT(e.at("alpha").get<double>(), 0.0);
        EXPECT_TRUE(e.at("interactable").is_boolean());
        EXPECT_TRUE(e.at("on").is_boolean() || e["on"].is_null());
    }
}

TEST(InputTools, AScreenshotAndAUiDumpAreTakenOfOneFrame)
{
    ScratchDir scratch("ui-dump-shot");
    const std::string shot = scratch.Path() + "/f.png", dump = scratch.Path() + "/f.json";
    const std::string alone = scratch.Path() + "/alone.json";
    ProcessResult both = RunVoxloop(
        {"--data-dir", scratch.Path() + "/d1", "--screenshot", shot, "--ui-dump", dump, "--at", "0.75"});
    ASSERT_EQ(both.exitCode, 0) << both.err;
    // A PNG file starts with one byte that is not a letter, then these three.
    EXPECT_EQ(Slurp(shot).substr(1, 3), "PNG");
    ProcessResult single =
        RunVoxloop({"--data-dir", scratch.Path() + "/d2", "--ui-dump", alone, "--at", "0.75", "--headless"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    // The two runs share only the moment asked for. Equal times show that taking a screenshot as
    // well does not move the dump to another frame.
    EXPECT_EQ(nlohmann::json::parse(Slurp(dump))["time"], nlohmann::json::parse(Slurp(alone))["time"]);

    // --at alone has nothing to take at that moment, so the options are refused with exit 2, and
    // the message names an option that would complete them.
    ProcessResult neither = RunVoxloop({"--headless", "--at", "1"});
    EXPECT_EQ(neither.exitCode, 2);
    EXPECT_NE(neither.err.find("--ui-dump"), std::string::npos) << neither.err;

    // The dump's path is the scratch directory itself, and opening a directory for writing fails
    // with EISDIR. The options are valid, so this ends with exit 1 and not with the 2 of a refused
    // start.
    ProcessResult unwritable =
        RunVoxloop({"--headless", "--data-dir", scratch.Path(), "--ui-dump", scratch.Path(), "--at", "1"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(OurLine(unwritable.err),
              "voxloop: --ui-dump: cannot write " + scratch.Path() + ": " + std::strerror(EISDIR) + "\n");
}

TEST(InputTools, ABadInputFileStopsTheStartNamingItsLine)
{
    ScratchDir scratch("bad-input");
    const std::string good = R"({"t": 0.5, "type": "down", "x": 10, "y": 20})";
    // line counts from 1, and mentions is a piece of text expected anywhere in the message after
    // its fixed beginning.
    struct Case
    {
        std::string text;
        int line;
        const char* mentions;
    };
    const Case cases[] = {
        {good + "\n{\"t\": 1, \"type\": \"down\"", 2, "expected one JSON object"},
        {"\n[1, 2]\n", 2, "expected a JSON object, found [1,2]"},
        {R"({"type": "down", "x": 1, "y": 1})", 1,
         "\"t\" as seconds of game time from 0 to 1000000, found nothing"},
        {R"({"t": "1", "type": "down", "x": 1, "y": 1})", 1, "found \"1\""},
        {R"({"t": -1, "type": "down", "x": 1, "y": 1})", 1, "found -1"},
        {R"({"t": 1, "type": "tap", "x": 1, "y": 1})", 1,
         "expected \"type\" as \"down\", \"up\" or \"move\", found \"tap\""},
        {R"({"t": 1, "type": "up", "y": 1})", 1, "expected \"x\""},
        {R"({"t": 1, "type": "up", "x": 540, "y": 1})", 1, "window pixels from 0 up to 540, found 540"},
        {R"({"t": 1, "type": "up", "x": 1, "y": -0.5})", 1, "found -0.5"},
        {R"({"t": 1, "type": "up", "x": 1, "y": 1, "button": 2})", 1, "found \"button\""},
        {good + "\n" + R"({"t": 0.25, "type": "up", "x": 10, "y": 20})", 2,
         "expected \"t\" at or after 0.5 (the line before), found 0.25"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A new file for each case, so the name in the message also shows which case it belongs
        // to.
        const std::string file = scratch.Path() + "/in" + std::to_string(n++) + ".jsonl";
        Write(file, c.text);
        ProcessResult r = RunVoxloop({"--headless", "--data-dir", scratch.Path(), "--input", file});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        const std::string prefix = "voxloop: " + file + ":" + std::to_string(c.line) + ": expected ";
        // rfind from position 0 can match only at the very start, so this tests that the message
        // begins with the prefix.
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The cases share this data directory, so a database left by one of them would show up
        // here for the later ones too.
        EXPECT_FALSE(fs::exists(fs::path(scratch.Path()) / "prefs.db")) << "refused before any play";
    }
    ProcessResult missing = RunVoxloop({"--headless", "--input", scratch.Path() + "/none.jsonl"});
    EXPECT_EQ(missing.exitCode, 2);
    // The end of the text is the system's own wording for a file that does not exist.
    EXPECT_NE(missing.err.find("none.jsonl: expected a readable file, found No such file"), std::string::npos)
        << missing.err;
    ProcessResult headlessRecord = RunVoxloop({"--headless", "--record-input", scratch.Path() + "/r.jsonl"});
    EXPECT_EQ(headlessRecord.exitCode, 2) << "a headless run has no player to record";
}

TEST(InputTools, TheRecorderWritesTheMouseAsTheInputPathSeesIt)
{
    ScratchDir scratch("recorder");
    const std::string path = scratch.Path() + "/rec.jsonl";
    auto button = [](Uint32 i_Type, Uint8 i_Button, Uint32 i_Which, int i_X, int i_Y)
    {
        SDL_Event e = {};
        e.type = i_Type;
        e.button.button = i_Button;
        e.button.which = i_Which;
        e.button.x = i_X;
        e.button.y = i_Y;
        return e;
    };
    auto motion = [](int i_X, int i_Y)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = i_X;
        e.motion.y = i_Y;
        return e;
    };
    // Frames of events, as a window loop takes them; each frame's events get its time.
    const std::vector<std::vector<SDL_Event>> frames = {
        {motion(5, 5)}, // hovering presses nothing
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 200), motion(110, 210)},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 1, 1),               // not the pointer
         button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 1, 1)}, // a touch's echo
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 120, 220), motion(130, 230)},
    };
    {
        // The block ends the recorder's life before the file is read back.
        Voxloop::PointerRecorder recorder;
        std::string cause;
        ASSERT_TRUE(recorder.Open(path, cause)) << cause;
        double time = 0.0;
        for (const auto& frame : frames)
        {
            for (const SDL_Event& e : frame)
            {
                vx::eSdlMouse kind = vx::eSdlMouse::Move;
                glm::vec2 pixels(0.0f);
                // Only events that count as the mouse pointer are held; for the others the call
                // returns false, and kind and pixels are not used.
                if (vx::SdlMousePointer(e, kind, pixels))
                    recorder.Hold(Voxloop::PointerEventOf(kind), pixels);
            }
            // Time moves on before the stamp, so the frames get 0.25, 0.5, 0.75 and 1.0. Events
            // are held first and receive the time of the frame that took them.
            time += 0.25;
            recorder.Stamp(time);
        }
        ASSERT_TRUE(recorder.Close(cause)) << cause;
    }
    const std::vector<nlohmann::json> lines = Lines(Slurp(path));
    // Three of the seven events remain. The hover at 0.25, both events at 0.75 and the motion
    // after the release are left out. Steps of 0.25 are exact in binary, so the times can be
    // compared for equality.
    const std::vector<nlohmann::json> expected = {
        {{"t", 0.5}, {"type", "down"}, {"x", 100.0}, {"y", 200.0}},
        {{"t", 0.5}, {"type", "move"}, {"x", 110.0}, {"y", 210.0}},
        {{"t", 1.0}, {"type", "up"}, {"x", 120.0}, {"y", 220.0}},
    };
    EXPECT_EQ(lines, expected);

    // What it wrote reads back as a replay.
    std::vector<Voxloop::PointerEvent> events;
    std::string error;
    // 540 and 960 are the window size that the positions are checked against on reading.
    ASSERT_TRUE(Voxloop::ReadPointerScript(path, 540, 960, events, error)) << error;
    EXPECT_EQ(events.size(), 3u);
}

TEST(InputTools, AReplayedSessionRecordedInAWindowWritesTheSamePressesBack)
{
    ScratchDir scratch("round-trip");
    const std::string in = scratch.Path() + "/in.jsonl", out = scratch.Path() + "/out.jsonl";
    // The lines are in order of time, as the reader demands, and two of them share 0.4. The half
    // pixel in 900.5 shows whether positions survive without rounding.
    Write(in, "{\"t\": 0.2, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
              "{\"t\": 0.3, \"type\": \"move\", \"x\": 280, \"y\": 500}\n"
              "{\"t\": 0.4, \"type\": \"up\", \"x\": 280, \"y\": 500}\n"
              "{\"t\": 0.4, \"type\": \"move\", \"x\": 10, \"y\": 10}\n" // button up: left out
              "{\"t\": 0.9, \"type\": \"down\", \"x\": 100, \"y\": 900.5}\n"
              "{\"t\": 1.1, \"type\": \"up\", \"x\": 100, \"y\": 900.5}\n");
    // Recording is refused in a headless run, so this one uses the offscreen window. The 1.5
    // seconds leave time after the last event at 1.1.
    ProcessResult r = RunVoxloop(
        {"--data-dir", scratch.Path(), "--max-seconds", "1.5", "--input", in, "--record-input", out},
        k_Window);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> played = Lines(Slurp(in));
    // Entry 3 is the move made after the release. The recorder leaves it out, so it has to go
    // before the two lists are compared by index.
    played.erase(played.begin() + 3);
    const std::vector<nlohmann::json> recorded = Lines(Slurp(out));
    // Stops the test on a different count, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(recorded.size(), played.size()) << Slurp(out);
    for (std::size_t i = 0; i < played.size(); ++i)
    {
        EXPECT_EQ(recorded[i]["type"], played[i]["type"]) << i;
        EXPECT_EQ(recorded[i]["x"], played[i]["x"]) << i;
        EXPECT_EQ(recorded[i]["y"], played[i]["y"]) << i;
        // Taken in the first frame that reaches its time: within a frame of it (a slow one).
        const double late = recorded[i]["t"].get<double>() - played[i]["t"].get<double>();
        EXPECT_GE(late, -1e-9) << i;
        // Wider than one frame of 1/60 second, as a frame in a windowed run can take longer than
        // that.
        EXPECT_LT(late, 0.1) << i;
    }
}

TEST(InputTools, ASignalStopStillWritesTheRecording)
{
    ScratchDir scratch("record-signal");
    const std::string in = scratch.Path() + "/in.jsonl", out = scratch.Path() + "/out.jsonl";
    Write(in, "{\"t\": 0.1, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
              "{\"t\": 0.2, \"type\": \"up\", \"x\": 270, \"y\": 480}\n");
    RunSettings settings = k_Window;
    settings.signal = SIGTERM;
    // The signal waits for the report to be written, which the completion simulated at 0.5 brings
    // about. The presses are at 0.1 and 0.2, so both have been played by then.
    settings.signalWhenWritten = scratch.Path() + "/report.jsonl"; // after both presses
    ProcessResult r = RunVoxloop({"--data-dir", scratch.Path(), "--input", in, "--record-input", out,
                                  "--report", settings.signalWhenWritten, "--simulate", "complete@0.5"},
                                 settings);
    // 128 plus the signal's number is the usual exit code for a stop by signal; for SIGTERM, which
    // is 15, it is 143.
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    const std::vector<nlohmann::json> recorded = Lines(Slurp(out));
    ASSERT_EQ(recorded.size(), 2u) << Slurp(out);
    EXPECT_EQ(recorded[1]["type"], "up");
}

TEST(InputTools, AHeadlessReplayPlaysIntoTheGameTheSameEachRun)
{
    ScratchDir scratch("headless-replay");
    const std::string taps = scratch.Path() + "/taps.jsonl";
    std::string text;
    // 89 taps, pressed at 0.1 to 8.9 and each released 0.05 later. The last release, at 8.95,
    // still comes before the completion simulated at 9.
    for (int i = 1; i < 90; ++i)
    {
        const std::string down = std::to_string(i * 0.1), up = std::to_string(i * 0.1 + 0.05);
        text += "{\"t\": " + down + ", \"type\": \"down\", \"x\": 270, \"y\": 600}\n";
        text += "{\"t\": " + up + ", \"type\": \"up\", \"x\": 270, \"y\": 600}\n";
    }
    Write(taps, text);
    auto run = [&](const char* i_Data, bool i_WithTaps)
    {
        // "-" sends the report to standard output, so r.out holds it for comparison. Each run has
        // its own data directory, so none starts from another's saved state.
        std::vector<std::string> args{"--headless",    "--data-dir", scratch.Path() + "/" + i_Data,
                                      "--autoplay",    "--report",   "-",
                                      "--max-seconds", "10",         "--simulate",
                                      "complete@9"};
        if (i_WithTaps)
            args.insert(args.end(), {"--input", taps});
        ProcessResult r = RunVoxloop(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string tapped = run("a", true);
    EXPECT_EQ(tapped, run("b", true));
    // The control run: if the taps were ignored, the first two reports would still be equal. All
    // three runs have the built-in player, so only the taps can make the difference.
    EXPECT_NE(tapped, run("c", false)) << "the taps reached the game";
}
