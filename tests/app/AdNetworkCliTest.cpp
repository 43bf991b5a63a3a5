/*
 * Starts the real program with unusable ad network settings and checks how it refuses them: exit
 * code 2 and a message that leads the user to the mistake.
 */
#include "RunProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace VoxloopTest;

TEST(AdNetworkCli, ABadFileStopsTheStartWithOneLineNamingFileAndField)
{
    struct Case
    {
        const char* text;
        const char* field;
    };
    // The expected texts are fragments of the message. A fill rate of 1.5 lies above the limit of
    // 1, and 1 thread lies below the minimum of 2.
    const Case cases[] = {
        {R"({"rewarded": {"fill_rate": 1.5}})", "/rewarded/fill_rate: expected a chance from 0 to 1"},
        {R"({"threads": 1})", "/threads: expected 2 to 8 threads"},
        {R"({"interstitial": [1]})", "/interstitial"},
        {"{ not json", "expected valid JSON"},
    };
    ScratchDir data("ad-network");
    const std::string file = data.Path() + "/network.json";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program starts.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        ProcessResult r =
            RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "1", "--ad-network", file});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
        // Exactly one newline means one line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    ProcessResult missing = RunVoxloop({"--headless", "--ad-network", "/nonexistent/network.json"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("/nonexistent/network.json"), std::string::npos) << missing.err;
}
