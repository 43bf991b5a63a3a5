/*
 * Drives the MAX adapter against a simulated ad SDK, frame by frame, and checks what reaches game
 * code and when. The SDK raises its events on threads of its own, the dispatcher passes them on in
 * the main thread's frame, and the hub callbacks write lines that the tests compare in order. Time
 * moves only as frames are run, so the latencies set in the behaviour become known points on the
 * clock. The last part compares two other adapters, one that does not start and one that starts at
 * once.
 */
#include "sdk/ads/MAXMediation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"
#include "sdk/ads/BannerEvents.h"
#include "sdk/ads/DranicMediation.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/ads/InterstitialEvents.h"
#include "sdk/ads/IronSourceMediation.h"
#include "sdk/ads/MAXBanner.h"
#include "sdk/ads/MAXInterstitial.h"
#include "sdk/ads/MAXRewardVideo.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/RewardVideoEvents.h"
#include "sdk/core/AudioUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace TavroGamesSDKSlim
{
namespace
{

// Pins the latencies and fills so that tests can work out event times: the network starts after
// 0.5 s, a load is filled after exactly 1 s because minimum and maximum are equal, and an ad is on
// screen 0.1 s after it is asked for. An interstitial shown at t is therefore closed soon after t
// + 3.1 s. Chances not set here keep their defaults, and tests change single fields on a copy.
vx::MediationBehaviour Certain()
{
    vx::MediationBehaviour b;
    b.initLatencySeconds = 0.5;
    for (vx::AdFormatBehaviour* f : {&b.interstitial, &b.rewarded, &b.banner})
    {
        f->fillRate = 1.0;
        f->loadLatencyMin = f->loadLatencyMax = 1.0;
        f->displayLatency = 0.1;
    }
    b.rewarded.durationSeconds = 10.0;
    b.rewarded.closeAfterSeconds = 5.0;
    b.interstitial.durationSeconds = 5.0;
    b.interstitial.closeAfterSeconds = 3.0;
    return b;
}

// A world with the ads manager's object: the dispatcher and the MAX adapter with its parts.
class MAXAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sdk = &vx::MediationSdk::Of(m_World);
        m_Sdk->SetBehaviour(Certain());
        vx::GameObject* go = m_World.CreateObject("AdsManager");
        m_Dispatcher = go->AddComponent<MainThreadDispatcher>();
        m_Max = go->AddComponent<MAXMediation>();
        // The thread that runs the fixture also runs the frames, so its id is what Log compares
        // each callback with.
        m_Main = std::this_thread::get_id();
        m_Rv.PlacementId = "SlowDownPowerup";
        m_Rv.OpenEvent.Add([this](const std::string& p) { Log("open " + p); });
        m_Rv.SuccessEvent.Add([this](const std::string& p) { Log("success " + p); });
        m_Rv.CloseEvent.Add([this](const std::string& p, bool s)
                            { Log("close " + p + (s ? " true" : " false")); });
        m_Rv.FailEvent.Add([this](const std::string& p, const IAdNetworkError& e)
                           { Log("fail " + p + " " + e.ToString()); });
        // The interstitial hub gets no placement of its own, so its lines end in the default
        // "None".
        m_In.OpenEvent.Add([this](const std::string& p) { Log("i.open " + p); });
        m_In.ShownEvent.Add([this](const std::string& p) { Log("i.shown " + p); });
        m_In.CloseEvent.Add([this](const std::string& p) { Log("i.close " + p); });
        m_In.ShownFailEvent.Add([this](const std::string& p, const IAdNetworkError& e)
                                { Log("i.fail " + p + " " + e.ToString()); });
    }

    void Log(const std::string& i_Line)
    {
        // Every hub callback reaches game code on the main thread.
        EXPECT_EQ(std::this_thread::get_id(), m_Main) << i_Line;
        m_Log.push_back(i_Line);
    }
    // Runs whole frames at 60 per second, with the count rounded: 0.04 s is 2 frames, 0.05 s is 3
    // and 1.1 s is 66. Waits in the tests are a little longer than the latency they cover, because
    // an event due between two frames is noticed only at the next one.
    void Frames(double i_Seconds)
    {
        const int n = static_cast<int>(std::lround(i_Seconds * 60.0));
        for (int i = 0; i < n; ++i)
            m_World.Frame(1.0f / 60.0f);
    }
    // Unscaled time keeps running when a test sets timeScale to 0.
    double Now() const { return m_World.time().unscaledTime; }
    // Moving the vector into the result leaves m_Log empty, so each call returns just the lines
    // logged since the one before.
    std::vector<std::string> Take() { return std::move(m_Log); }

    vx::World m_World;
    vx::MediationSdk* m_Sdk = nullptr;
    MainThreadDispatcher* m_Dispatcher = nullptr;
    MAXMediation* m_Max = nullptr;
    RewardVideoEvents m_Rv;
    InterstitialEvents m_In;
    std::vector<std::string> m_Log;
    std::thread::id m_Main;
};

TEST_F(MAXAdapter, StartsTheNetworkThenItsPartsAfter5And10And14Seconds)
{
    int started = 0;
    m_Max->Init([&] { ++started; });
    // 0.4 s is still short of the 0.5 s start latency; the next 0.2 s go past it.
    Frames(0.4);
    EXPECT_FALSE(m_Max->IsInit());
    Frames(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(m_Max->IsInit());
    EXPECT_TRUE(m_Sdk->HasUserConsent());
    // The rewarded part loads as it initialises, 14 s after the start (plus the 1 s load).
    Frames(14.0);
    // About 14.6 s have run. The network started at 0.5 s and the rewarded part at 14.5 s, so its
    // 1 s load is not due before 15.5 s, which the next 1.1 s cover.
    EXPECT_FALSE(m_Max->IsRewardVideoAvailable());
    Frames(1.1);
    EXPECT_TRUE(m_Max->IsRewardVideoAvailable());
    EXPECT_FALSE(m_Max->IsInterstitialAvailable()) << "the interstitial's first load is the manager's";
    EXPECT_EQ(started, 1);
    // Every loaded interstitial is announced, on the main thread.
    int ready = 0;
    m_Max->OnInterstitialAdReadyEvent().AddFn(
        [&]
        {
            EXPECT_EQ(std::this_thread::get_id(), m_Main);
            ++ready;
        });
    m_Max->LoadInterstitial();
    Frames(1.1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(m_Max->IsInterstitialAvailable());
}

TEST_F(MAXAdapter, FailedLoadsRetryAfter2Then4Then8SecondsAndASuccessResetsTheDelay)
{
    vx::MediationBehaviour noFill = Certain();
    noFill.rewarded.fillRate = 0.0;
    m_Sdk->SetBehaviour(noFill);
    std::mutex mutex;
    std::vector<double> failures;
    // SDK handlers run outside the main thread, hence the lock around the shared vector.
    m_Sdk->OnRewardedAdLoadFailed.Add(
        [&](const std::string&, int)
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Takes the time at which the SDK planned the event, not the frame in which the main
            // thread hears of it, so the dispatcher adds no delay to the measured times.
            failures.push_back(vx::MediationSdk::CurrentDelivery()->due);
        });
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    rv->Initialize(); // loads at 0, fails at 1
    Frames(18.5);
    // Each failure schedules one retry; with the 1 s load, failures come at 1, 4, 9 and 18.
    ASSERT_EQ(failures.size(), 4u);
    const double expected[] = {1.0, 4.0, 9.0, 18.0};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(failures[i], expected[i], 0.05) << i;
    // The delay doubles with each failure: 1 + 2 + 1 = 4, then 4 + 4 + 1 = 9, then 9 + 8 + 1 = 18.
    // The fourth failure has set the delay to 16 s, and that retry is still pending here.
    EXPECT_EQ(rv->RetryAttempt(), 4);
    EXPECT_DOUBLE_EQ(rv->RetryDelay(), 16.0);

    // The interstitial part retries the same way.
    MAXInterstitial* in = m_Max->InterstitialPart();
    in->Initialize();
    vx::MediationBehaviour noInterstitial = noFill;
    noInterstitial.interstitial.fillRate = 0.0;
    m_Sdk->SetBehaviour(noInterstitial);
    // Initialising this part does not load anything, unlike the rewarded part, so the first load
    // has to be asked for.
    in->LoadInterstitial();
    // Counted from that load, the failures at 1, 4 and 9 s fall within 9.5 s. The fourth is due at
    // 9 + 8 + 1 = 18 s, inside the further 9 s that end at 18.5 s.
    Frames(9.5);
    EXPECT_EQ(in->RetryAttempt(), 3);
    EXPECT_DOUBLE_EQ(in->RetryDelay(), 8.0);
    Frames(9.0);
    EXPECT_EQ(in->RetryAttempt(), 4) << "the third retry, 8 s after the third failure, failed too";

    // The retry after 16 s finds an ad: the attempts start again.
    m_Sdk->SetBehaviour(Certain());
    Frames(17.0);
    EXPECT_TRUE(rv->IsRewardVideoAvailable());
    EXPECT_EQ(rv->RetryAttempt(), 0);
    // The next failure (the load after a show) waits 2 s again.
    m_Sdk->SetBehaviour(noFill);
    rv->ShowRewardVideo(&m_Rv, false);
    // The video plays its 10 s, the load asked for after it fails about 1 s later, and the retry 2
    // s after that lies beyond these 12 s. A longer wait would count a second attempt.
    Frames(12.0);
    EXPECT_EQ(rv->RetryAttempt(), 1);
    EXPECT_DOUBLE_EQ(rv->RetryDelay(), 2.0);
}

TEST_F(MAXAdapter, ARewardedVideoClosesWithSuccessExactlyWhenItsRewardArrived)
{
    struct Case
    {
        const char* name;
        // Seconds from the reward to the hide; a negative value puts the reward after the hide.
        // The close is held back for 0.05 s, so a reward 0.03 s late still arrives in time to make
        // it a success.
        double rewardBeforeHide;
        double skipChance;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"reward just before the hide",
         0.02,
         0.0,
         {"open SlowDownPowerup", "success SlowDownPowerup", "close SlowDownPowerup true"}},
        {"reward just after the hide",
         -0.03,
         0.0,
         {"open SlowDownPowerup", "success SlowDownPowerup", "close SlowDownPowerup true"}},
        {"closed at the skip button", 0.02, 1.0, {"open SlowDownPowerup", "close SlowDownPowerup false"}},
    };
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    rv->Initialize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vx::MediationBehaviour b = Certain();
        b.rewarded.rewardBeforeHideSeconds = c.rewardBeforeHide;
        b.rewarded.viewerSkipChance = c.skipChance;
        m_Sdk->SetBehaviour(b);
        // On the first pass this waits for the load started by Initialize, on later passes for the
        // one that follows the previous video.
        Frames(1.1);
        ASSERT_TRUE(rv->IsRewardVideoAvailable());
        rv->ShowRewardVideo(&m_Rv, false);
        Frames(2.0);
        EXPECT_TRUE(AudioUtils::AreAllAudioSourcesMuted()) << "muted while the video plays";
        // Together with the 2 s above this makes 11 s, enough for a 10 s video, its hide and the
        // delayed close.
        Frames(9.0);
        EXPECT_EQ(Take(), c.log);
        EXPECT_FALSE(AudioUtils::AreAllAudioSourcesMuted());
        // The flag has to be cleared with the close; left set, it would turn the skipped video of
        // the last case into a success.
        EXPECT_FALSE(rv->IsRVSuccess()) << "the next showing starts without a reward";
    }
}

TEST_F(MAXAdapter, TheCloseWaitsAFewFramesOfRealTimeAfterTheHide)
{
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    rv->Initialize();
    Frames(1.1);
    rv->ShowRewardVideo(&m_Rv, false);
    double hiddenAt = -1.0;
    m_Sdk->OnRewardedAdHidden.Add([&](const std::string&)
                                  { hiddenAt = vx::MediationSdk::CurrentDelivery()->due; });
    double closedAt = -1.0;
    m_Rv.CloseEvent.Add([&](const std::string&, bool) { closedAt = Now(); });
    m_World.time().timeScale = 0.0f; // as while a power-up's video plays
    Frames(11.0);
    ASSERT_GT(hiddenAt, 0.0);
    // The wait ends at a frame boundary, so the close can come up to one frame later than 0.05 s
    // after the hide. A wait counted in scaled time would not end at all here, since timeScale is
    // 0.
    EXPECT_NEAR(closedAt - hiddenAt, 0.05, 1.0 / 60.0 + 1e-6);
}

TEST_F(MAXAdapter, DisplayFailuresAreReportedAndANewLoadIsAskedAtOnce)
{
    vx::MediationBehaviour b = Certain();
    b.rewarded.displayFailureChance = 1.0;
    b.interstitial.displayFailureChance = 1.0;
    m_Sdk->SetBehaviour(b);
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    MAXInterstitial* in = m_Max->InterstitialPart();
    rv->Initialize();
    in->Initialize();
    in->LoadInterstitial();
    Frames(1.1);
    rv->ShowRewardVideo(&m_Rv, false);
    in->ShowInterstitial(&m_In, false);
    Frames(0.2);
    const std::string rvUnit = MAXRewardVideo::AdUnitId();
    const std::string inUnit = MAXInterstitial::AdUnitId();
    // The interstitial's open comes first because ShowInterstitial raises it before returning,
    // while both failures come 0.1 s later through the dispatcher, in the order of the shows. The
    // rewarded video has no open line, as it did not get onto the screen. The ad unit id is the
    // description part of the error.
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.open None", "fail SlowDownPowerup -23 : " + rvUnit,
                                                "i.fail None -23 : " + inUnit}));
    EXPECT_FALSE(AudioUtils::AreAllAudioSourcesMuted());
    // No close follows a real display failure; both formats load again.
    Frames(1.0);
    EXPECT_TRUE(Take().empty());
    // The loads were asked for at the failure, 0.1 s after the show, and take 1 s; 1.2 s have
    // passed by now.
    EXPECT_TRUE(rv->IsRewardVideoAvailable());
    EXPECT_TRUE(in->IsInterstitialAvailable());
}

TEST_F(MAXAdapter, AnInterstitialOpensAtOnceThenShowsMutedThenClosesAndLoadsTheNext)
{
    MAXInterstitial* in = m_Max->InterstitialPart();
    in->Initialize();
    // Nothing ready: the show only asks for a load.
    in->ShowInterstitial(&m_In, false);
    EXPECT_TRUE(Take().empty());
    Frames(1.1);
    ASSERT_TRUE(in->IsInterstitialAvailable());
    in->ShowInterstitial(&m_In, false);
    // The SDK is given a named default placement in place of "None", while the hub goes on
    // reporting "None" to its listeners.
    EXPECT_EQ(m_Sdk->ShowingPlacement(), "interstitial_android") << "a request under \"None\"";
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.open None"}));
    Frames(0.2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.shown None"}));
    EXPECT_TRUE(AudioUtils::AreAllAudioSourcesMuted());
    Frames(3.0);
    // Shown at 0.1 s and closed 3 s later, so the close falls within the 3.2 s run since the show.
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.close None"}));
    EXPECT_FALSE(AudioUtils::AreAllAudioSourcesMuted());
    Frames(1.1);
    EXPECT_TRUE(in->IsInterstitialAvailable());
}

TEST_F(MAXAdapter, TheDispatcherDrainsOncePerFrameWhatTwoSdkThreadsHandedIt)
{
    std::mutex mutex;
    std::set<std::thread::id> sdkThreads;
    // Called on more than one SDK thread, so the set is filled under a lock.
    auto note = [&](const std::string&)
    {
        std::lock_guard<std::mutex> lock(mutex);
        sdkThreads.insert(std::this_thread::get_id());
    };
    m_Sdk->OnRewardedAdLoaded.Add(note);
    m_Sdk->OnRewardedAdHidden.Add(note);
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    rv->Initialize();
    const std::int64_t drains = m_Dispatcher->DrainCount();
    const std::int64_t frames = m_World.time().frameCount;
    Frames(1.1);
    rv->ShowRewardVideo(&m_Rv, false);
    Frames(11.0);
    // The drain count follows the frames and not the events: frames in which nothing arrived count
    // as well, and a frame with several events still counts one drain.
    EXPECT_EQ(m_Dispatcher->DrainCount() - drains, m_World.time().frameCount - frames);
    // Loads and hides together are heard on two different threads, and neither is the main one.
    // The hub callbacks still pass the thread check in Log.
    EXPECT_EQ(sdkThreads.size(), 2u);
    EXPECT_EQ(sdkThreads.count(m_Main), 0u);
    EXPECT_EQ(Take().size(), 3u);
}

TEST_F(MAXAdapter, ThreeShowsGrantThreeRewardsAndTheSameSeedGivesTheSameFrames)
{
    // Each call builds its own world, SDK, hub and log. The lines hold frame numbers, so two equal
    // logs mean that the events fell in the same frames and not merely in the same order.
    auto run = [](std::uint64_t i_Seed)
    {
        vx::World world;
        vx::MediationSdk& sdk = vx::MediationSdk::Of(world);
        sdk.SetSeed(i_Seed);
        vx::MediationBehaviour b; // drawn latencies and fills
        b.rewarded.fillRate = 0.6;
        // With no display failures, each of the three shows gets as far as a reward and a close;
        // failed loads only delay a show.
        b.rewarded.displayFailureChance = 0.0;
        sdk.SetBehaviour(b);
        vx::GameObject* go = world.CreateObject("AdsManager");
        go->AddComponent<MainThreadDispatcher>();
        MAXRewardVideo* rv = go->AddComponent<MAXMediation>()->RewardVideoPart();
        RewardVideoEvents hub;
        std::vector<std::string> log;
        hub.SuccessEvent.Add([&](const std::string&)
                             { log.push_back(std::to_string(world.time().frameCount) + " success"); });
        hub.CloseEvent.Add(
            [&](const std::string&, bool s)
            { log.push_back(std::to_string(world.time().frameCount) + (s ? " close+" : " close-")); });
        rv->Initialize();
        int shows = 0;
        // Gives the three shows up to 120 s to find a filled load. The loop stops right after the
        // third show, and the 20 s of frames below let that video finish.
        for (int frame = 0; frame < 60 * 120 && shows < 3; ++frame)
        {
            world.Frame(1.0f / 60.0f);
            if (rv->IsRewardVideoAvailable() && !sdk.IsShowingFullscreenAd())
            {
                rv->ShowRewardVideo(&hub, false);
                ++shows;
            }
        }
        for (int frame = 0; frame < 60 * 20; ++frame)
            world.Frame(1.0f / 60.0f);
        return log;
    };
    const std::vector<std::string> log = run(3);
    // Three shows give two lines each: a success at the even index and its close with a reward
    // right after it.
    ASSERT_EQ(log.size(), 6u);
    for (std::size_t i = 0; i < log.size(); i += 2)
    {
        EXPECT_NE(log[i].find("success"), std::string::npos);
        EXPECT_NE(log[i + 1].find("close+"), std::string::npos);
    }
    EXPECT_EQ(log, run(3));
}

TEST_F(MAXAdapter, SimulatedFailureRaisesFailWithCode100ThenACloseWithoutReward)
{
    MAXRewardVideo* rv = m_Max->RewardVideoPart();
    rv->ShowRewardVideo(&m_Rv, true); // the dummy path: only the open
    Frames(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"open SlowDownPowerup"}));
    rv->SimulateFailedRewardVideoLoad();
    // Two frames are enough for the dispatched failure but too short for the close, which waits
    // 0.05 s; the three frames after that bring it. A real display failure, by contrast, is not
    // followed by a close.
    Frames(0.04);
    EXPECT_EQ(Take(), (std::vector<std::string>{"fail SlowDownPowerup 100 : " + MAXRewardVideo::AdUnitId()}));
    Frames(0.05);
    EXPECT_EQ(Take(), (std::vector<std::string>{"close SlowDownPowerup false"}));
    // The close without a reward must leave nothing behind: this success is reported in full
    // although the showing before it failed.
    rv->SimulateShownSuccessAndClose();
    Frames(0.2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"success SlowDownPowerup", "close SlowDownPowerup true"}));
}

TEST_F(MAXAdapter, TheBannerIsCreatedOnTheFirstRequestAndAgainAfterADestroy)
{
    vx::MediationBehaviour b = Certain();
    b.banner.fillRate = 0.0; // each creation reports its one failed load
    m_Sdk->SetBehaviour(b);
    MAXBanner* banner = m_Max->BannerPart();
    banner->Initialize();
    BannerEvents hub;
    hub.ShownEvent.Add([this](const std::string& p) { Log("shown " + p); });
    hub.HiddenEvent.Add([this](const std::string& p) { Log("hidden " + p); });
    hub.DestroyedEvent.Add([this](const std::string& p) { Log("destroyed " + p); });
    hub.FailedEvent.Add([this](const std::string& p, const IAdNetworkError& e)
                        { Log("failed " + p + " " + std::to_string(e.getCode())); });
    // The first request creates the banner. The second finds it there and only reports shown
    // again, which is why a single failed load follows two shown lines. Shown answers the request
    // and does not wait for a filled load.
    banner->ShowBanner(&hub);
    banner->ShowBanner(&hub);
    Frames(1.1);
    // A destroy reports destroyed and then hidden. It also forgets the banner, so the next request
    // creates one anew and gets a second failed load.
    banner->DestroyBanner();
    banner->ShowBanner(&hub);
    Frames(1.1);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"shown None", "shown None", "failed None 204", "destroyed None",
                                        "hidden None", "shown None", "failed None 204"}));
}

TEST(OtherAdapters, IronSourceNeverStartsAndThePlaceholderStartsAtOnceAndShowsNothing)
{
    vx::World world;
    int started = 0;
    IronSourceMediation* iron = world.CreateObject("Iron")->AddComponent<IronSourceMediation>();
    iron->Init([&] { ++started; });
    DranicMediation* dranic = world.CreateObject("Dranic")->AddComponent<DranicMediation>();
    // The callbacks add different amounts, so a total of 10 proves that this one ran once and the
    // one given to IronSource did not run.
    dranic->Init([&] { started += 10; });
    EXPECT_FALSE(iron->IsInit());
    EXPECT_TRUE(dranic->IsInit());
    EXPECT_EQ(started, 10);
    EXPECT_TRUE(dranic->IsRewardVideoAvailable());
    EXPECT_TRUE(dranic->IsInterstitialAvailable());
    RewardVideoEvents rv;
    int raised = 0;
    rv.OpenEvent.Add([&](const std::string&) { ++raised; });
    rv.CloseEvent.Add([&](const std::string&, bool) { ++raised; });
    dranic->ShowRewardVideo(&rv, false);
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_EQ(raised, 0) << "a video asked of the placeholder never closes";
    BannerEvents banner;
    std::vector<std::string> log;
    banner.ShownEvent.Add([&](const std::string&) { log.push_back("shown"); });
    banner.DestroyedEvent.Add([&](const std::string&) { log.push_back("destroyed"); });
    banner.HiddenEvent.Add([&](const std::string&) { log.push_back("hidden"); });
    dranic->ShowBanner(&banner);
    dranic->HideBanner();
    dranic->DestroyBanner();
    // Hiding and destroying together give one destroyed and one hidden, in the same order as the
    // MAX banner's destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "destroyed", "hidden"}));
}

} // namespace
} // namespace TavroGamesSDKSlim
