// One mediation network's interstitial part, as its adapter drives it.
// Depends on: sdk/ads (InterstitialEvents).
#pragma once

namespace TavroGamesSDKSlim
{

class InterstitialEvents;

class IInterstitial
{
public:
    virtual ~IInterstitial() = default;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedInterstitialLoad() = 0;
};

} // namespace TavroGamesSDKSlim
