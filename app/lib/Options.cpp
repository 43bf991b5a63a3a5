#include "app/lib/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace Voxloop
{

std::optional<int> ParseOptions(int i_Argc, char** i_Argv, Options& o_Options)
{
    CLI::App app{"Voxloop: voxel figures ride the loop, turrets knock them down, the grinder pays."};
    app.set_version_flag("--version", std::string("voxloop ") + VOXLOOP_VERSION);
    Options& o = o_Options;
    std::vector<std::string> simulate;

    app.add_flag("--headless", o.headless,
                 "Run the same scene with the null renderer and a fixed frame delta");
    app.add_option("--data-dir", o.dataDir, "Folder of the preference store and event logs");
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    app.add_option("--seed", o.seed, "Seed of the one random generator");
    auto* width =
        app.add_option("--width", o.width, "Window or frame width in pixels")->check(CLI::Range(64, 8192));
    auto* height =
        app.add_option("--height", o.height, "Window or frame height in pixels")->check(CLI::Range(64, 8192));
    width->needs(height);
    height->needs(width);
    app.add_flag("--autoplay", o.autoplay, "A built-in player taps, buys upgrades and answers the screens");
    app.add_option("--levels", o.levels, "Stop after this many completed levels")->check(CLI::PositiveNumber);
    app.add_option("--max-seconds", o.maxSeconds, "Bound on game time in seconds")
        ->check(CLI::PositiveNumber);
    app.add_option("--report", o.report, "Write one JSON line per completed level to FILE, or - for stdout");
    auto* shot =
        app.add_option("--screenshot", o.screenshot, "Render the frame at --at seconds to a PNG and exit");
    auto* at = app.add_option("--at", o.screenshotAt, "Game time of the screenshot in seconds")
                   ->check(CLI::NonNegativeNumber);
    shot->needs(at);
    at->needs(shot);
    app.add_option("--frame-delta", o.frameDelta, "Headless frame delta in seconds")
        ->check(CLI::Range(0.001f, 0.1f));
    app.add_option(
           "--simulate", simulate,
           "Developer operations at game times: complete@S, fail@S, fail-revive@S, continue@S, decline@S, "
           "next@S, prev@S, reset-level@S, reset-game@S")
        ->delimiter(',');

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
        bool timeOk = atPos != std::string::npos;
        if (timeOk)
        {
            try
            {
                std::size_t used = 0;
                when = std::stod(s.substr(atPos + 1), &used);
                timeOk = used == s.size() - atPos - 1 && when >= 0.0;
            }
            catch (...)
            {
                timeOk = false;
            }
        }
        if (!known || !timeOk)
        {
            std::fprintf(
                stderr,
                "voxloop: --simulate: expected OPERATION@SECONDS with a known operation, found '%s'\n",
                s.c_str());
            return 2;
        }
        o.simulate.emplace_back(op, when);
    }
    return std::nullopt;
}

} // namespace Voxloop
