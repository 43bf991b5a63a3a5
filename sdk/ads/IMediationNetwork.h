// What the ads manager knows of an ad network: start-up, availability, the show, hide and load
// requests of the three formats (raised back through the hub it is handed), and the network's
// three format parts. The adapters (MAX, ironSource, the placeholder) implement it.
// Depends on: platform/core (Event), sdk/ads (the format interfaces).
#pragma once

#include "platform/core/Event.h"

#include <functional>

namespace TavroGamesSDKSlim
{

class BannerEvents;
class InterstitialEvents;
class RewardVideoEvents;
class IBanner;
class IInterstitial;
class IRewardVideo;

class IMediationNetwork
{
public:
    using Action = std::function<void()>;

    virtual ~IMediationNetwork() = default;

    virtual bool IsInit() const = 0;
    virtual void SetIsInit(bool i_IsInit) = 0;
    // Calls i_InitializedCallback once the network has started.
    virtual void Init(Action i_InitializedCallback) = 0;
    virtual void OnValidate() = 0;
    virtual void SetRefs() = 0;
    // The format requests go to the network's parts unless an adapter says otherwise.
    virtual bool IsInterstitialAvailable();
    virtual bool IsRewardVideoAvailable();
    virtual void ShowBanner(BannerEvents* i_BannerEvents);
    virtual void ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd);
    virtual void ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd);
    virtual void HideBanner();
    virtual void DestroyBanner();
    virtual void LoadInterstitial();
    virtual void ShowMediationDebugger() = 0;
    virtual void OnApplicationPause(bool i_Pause) = 0;
    // Raised whenever an interstitial has loaded; raised when the network has started.
    virtual vx::Event<>& OnInterstitialAdReadyEvent() = 0;
    virtual vx::Event<>& OnInitializedCallback() = 0;
    virtual IBanner* Banner() = 0;
    virtual IInterstitial* Interstitial() = 0;
    virtual IRewardVideo* RewardVideo() = 0;
};

} // namespace TavroGamesSDKSlim
