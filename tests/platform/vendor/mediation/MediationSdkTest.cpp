/*
 * Tests a simulated ad network on a clock that moves only when a test calls Advance, so seconds of
 * advertising pass without real waiting. Callbacks arrive on the SDK's own threads; Recorder turns
 * them into text lines that a test compares as a whole list. The tests read those lines straight
 * after Advance, and so rely on it not returning before the due callbacks have run. Behaviour is
 * set and the recorder attached before the first request, so no event is missed. The last cases
 * check how the behaviour settings are read from JSON.
 */
#include "platform/vendor/mediation/MediationSdk.h"

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vx
{
namespace
{

// Every callback of the SDK, as "time name unit [code]", with the thread that delivered it.
struct Recorder
{
    // Guards lines and threads, since callbacks may come from two threads at once.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::set<std::thread::id> threads;
    MediationSdk* sdk = nullptr;

    // Stamps the line with the time the delivery was due, not the time it ran, which makes the
    // expected texts exact to two decimals. A call outside a delivery would show as -1.00.
    void Note(const std::string& i_Line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const MediationDelivery* d = MediationSdk::CurrentDelivery();
        char at[32];
        std::snprintf(at, sizeof at, "%.2f ", d ? d->due : -1.0);
        lines.push_back(at + i_Line);
        threads.insert(std::this_thread::get_id());
    }
    // The handlers keep a pointer to this recorder, so it has to stay alive through every Advance
    // that can deliver. Of the banner events only the failed load is recorded.
    void Attach(MediationSdk& io_Sdk)
    {
        sdk = &io_Sdk;
        io_Sdk.OnSdkInitialized.Add(
            [this](const MediationSdkConfiguration& c)
            { Note("init " + std::to_string(static_cast<int>(c.ConsentDialogState))); });
        io_Sdk.OnInterstitialLoaded.Add([this](const std::string& u) { Note("i.loaded " + u); });
        io_Sdk.OnInterstitialLoadFailed.Add([this](const std::string& u, int c)
                                            { Note("i.loadfail " + u + " " + std::to_string(c)); });
        io_Sdk.OnInterstitialAdFailedToDisplay.Add([this](const std::string& u, int c)
                                                   { Note("i.dispfail " + u + " " + std::to_string(c)); });
        io_Sdk.OnInterstitialDisplayed.Add([this](const std::string& u) { Note("i.displayed " + u); });
        io_Sdk.OnInterstitialHidden.Add([this](const std::string& u) { Note("i.hidden " + u); });
        io_Sdk.OnRewardedAdLoaded.Add([this](const std::string& u) { Note("r.loaded " + u); });
        io_Sdk.OnRewardedAdLoadFailed.Add([this](const std::string& u, int c)
                                          { Note("r.loadfail " + u + " " + std::to_string(c)); });
        io_Sdk.OnRewardedAdFailedToDisplay.Add([this](const std::string& u, int c)
                                               { Note("r.dispfail " + u + " " + std::to_string(c)); });
        io_Sdk.OnRewardedAdDisplayed.Add([this](const std::string& u) { Note("r.displayed " + u); });
        io_Sdk.OnRewardedAdHidden.Add([this](const std::string& u) { Note("r.hidden " + u); });
        io_Sdk.OnRewardedAdReceivedReward.Add([this](const std::string& u, const MediationReward&)
                                              { Note("r.reward " + u); });
        io_Sdk.OnBannerAdLoadFailed.Add([this](const std::string& u, int c)
                                        { Note("b.loadfail " + u + " " + std::to_string(c)); });
    }
    // Moves the list out and leaves it empty, so each call returns only what came since the one
    // before.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(lines);
    }
};

// Steps the clock as frames of 1/60 s would, up to i_Until.
void RunUntil(MediationSdk& io_Sdk, double i_Until)
{
    // The tolerance absorbs rounding in the summed steps; without it, a sum just under i_Until
    // would cost one extra frame. If i_Until is not a whole number of frames away, the clock ends
    // up to one frame past it.
    for (double t = io_Sdk.Now(); t < i_Until - 1e-9;)
    {
        t += 1.0 / 60.0;
        io_Sdk.Advance(t);
    }
}

// Fixed latencies and certain fills, from which the expected times follow. Tests that want another
// outcome change single fields of the returned copy.
MediationBehaviour Certain()
{
    MediationBehaviour b;
    b.initLatencySeconds = 0.5;
    for (AdFormatBehaviour* f : {&b.interstitial, &b.rewarded, &b.banner})
    {
        f->fillRate = 1.0;
        f->loadLatencyMin = f->loadLatencyMax = 1.0;
        f->displayLatency = 0.1;
    }
    // For a rewarded ad shown at 1.0 this gives: displayed at 1.10, reward at 1.10 + 10 - 0.02 =
    // 11.08, hidden at 11.10.
    b.rewarded.durationSeconds = 10.0;
    b.rewarded.closeAfterSeconds = 5.0;
    b.rewarded.rewardBeforeHideSeconds = 0.02;
    b.interstitial.durationSeconds = 5.0;
    b.interstitial.closeAfterSeconds = 3.0;
    return b;
}

TEST(MediationSdk, CallbacksComeFromTwoThreadsOfItsOwnInTheFrameTheyFallDue)
{
    MediationSdk sdk;
    sdk.SetBehaviour(Certain());
    Recorder rec;
    rec.Attach(sdk);
    sdk.InitializeSdk();
    // Asked before initialisation has finished. The load still arrives at 1.00, so its latency
    // counts from this call and not from the init at 0.50.
    sdk.LoadRewardedAd("rv");
    sdk.Advance(0.49);
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_FALSE(sdk.IsInitialized());
    // A callback due exactly at the new time belongs to this step.
    sdk.Advance(0.5);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"0.50 init 2"}));
    RunUntil(sdk, 1.0);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"1.00 r.loaded rv"}));
    EXPECT_TRUE(sdk.IsRewardedAdReady("rv"));

    sdk.ShowRewardedAd("rv", "SlowDownPowerup");
    // Showing uses up the loaded ad at once, and the ad counts as showing even before its
    // displayed callback at 1.10.
    EXPECT_FALSE(sdk.IsRewardedAdReady("rv"));
    EXPECT_TRUE(sdk.IsShowingFullscreenAd());
    RunUntil(sdk, 12.0);
    // The simulated viewer watches to the end; the reward comes just before the hide.
    EXPECT_EQ(rec.Take(),
              (std::vector<std::string>{"1.10 r.displayed rv", "11.08 r.reward rv", "11.10 r.hidden rv"}));
    EXPECT_FALSE(sdk.IsShowingFullscreenAd());

    EXPECT_EQ(rec.threads.size(), 2u) << "loads on the network thread, the showing on the activity thread";
    // The test's own thread is not among them: nothing is delivered from inside Advance on the
    // caller's thread.
    EXPECT_EQ(rec.threads.count(std::this_thread::get_id()), 0u);
}

TEST(MediationSdk, LoadOutcomesFollowTheBehaviour)
{
    struct Case
    {
        const char* name;
        double fill;
        double failure;
        bool ready;
        const char* line;
    };
    // In the last case both chances are 1, which shows that a network failure wins over a fill.
    const Case cases[] = {
        {"filled", 1.0, 0.0, true, "1.00 i.loaded iu"},
        {"no fill", 0.0, 0.0, false, "1.00 i.loadfail iu 204"},
        {"network failure", 1.0, 1.0, false, "1.00 i.loadfail iu -1009"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MediationBehaviour b = Certain();
        b.interstitial.fillRate = c.fill;
        b.interstitial.loadFailureChance = c.failure;
        MediationSdk sdk;
        sdk.SetBehaviour(b);
        Recorder rec;
        rec.Attach(sdk);
        sdk.LoadInterstitial("iu");
        sdk.LoadInterstitial("iu"); // a load under way is not asked again
        // Runs a second past the due time, so that a callback from the repeated request would show
        // up as an extra line.
        RunUntil(sdk, 2.0);
        EXPECT_EQ(rec.Take(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(sdk.IsInterstitialReady("iu"), c.ready);
    }
}

TEST(MediationSdk, ShowFailuresAreReported)
{
    MediationBehaviour b = Certain();
    b.interstitial.displayFailureChance = 1.0;
    MediationSdk sdk;
    sdk.SetBehaviour(b);
    Recorder rec;
    rec.Attach(sdk);
    // Nothing loaded yet: the network refuses at once.
    sdk.ShowRewardedAd("rv", "p");
    sdk.LoadInterstitial("iu");
    RunUntil(sdk, 1.0);
    // The display is tried after the 0.1 s latency, so the failure is due at 1.10. Its code
    // differs from that of an ad that was never loaded.
    sdk.ShowInterstitial("iu", "interstitial_android");
    RunUntil(sdk, 1.5);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"0.00 r.dispfail rv -24", "1.00 i.loaded iu",
                                                    "1.10 i.dispfail iu -23"}));
    EXPECT_FALSE(sdk.IsShowingFullscreenAd());
}

TEST(MediationSdk, AViewerWhoSkipsGetsNoReward)
{
    MediationBehaviour b = Certain();
    // A skipping viewer leaves as soon as closing is allowed: displayed at 1.10 plus 5 s gives the
    // hide at 6.10. The run goes on to 12.0, past the 11.08 at which a reward would have come.
    b.rewarded.viewerSkipChance = 1.0;
    MediationSdk sdk;
    sdk.SetBehaviour(b);
    Recorder rec;
    rec.Attach(sdk);
    sdk.LoadRewardedAd("rv");
    RunUntil(sdk, 1.0);
    sdk.ShowRewardedAd("rv", "p");
    RunUntil(sdk, 12.0);
    EXPECT_EQ(rec.Take(),
              (std::vector<std::string>{"1.00 r.loaded rv", "1.10 r.displayed rv", "6.10 r.hidden rv"}));
}

TEST(MediationSdk, APlayerClosesOnlyOnceTheButtonIsThereAndEarnsTheRewardByWatching)
{
    MediationSdk sdk;
    sdk.SetBehaviour(Certain());
    // With a player in charge the ad does not close by itself; it stays up until PressClose
    // succeeds.
    sdk.SetInteractive(true);
    Recorder rec;
    rec.Attach(sdk);
    sdk.LoadRewardedAd("rv");
    RunUntil(sdk, 1.0);
    sdk.ShowRewardedAd("rv", "p");
    // The ad was displayed at 1.10 and may be closed from 6.10, so about 3.1 s remain and the
    // press is refused.
    RunUntil(sdk, 3.0);
    EXPECT_GT(sdk.SecondsUntilClose(), 0.0);
    EXPECT_FALSE(sdk.PressClose());
    // The full 10 s ended at 11.10, where the reward falls in this mode, not 0.02 s earlier as
    // with the simulated viewer.
    RunUntil(sdk, 11.5);
    EXPECT_TRUE(sdk.PressClose());
    // The hide is delivered by the next step but carries the time of the press, 11.50.
    sdk.Advance(11.52);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"1.00 r.loaded rv", "1.10 r.displayed rv",
                                                    "11.10 r.reward rv", "11.50 r.hidden rv"}));

    // Closed at the skip button: hidden, no reward.
    sdk.LoadRewardedAd("rv");
    RunUntil(sdk, 13.0);
    sdk.ShowRewardedAd("rv", "p");
    // Displayed at about 13.1, this ad can be closed from about 18.1 and would pay out at about
    // 23.1, so a press at 19 lies between the two.
    RunUntil(sdk, 19.0);
    EXPECT_TRUE(sdk.HandlePointer(1.0f, 1.0f, false)) << "a press on the ad never reaches the game";
    EXPECT_TRUE(sdk.PressClose());
    sdk.Advance(19.1);
    // The first ad's lines were already taken, so a reward found here could only belong to the
    // second.
    const std::vector<std::string> lines = rec.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("r.hidden"), std::string::npos);
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("r.reward"), std::string::npos) << l;
}

// Each run builds a fresh SDK from the seed and makes the same requests at the same simulated
// times, so only the seed can change the result.
TEST(MediationSdk, TheSameSeedGivesTheSameCallbacksAtTheSameTimes)
{
    auto run = [](std::uint64_t i_Seed)
    {
        MediationBehaviour b; // the shipped randomness: latencies, fills and failures drawn
        b.interstitial.fillRate = 0.5;
        b.interstitial.loadFailureChance = 0.2;
        MediationSdk sdk(i_Seed);
        sdk.SetBehaviour(b);
        Recorder rec;
        rec.Attach(sdk);
        for (int i = 0; i < 20; ++i)
        {
            sdk.LoadInterstitial("a");
            sdk.LoadInterstitial("b");
            sdk.LoadRewardedAd("c");
            RunUntil(sdk, sdk.Now() + 2.5);
            sdk.ShowInterstitial("a", "x"); // ready or not
        }
        // Two threads deliver within one step in either order; what and when is what counts.
        std::vector<std::string> lines = rec.Take();
        // Sorting as text does not give the order in time, but both runs are sorted alike, so
        // equal sets of events compare equal.
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::vector<std::string> first = run(7);
    EXPECT_EQ(first, run(7));
    // Guards against a seed that is ignored, which would let the comparison above pass.
    EXPECT_NE(first, run(8));
}

TEST(MediationBehaviour, ABadFieldIsNamedWithWhatWasExpected)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    // Each message starts with the document's name and the path of the field. The misspelt
    // fil_rate must be refused as well, since skipping it would quietly leave the default in
    // place.
    const Case cases[] = {
        {R"({"rewarded": {"fill_rate": 2}})", "t.json: /rewarded/fill_rate: expected a chance from 0 to 1"},
        {R"({"threads": 1})", "t.json: /threads: expected 2 to 8 threads"},
        {R"({"banner": {"load_latency_seconds": [3, 1]}})",
         "t.json: /banner/load_latency_seconds: expected [min, max]"},
        {R"({"interstitial": {"fil_rate": 0.5}})", "t.json: /interstitial/fil_rate"},
        {R"({"consent_dialog_state": 3})", "t.json: /consent_dialog_state: expected 0 (unknown)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const JsonDocument doc = JsonDocument::Parse(c.json, "t.json");
        try
        {
            MediationBehaviour::Parse(doc.Root());
            // Reached only when Parse throws nothing, which would otherwise let the case pass.
            ADD_FAILURE() << "accepted";
        }
        catch (const AssetError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MediationBehaviour, TheShippedFileReads)
{
    const MediationBehaviour b =
        MediationBehaviour::LoadFile(std::string(VOXLOOP_SOURCE_DIR) + "/assets/config/AdNetwork.json");
    EXPECT_GE(b.threads, 2);
    // The ad has to outlast its close delay, or there would be no time in which a viewer could
    // skip it.
    EXPECT_GT(b.rewarded.durationSeconds, b.rewarded.closeAfterSeconds);
}

} // namespace
} // namespace vx
