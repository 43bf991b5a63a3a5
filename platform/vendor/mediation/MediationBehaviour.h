// How the simulated ad-mediation network behaves: fill rates, load latencies, the chance and
// code of a load or display failure, ad lengths and close buttons, and the moment a reward
// arrives relative to the hide. Data, read from a JSON file (assets/config/AdNetwork.json, or
// the file the command line names); every field has a default here.
// Depends on: platform/json (in the .cpp).
#pragma once

#include <string>

namespace vx
{

class JsonValue;

struct AdFormatBehaviour
{
    double fillRate = 0.9;          // chance that a load that did not fail finds an ad
    double loadLatencyMin = 0.5;    // seconds from the load request to its outcome
    double loadLatencyMax = 2.0;    //
    double loadFailureChance = 0.0; // chance that a load fails outright (network trouble)
    int loadFailureCode = -1009;    // reported for such a failure
    int noFillCode = 204;           // reported when no ad fills
    double displayFailureChance = 0.0;
    int displayFailureCode = -23;
    double displayLatency = 0.1; // seconds from the show request to displayed (or its failure)
    double durationSeconds = 5.0;
    // Seconds after display when the close (interstitial) or skip (rewarded) button appears.
    double closeAfterSeconds = 3.0;
    // Rewarded only: seconds before the hide at which the reward arrives (negative: after it),
    // and the chance that a headless viewer closes the video at its skip button.
    double rewardBeforeHideSeconds = 0.02;
    double viewerSkipChance = 0.0;
};

struct MediationBehaviour
{
    int threads = 2; // callback threads of the SDK (at least 2)
    double initLatencySeconds = 0.5;
    int consentDialogState = 2; // 0 unknown, 1 applies, 2 does not apply
    AdFormatBehaviour interstitial;
    AdFormatBehaviour rewarded;
    AdFormatBehaviour banner;

    // Reads the whole document over the defaults; throws vx::AssetError naming the file, the
    // field and what was expected.
    static MediationBehaviour Parse(const JsonValue& i_Root);
    static MediationBehaviour LoadFile(const std::string& i_Path);
};

} // namespace vx
