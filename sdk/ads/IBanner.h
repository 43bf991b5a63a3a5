// One mediation network's banner part, as its adapter drives it.
// Depends on: sdk/ads (BannerEvents).
#pragma once

namespace TavroGamesSDKSlim
{

class BannerEvents;

class IBanner
{
public:
    virtual ~IBanner() = default;
    virtual void Initialize() = 0;
    virtual void ShowBanner(BannerEvents* i_BannerEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void SimulateFailedBannerLoad() = 0;
    virtual void OnApplicationPause(bool i_Pause) = 0;
};

} // namespace TavroGamesSDKSlim
