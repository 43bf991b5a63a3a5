// The ironSource adapter: the same shape as the MAX one, but its start-up does nothing, so used
// alone it never reports the network started. Its format parts only answer and forward; no
// ironSource SDK is linked.
// Depends on: sdk/ads (IMediationNetwork and the format interfaces), platform/core.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/ads/IBanner.h"
#include "sdk/ads/IInterstitial.h"
#include "sdk/ads/IMediationNetwork.h"
#include "sdk/ads/IRewardVideo.h"

namespace TavroGamesSDKSlim
{

// Accepts banner requests without effect: the hub is neither kept nor raised, so it need not
// outlive the call.
class IronSourceBanner : public vx::ComponentT<IronSourceBanner>, public IBanner
{
public:
    void Initialize() override {}
    void ShowBanner(BannerEvents* i_BannerEvents) override { (void)i_BannerEvents; }
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
};

// Reports itself unavailable, so callers that check first do not go on to ShowInterstitial.
class IronSourceInterstitial : public vx::ComponentT<IronSourceInterstitial>, public IInterstitial
{
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    // Raises nothing, so a caller that skips the availability check gets neither an open, a close
    // nor a failure event.
    void ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd) override
    {
        (void)i_InterstitialEvents;
        (void)i_IsDummyAd;
    }
    // Has no result to wait for: availability stays false afterwards.
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
};

// Holds no state; as with the interstitial part, the answer stays false whatever was called
// before.
class IronSourceRewardVideo : public vx::ComponentT<IronSourceRewardVideo>, public IRewardVideo
{
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd) override
    {
        (void)i_RewardVideoEvents;
        (void)i_IsDummyAd;
    }
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
};

// Relies on the base class to forward format requests to the parts its accessors return. The parts
// are separate components reached through handles.
class IronSourceMediation : public vx::ComponentT<IronSourceMediation>, public IMediationNetwork
{
public:
    IronSourceMediation() = default;
    // Only the bases are copied. The flag, handles and events start at their defaults, so the copy
    // finds its own parts and does not carry over the source's listeners.
    IronSourceMediation(const IronSourceMediation& i_Other)
        : ComponentT<IronSourceMediation>(i_Other), IMediationNetwork(i_Other)
    {
    }

    bool IsInit() const override { return m_IsInit; }
    // With Init leaving the flag alone, this setter is what can turn IsInit true. It raises no
    // event.
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    // Does nothing: IsInit stays false and the callback is never called.
    void Init(Action i_InitializedCallback) override { (void)i_InitializedCallback; }
    // Repeating this is harmless to parts already found, because SetRefs keeps filled handles.
    void OnValidate() override { SetRefs(); }
    void SetRefs() override;
    void ShowMediationDebugger() override {}
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    vx::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    // Hands out the adapter's own event, so the reference is valid only as long as the adapter.
    // Init does not raise it.
    vx::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    IBanner* Banner() override;
    IInterstitial* Interstitial() override;
    IRewardVideo* RewardVideo() override;

    // Fills the handles early; the accessors check again, so they also work before this has run.
    void Awake() override { SetRefs(); }

private:
    bool m_IsInit = false;
    // May be empty until SetRefs or an accessor runs, so go through the accessors.
    vx::Handle<IronSourceBanner> m_IronSourceBanner;
    vx::Handle<IronSourceInterstitial> m_IronSourceInterstitial;
    vx::Handle<IronSourceRewardVideo> m_IronSourceRewardVideo;
    vx::Event<> m_OnInterstitialAdReadyEvent;
    vx::Event<> m_OnInitializedCallback;
};

} // namespace TavroGamesSDKSlim
