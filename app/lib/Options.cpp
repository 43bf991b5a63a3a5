/*
 * Turns the command line into an Options value in two passes. CLI11 first matches names, fills the
 * plain text and flag fields directly and enforces which options need or exclude each other;
 * numbers are collected as text. The helpers then convert that text with their own range checks,
 * and the first refusal prints one line to stderr and ends with status 2. Fields not mentioned on
 * the command line keep the defaults they had on entry, and after a refusal some fields may
 * already be changed.
 */
#include "app/lib/Options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Voxloop
{

namespace
{
// Bounds of the game-time options: far beyond any real run, small enough that the game clock
// (a double summed per frame) still moves at the smallest frame delta.
constexpr double k_MaxGameSeconds = 1000000.0;
constexpr double k_MinFrameDelta = 0.001;
constexpr double k_MaxFrameDelta = 0.1;
// The integer bounds all fit an int, which is what makes the casts from long long in ParseOptions
// lossless.
constexpr int k_MaxLevels = 100000;
constexpr int k_MinSide = 64;
constexpr int k_MaxSide = 8192;

// Bounds printed as a person writes them ("0.001", "1000000"), never as a float's full digits.
std::string Plain(double i_Value)
{
    char buf[64];
    // Fifteen digits keep 1000000 from turning into 1e+06, as plain %g would print it, and %g
    // drops trailing zeros, so 0.001 stays 0.001.
    std::snprintf(buf, sizeof buf, "%.15g", i_Value);
    return buf;
}

// One line for a value outside what an option takes: what was expected and what was found.
std::string Expected(const std::string& i_Option, const std::string& i_What, const std::string& i_Found)
{
    return "voxloop: " + i_Option + ": expected " + i_What + ", found '" + i_Found + "'";
}

// A finite decimal number in [i_Min, i_Max] (i_MinOpen: above i_Min); nan, inf, trailing text
// and overflow are refused.
bool ParseNumber(const std::string& i_Option, const std::string& i_Text, double i_Min, bool i_MinOpen,
                 double i_Max, double& o_Value, std::string& o_Error)
{
    // Reads "a number above 0 up to 1000000" with an open minimum and "a number from 0.001 to 0.1"
    // with a closed one.
    const std::string what = "a number " + std::string(i_MinOpen ? "above " : "from ") + Plain(i_Min) +
                             (i_MinOpen ? " up to " : " to ") + Plain(i_Max);
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(i_Text.c_str(), &end);
    // The end pointer must reach the end of the text: "12abc" stops after 12 and is refused. Empty
    // text needs its own test, since there the end pointer equals the start and would look like a
    // full read.
    const bool whole = !i_Text.empty() && end == i_Text.c_str() + i_Text.size();
    // NaN fails every comparison, so the range tests alone would let it through; isfinite catches
    // it. The output is written after this test, so a refused value leaves the caller's variable
    // as it was.
    if (!whole || errno == ERANGE || !std::isfinite(v) || v > i_Max || (i_MinOpen ? v <= i_Min : v < i_Min))
    {
        o_Error = Expected(i_Option, what, i_Text);
        return false;
    }
    o_Value = v;
    return true;
}

// Works like ParseNumber, with both bounds included. Base 10 is fixed, so "010" is ten, while
// "0x10" stops at the x and is refused, as is "2.5".
bool ParseInt(const std::string& i_Option, const std::string& i_Text, long long i_Min, long long i_Max,
              long long& o_Value, std::string& o_Error)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(i_Text.c_str(), &end, 10);
    const bool whole = !i_Text.empty() && end == i_Text.c_str() + i_Text.size();
    if (!whole || errno == ERANGE || v < i_Min || v > i_Max)
    {
        o_Error =
            Expected(i_Option,
                     "a whole number from " + std::to_string(i_Min) + " to " + std::to_string(i_Max), i_Text);
        return false;
    }
    o_Value = v;
    return true;
}

// strtoull reads "-5" as 2^64 - 5; a seed is digits only.
bool ParseSeed(const std::string& i_Text, std::uint64_t& o_Value, std::string& o_Error)
{
    // Spaces and a plus sign are refused too, as neither is a digit. Because the whole text is
    // known to be digits before strtoull runs, no end pointer is needed; one past the maximum,
    // 18446744073709551616, is caught by ERANGE.
    bool digits = !i_Text.empty();
    for (char c : i_Text)
        digits &= c >= '0' && c <= '9';
    errno = 0;
    const unsigned long long v = digits ? std::strtoull(i_Text.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE)
    {
        o_Error = Expected(
            "--seed", "a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()),
            i_Text);
        return false;
    }
    o_Value = v;
    return true;
}

// Ignores case in the text but not in the suffix, so the suffix must be passed in lower case:
// "shot.PNG" ends with ".png".
bool EndsWith(const std::string& i_Text, const char* i_Suffix)
{
    const std::string suffix(i_Suffix);
    if (i_Text.size() < suffix.size())
        return false;
    // The cast to unsigned char matters for names with non-ASCII bytes: tolower is undefined for
    // negative values other than EOF.
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(i_Text[i_Text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// Shown as the footer of --help. The event format described here is checked by CheckLine in
// PointerScript.cpp, so a change to either has to be made in both.
const char* const k_Controls =
    "In a window: the mouse presses the screens' buttons, and a press on the play area plays;\n"
    "keys 1-4 buy another segment, another turret, a turret upgrade and income. Esc pauses\n"
    "the game, a second Esc quits; any click or key resumes. Losing the window's focus or\n"
    "minimising it pauses the game until it comes back.\n"
    "--input and --record-input files hold one JSON object a line:\n"
    "  {\"t\": 1.25, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
    "t in seconds of game time (never going back), type down, up or move, x and y in window\n"
    "pixels from the top left.\n"
    "Exit status: 0 done; 1 --levels not reached within the time bound, or the --report,\n"
    "--screenshot, --ui-dump or --record-input file cannot be written; 2 a bad option, asset\n"
    "or --input file, or no display for a window; 128 + N stopped by signal N.\n";
} // namespace

// Options bound straight to a field of o are written during the parse; those bound to local text
// are converted afterwards. An empty text means the option was not given and its default stands.
std::optional<int> ParseOptions(int i_Argc, char** i_Argv, Options& o_Options)
{
    CLI::App app{"Voxloop: voxel figures ride the loop, turrets knock them down, the grinder pays."};
    app.set_version_flag("--version", std::string("voxloop ") + VOXLOOP_VERSION);
    app.footer(k_Controls);
    Options& o = o_Options;
    std::vector<std::string> simulate;
    // Numbers are read as text and checked here, so that every refusal says the range plainly.
    std::string seed, width, height, levels, maxSeconds, at, frameDelta;

    app.add_flag("--headless", o.headless,
                 "Run the same scene with the null renderer and a fixed frame delta");
    app.add_option("--data-dir", o.dataDir,
                   "Folder of the preference store and event logs [default: $XDG_DATA_HOME/voxloop, else "
                   "~/.local/share/voxloop]");
    app.add_option("--assets", o.assetsDir,
                   "Folder of the game's assets [default: the installed or built-in assets]")
        ->check(CLI::ExistingDirectory);
    // default_str only feeds the help text. The default that takes effect is the one already in
    // o_Options, which is why it is printed from there.
    app.add_option("--seed", seed, "Seed of the one random generator, 0 to 18446744073709551615")
        ->type_name("N")
        ->default_str(std::to_string(o.seed));
    auto* widthOption = app.add_option("--width", width, "Window or frame width in pixels, 64 to 8192")
                            ->type_name("W")
                            ->default_str(std::to_string(o.width));
    auto* heightOption = app.add_option("--height", height, "Window or frame height in pixels, 64 to 8192")
                             ->type_name("H")
                             ->default_str(std::to_string(o.height));
    // Each needs the other, so a width without a height is refused rather than paired with the
    // default height.
    widthOption->needs(heightOption);
    heightOption->needs(widthOption);
    app.add_flag("--autoplay", o.autoplay, "A built-in player taps, buys upgrades and answers the screens");
    app.add_option("--levels", levels,
                   "Stop after this many completed levels, 1 to 100000 [default: no limit]")
        ->type_name("N");
    app.add_option(
           "--max-seconds", maxSeconds,
           "Bound on game time in seconds, above 0 up to 1000000 [default: none in a window; headless "
           "30, or 1800 per level with --levels]")
        ->type_name("S");
    app.add_option("--report", o.report, "Write one JSON line per completed level to FILE, or - for stdout");
    auto* shot =
        app.add_option(
               "--screenshot", o.screenshot,
               "Simulate at headless speed to --at seconds, render that frame to a .png file and exit")
            ->type_name("FILE.png");
    auto* dump = app.add_option("--ui-dump", o.uiDump,
                                "Simulate at headless speed to --at seconds, write the canvas of that frame "
                                "(open screens, visible elements) as JSON to FILE and exit")
                     ->type_name("FILE");
    auto* atOption =
        app.add_option("--at", at, "Game time of the screenshot and the UI dump in seconds, 0 to 1000000")
            ->type_name("S");
    // A picture or dump without a time is refused here. The reverse rule, that --at wants at least
    // one of the two, is an either-or that needs() does not express, so it is checked by hand
    // after the parse.
    shot->needs(atOption);
    dump->needs(atOption);
    // No ExistingFile check as on the options below: ReadPointerScript gives its own message for a
    // file it cannot open.
    app.add_option("--input", o.input,
                   "Replay pointer events from FILE (JSON lines, see below) through the mouse's input path")
        ->type_name("FILE");
    auto* record =
        app.add_option("--record-input", o.recordInput,
                       "Write the pointer events of a window session to FILE, in the --input format")
            ->type_name("FILE");
    // --headless is looked up by name among the options already added, so this line must come
    // after its add_flag.
    record->excludes("--headless");
    record->excludes(shot);
    record->excludes(dump);
    app.add_option("--remote-config", o.remoteConfig,
                   "Remote values as if fetched: a flat JSON object of key -> value in FILE, read before the "
                   "first frame instead of the address in the settings")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--ad-network", o.adNetwork,
                   "The simulated ad network's behaviour (fill rates, latencies, failures) as JSON in FILE "
                   "instead of config/AdNetwork.json")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    // The default is written out by hand here and must be kept in step with frameDelta in
    // Options.h.
    app.add_option("--frame-delta", frameDelta,
                   "Fixed frame delta of headless and screenshot runs in seconds, 0.001 to 0.1")
        ->type_name("S")
        ->default_str("0.0166667 (1/60)");
    app.add_option(
           "--simulate", simulate,
           "Developer operations at game times: complete@S, fail@S, fail-revive@S, continue@S, decline@S, "
           "next@S, prev@S, reset-level@S, reset-game@S")
        ->delimiter(',');

    // In CLI11 the help and version requests are themselves kinds of ParseError. They have to be
    // caught first, or --help would print an error and end with 2 instead of 0.
    try
    {
        app.parse(i_Argc, i_Argv);
    }
    catch (const CLI::CallForHelp&)
    {
        std::printf("%s", app.help().c_str());
        return 0;
    }
    catch (const CLI::CallForVersion&)
    {
        std::printf("voxloop %s\n", VOXLOOP_VERSION);
        return 0;
    }
    catch (const CLI::ParseError& e)
    {
        std::fprintf(stderr, "voxloop: %s\n", e.what());
        return 2;
    }

    // Each step below starts with ok, so after the first failure the rest are skipped and error
    // keeps that first message.
    std::string error;
    long long whole = 0;
    double number = 0.0;
    bool ok = true;
    if (ok && !seed.empty())
        ok = ParseSeed(seed, o.seed, error);
    // The assignment inside the condition is intended: it records the result and guards the store.
    // With "32" ParseInt refuses, ok turns false, o.width keeps its value and the message is
    // printed below.
    if (ok && !width.empty() && (ok = ParseInt("--width", width, k_MinSide, k_MaxSide, whole, error)))
        o.width = static_cast<int>(whole);
    if (ok && !height.empty() && (ok = ParseInt("--height", height, k_MinSide, k_MaxSide, whole, error)))
        o.height = static_cast<int>(whole);
    if (ok && !levels.empty() && (ok = ParseInt("--levels", levels, 1, k_MaxLevels, whole, error)))
        o.levels = static_cast<int>(whole);
    if (ok && !maxSeconds.empty() &&
        (ok = ParseNumber("--max-seconds", maxSeconds, 0.0, true, k_MaxGameSeconds, number, error)))
        o.maxSeconds = number;
    // Zero is allowed here, unlike for --max-seconds, so the first moment of a run can be
    // captured.
    if (ok && !at.empty() && (ok = ParseNumber("--at", at, 0.0, false, k_MaxGameSeconds, number, error)))
        o.screenshotAt = number;
    if (ok && !frameDelta.empty() &&
        (ok = ParseNumber("--frame-delta", frameDelta, k_MinFrameDelta, false, k_MaxFrameDelta, number,
                          error)))
        o.frameDelta = static_cast<float>(number);
    // The renderer writes PNG only: a name that promises another format would get PNG bytes.
    if (ok && !o.screenshot.empty() && !EndsWith(o.screenshot, ".png"))
    {
        error =
            Expected("--screenshot", "a file name ending in .png (screenshots are PNG only)", o.screenshot);
        ok = false;
    }
    if (ok && !at.empty() && o.screenshot.empty() && o.uiDump.empty())
    {
        error = "voxloop: --at: expected --screenshot or --ui-dump to say what is taken then";
        ok = false;
    }
    if (!ok)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    // Names are compared exactly, including case. The list is repeated in the help of --simulate,
    // so a new operation belongs in both places.
    static const char* const k_Ops[] = {"complete", "fail", "fail-revive", "continue",  "decline",
                                        "next",     "prev", "reset-level", "reset-game"};
    for (const std::string& s : simulate)
    {
        const auto atPos = s.find('@');
        const std::string op = s.substr(0, atPos);
        bool known = false;
        for (const char* k : k_Ops)
            known |= op == k;
        double when = 0.0;
        // ParseNumber's own message is dropped, because the one printed below covers the operation
        // name as well as the time.
        std::string ignored;
        const bool timeOk = atPos != std::string::npos && ParseNumber("--simulate", s.substr(atPos + 1), 0.0,
                                                                      false, k_MaxGameSeconds, when, ignored);
        if (!known || !timeOk)
        {
            std::fprintf(
                stderr,
                "voxloop: --simulate: expected OPERATION@SECONDS with a known operation and seconds from 0 "
                "to %s, found '%s'\n",
                Plain(k_MaxGameSeconds).c_str(), s.c_str());
            return 2;
        }
        // Entries keep the order of the command line and are not sorted by time.
        o.simulate.emplace_back(op, when);
    }
    return std::nullopt;
}

} // namespace Voxloop
