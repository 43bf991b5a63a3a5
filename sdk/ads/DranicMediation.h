// The placeholder adapter of a sibling publisher network: it starts at once and shows nothing.
// Its interstitial and rewarded parts always answer available and never raise a callback, so
// a rewarded video asked of it never closes; its banner reports shown and hidden.
// Depends on: sdk/ads (IMediationNetwork and the format interfaces), platform/core.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/ads/IBanner.h"
#include "sdk/ads/IInterstitial.h"
#include "sdk/ads/IMediationNetwork.h"
#include "sdk/ads/IRewardVideo.h"

#include <string>

namespace TavroGamesSDKSlim
{

// Each ShowBanner call replaces the remembered hub, and HideBanner raises the latest one.
class DranicBanner : public vx::ComponentT<DranicBanner>, public IBanner
{
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override {}
    // A null hub is accepted: the request is still recorded, but nothing is raised.
    void ShowBanner(BannerEvents* i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    bool IsBannerRequested() const { return m_IsBannerRequested; }

private:
    // Borrowed, not owned: the hub must outlive its use here, as HideBanner calls through this
    // pointer until another ShowBanner replaces it.
    BannerEvents* m_BannerEventsDummy = nullptr;
    // Turns true on the first ShowBanner; hiding and destroying leave it true.
    bool m_IsBannerRequested = false;
};

class DranicInterstitial : public vx::ComponentT<DranicInterstitial>, public IInterstitial
{
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return true; }
    // Drops both arguments, so a caller must not wait for a hub event before going on.
    void ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd) override
    {
        (void)i_InterstitialEvents;
        (void)i_IsDummyAd;
    }
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
};

// Stateless like the interstitial part: the availability answer is the same before Initialize and
// after a show.
class DranicRewardVideo : public vx::ComponentT<DranicRewardVideo>, public IRewardVideo
{
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    void ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd) override
    {
        (void)i_RewardVideoEvents;
        (void)i_IsDummyAd;
    }
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
};

// Reaches its parts through handles to components, and the accessors refill an empty handle. The
// show, hide and load requests use the base class's forwarding to those accessors.
class DranicMediation : public vx::ComponentT<DranicMediation>, public IMediationNetwork
{
public:
    DranicMediation() = default;
    // Copies the bases only. The init flag, handles and events start fresh, so a copy looks up its
    // own parts instead of taking over the source's handles.
    DranicMediation(const DranicMediation& i_Other)
        : ComponentT<DranicMediation>(i_Other), IMediationNetwork(i_Other)
    {
    }

    bool IsInit() const override { return m_IsInit; }
    // Changes the flag alone; no part is started and no event raised.
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    void Init(Action i_InitializedCallback) override;
    void OnValidate() override { SetRefs(); }
    void SetRefs() override;
    void ShowMediationDebugger() override {}
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    vx::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    vx::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    IBanner* Banner() override;
    IInterstitial* Interstitial() override;
    IRewardVideo* RewardVideo() override;

    // A null argument empties the handle, and the next Banner call then searches or adds again.
    void SetVorsenaBanner(DranicBanner* i_Banner) { m_VorsenaBanner.Reset(i_Banner); }
    void SetVorsenaInterstitial(DranicInterstitial* i_Interstitial)
    {
        m_VorsenaInterstitial.Reset(i_Interstitial);
    }
    void SetVorsenaRewardVideo(DranicRewardVideo* i_RewardVideo)
    {
        m_VorsenaRewardVideo.Reset(i_RewardVideo);
    }

    void Awake() override { SetRefs(); }

private:
    bool m_IsInit = false;
    // Read these three through Banner, Interstitial and RewardVideo, which fill an empty handle
    // first.
    vx::Handle<DranicBanner> m_VorsenaBanner;
    vx::Handle<DranicInterstitial> m_VorsenaInterstitial;
    vx::Handle<DranicRewardVideo> m_VorsenaRewardVideo;
    vx::Event<> m_OnInterstitialAdReadyEvent;
    vx::Event<> m_OnInitializedCallback;
};

} // namespace TavroGamesSDKSlim
