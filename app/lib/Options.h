// The command line of voxloop (a contract: tests and tools rely on it).
// Depends on: nothing (CLI11 stays in the .cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Voxloop
{

struct Options
{
    bool headless = false;
    std::string dataDir;   // empty: the platform default
    std::string assetsDir; // empty: the built-in default
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    bool autoplay = false;
    int levels = 0;           // 0: no limit
    double maxSeconds = -1.0; // game seconds; negative: the mode's default
    std::string report;       // file, "-" for stdout, empty for none
    std::string screenshot;
    std::string uiDump;              // the canvas as JSON, at the same frame as the screenshot
    double screenshotAt = 0.0;       // --at: game time of the screenshot and the UI dump
    std::string input;               // pointer events to replay
    std::string recordInput;         // where a window session's pointer events go
    std::string remoteConfig;        // remote values as if fetched, instead of the settings' address
    std::string adNetwork;           // the simulated ad network's behaviour; empty: the asset's
    float frameDelta = 1.0f / 60.0f; // headless fixed frame delta
    // Developer operations at game times, e.g. "complete@2.5" (see --help).
    std::vector<std::pair<std::string, double>> simulate;
};

// Parses argv. Returns the exit status to end with at once (0 for --help/--version, 2 for a
// bad option, with one clear line printed), or nothing to go on.
std::optional<int> ParseOptions(int i_Argc, char** i_Argv, Options& o_Options);

} // namespace Voxloop
