// A simulated ad-mediation SDK, with the calls a MAX-style adapter makes and nothing more:
// start-up with a consent-dialog state, banners, interstitials and rewarded videos (load with
// a latency, a fill rate and failure codes, ready checks, show) and their callbacks. How it
// behaves is data (MediationBehaviour).
//
// Threads and time: the SDK's clock is published by the frame thread (Advance, in the world's
// input phase: the run's unscaled time, which headless is the simulated clock). Callbacks are
// delivered from threads of the SDK's own: load and start-up outcomes from a network thread,
// display, reward and hide from an activity thread (more threads share these by ad unit).
// Advance hands the threads every event due at or before the new time and waits until they
// have delivered them, so a callback is always delivered in the frame it falls due, and the
// same seed gives the same callbacks at the same frames. During a delivery, CurrentDelivery()
// on that thread gives the event's (due time, sequence), for receivers that must order what
// several threads handed them.
//
// Full-screen ads: in a window (SetInteractive) the SDK draws the ad over the game as an
// overlay, with a countdown and a close button the player presses; headless a simulated
// viewer closes an interstitial as soon as it may and watches a rewarded video to its end
// (or skips it, by the behaviour's chance).
// Depends on: platform/core (World service and system, Random), platform/render (overlay).
#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/vendor/mediation/MediationBehaviour.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx
{

// ---- Types the callbacks carry ----

enum class eConsentDialogState
{
    Unknown = 0,
    Applies = 1,
    DoesNotApply = 2,
};

struct MediationSdkConfiguration
{
    eConsentDialogState ConsentDialogState = eConsentDialogState::Unknown;
};

enum class eBannerPosition
{
    TopCenter,
    BottomCenter,
};

struct MediationReward
{
    std::string Label = "coins";
    int Amount = 1;
};

struct MediationAdInfo
{
    std::string AdUnitIdentifier;
    std::string NetworkName = "Simulated";
    std::string Placement;
};

struct MediationDelivery
{
    double due = 0.0;
    std::uint64_t seq = 0;
};

// A callback list that SDK threads raise while the frame thread may add or remove listeners.
template <class... Args>
class SdkCallback
{
public:
    using Fn = std::function<void(Args...)>;
    std::uint32_t Add(Fn i_Fn)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Listeners.push_back({++m_Next, std::move(i_Fn)});
        return m_Next;
    }
    void Remove(std::uint32_t i_Token)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (std::size_t i = 0; i < m_Listeners.size(); ++i)
            if (m_Listeners[i].first == i_Token)
            {
                m_Listeners.erase(m_Listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Listeners.clear();
    }
    void Raise(Args... i_Args) const
    {
        std::vector<std::pair<std::uint32_t, Fn>> copy;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            copy = m_Listeners;
        }
        for (auto& l : copy)
            l.second(i_Args...);
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::pair<std::uint32_t, Fn>> m_Listeners;
    std::uint32_t m_Next = 0;
};

class MediationSdk final : public IWorldService, public IWorldSystem, public IOverlaySource
{
public:
    // ---- Callbacks (called on the SDK's threads) ----
    SdkCallback<const MediationSdkConfiguration&> OnSdkInitialized;
    SdkCallback<const std::string&, int> OnBannerAdLoadFailed;
    SdkCallback<const std::string&> OnInterstitialLoaded;
    SdkCallback<const std::string&, const MediationAdInfo&> OnInterstitialAdLoaded;
    SdkCallback<const std::string&, int> OnInterstitialLoadFailed;
    SdkCallback<const std::string&, int> OnInterstitialAdFailedToDisplay;
    SdkCallback<const std::string&> OnInterstitialDisplayed;
    SdkCallback<const std::string&> OnInterstitialHidden;
    SdkCallback<const std::string&> OnRewardedAdLoaded;
    SdkCallback<const std::string&, int> OnRewardedAdLoadFailed;
    SdkCallback<const std::string&, int> OnRewardedAdFailedToDisplay;
    SdkCallback<const std::string&> OnRewardedAdDisplayed;
    SdkCallback<const std::string&> OnRewardedAdClicked;
    SdkCallback<const std::string&> OnRewardedAdHidden;
    SdkCallback<const std::string&, const MediationReward&> OnRewardedAdReceivedReward;

    // A free-standing SDK (tests): the caller publishes the clock with Advance.
    explicit MediationSdk(std::uint64_t i_Seed = 1);
    ~MediationSdk() override;
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // The world's SDK, made on first use and fed the world's unscaled time every frame.
    static MediationSdk& Of(World& io_World);
    static MediationSdk* FindIn(World& i_World) { return i_World.FindService<MediationSdk>(); }

    // Before InitializeSdk; the threads start with the first call that needs them.
    void SetBehaviour(const MediationBehaviour& i_Behaviour);
    // The run's seed: every load and show draws from a generator of (seed, ad unit, request).
    void SetSeed(std::uint64_t i_Seed) { m_Seed = i_Seed; }
    const MediationBehaviour& Behaviour() const { return m_Behaviour; }
    // A window: full-screen ads are drawn and closed by the player, not by the simulated viewer.
    void SetInteractive(bool i_Interactive) { m_Interactive = i_Interactive; }

    // ---- Start-up ----
    void SetSdkKey(const std::string& i_Key);
    void InitializeSdk();
    bool IsInitialized() const;
    void SetHasUserConsent(bool i_Consent);
    bool HasUserConsent() const;
    void ShowMediationDebugger();

    // ---- Banners ----
    void CreateBanner(const std::string& i_AdUnit, eBannerPosition i_Position);
    void DestroyBanner(const std::string& i_AdUnit);
    void SetBannerBackgroundColor(const std::string& i_AdUnit, std::uint32_t i_Rgba);
    void SetBannerPlacement(const std::string& i_AdUnit, const std::string& i_Placement);
    void ShowBanner(const std::string& i_AdUnit);
    void HideBanner(const std::string& i_AdUnit);
    bool IsBannerVisible(const std::string& i_AdUnit) const;

    // ---- Interstitials and rewarded videos ----
    void LoadInterstitial(const std::string& i_AdUnit);
    bool IsInterstitialReady(const std::string& i_AdUnit) const;
    void ShowInterstitial(const std::string& i_AdUnit, const std::string& i_Placement,
                          const std::string& i_CustomData = {});
    void LoadRewardedAd(const std::string& i_AdUnit);
    bool IsRewardedAdReady(const std::string& i_AdUnit) const;
    void ShowRewardedAd(const std::string& i_AdUnit, const std::string& i_Placement,
                        const std::string& i_CustomData = {});

    // ---- Clock (frame thread) ----
    // Publishes i_Now and returns once every event due at or before it has been delivered.
    void Advance(double i_Now);
    double Now() const;
    // The event being delivered on the calling thread, or null outside a delivery.
    static const MediationDelivery* CurrentDelivery();

    // ---- The full-screen ad on screen (frame thread) ----
    bool IsShowingFullscreenAd() const { return m_Showing.active; }
    // The placement the ad on screen (or the last one) was shown with.
    const std::string& ShowingPlacement() const { return m_Showing.placement; }
    // Seconds until the close button appears, 0 once it is there.
    double SecondsUntilClose() const;
    // The player's press in window pixels; true when the ad on screen took it (every press
    // while a full-screen ad is up: the game under it gets none).
    bool HandlePointer(float i_X, float i_Y, bool i_Released);
    // Presses the close button if it is there (the player's click, tests).
    bool PressClose();
    void BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer) override;

    void OnInputPhase() override;

private:
    struct Unit
    {
        bool loading = false;
        bool ready = false;
        std::uint64_t serial = 0; // loads asked for so far, for the per-load random draws
    };
    struct Pending
    {
        double due;
        std::uint64_t seq;
        std::function<void()> deliver;
    };
    struct Showing
    {
        bool active = false;
        bool rewarded = false;
        std::string adUnit;
        std::string placement;
        double shownAt = 0.0; // displayed
        double duration = 0.0;
        double closeAfter = 0.0;
        double endsAt = -1.0; // headless: when the simulated viewer's close takes it off
        bool rewardScheduled = false;
    };

    // Which thread delivers: 0 the network thread, 1 the activity thread.
    void Schedule(int i_Lane, const std::string& i_AdUnit, double i_Due, std::function<void()> i_Deliver);
    void EnsureThreads();
    void WorkerLoop(std::size_t i_Index);
    Random DrawFor(const std::string& i_AdUnit, std::uint64_t i_Serial, std::uint32_t i_Salt) const;
    void Load(bool i_Rewarded, const std::string& i_AdUnit);
    void Show(bool i_Rewarded, const std::string& i_AdUnit, const std::string& i_Placement);
    void Close(bool i_Watched);

    World* m_World = nullptr;
    std::uint64_t m_Seed;
    MediationBehaviour m_Behaviour;
    bool m_Interactive = false;

    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkCv;
    std::condition_variable m_DoneCv;
    std::vector<std::thread> m_Threads;
    std::vector<std::vector<Pending>> m_Queues;   // per thread, not yet due
    std::vector<std::vector<Pending>> m_Released; // per thread, due, to deliver now
    std::size_t m_Outstanding = 0;
    bool m_Stop = false;
    double m_Now = 0.0;
    std::uint64_t m_NextSeq = 0;

    std::string m_SdkKey;
    bool m_Initializing = false;
    bool m_Initialized = false;
    bool m_HasUserConsent = false;
    int m_DebuggerShown = 0;
    std::map<std::string, Unit> m_Interstitials;
    std::map<std::string, Unit> m_Rewarded;
    struct Banner
    {
        bool created = false;
        bool visible = false;
        bool loaded = false;
        std::uint64_t serial = 0;
        std::string placement;
    };
    std::map<std::string, Banner> m_Banners;

    // Frame thread only.
    Showing m_Showing;
    float m_ScreenW = 540.0f;
    float m_ScreenH = 960.0f;
};

} // namespace vx
