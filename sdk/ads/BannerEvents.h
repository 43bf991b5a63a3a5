// The callback hub of the banner: the placement and the four callback lists the adapter
// raises (destroyed, shown, hidden, failed); global and per-request as for rewarded videos.
// Depends on: sdk/ads (AdCallbackList, IAdNetworkError).
#pragma once

#include "sdk/ads/AdCallbackList.h"
#include "sdk/ads/IAdNetworkError.h"

#include <string>

namespace TavroGamesSDKSlim
{

class BannerEvents
{
public:
    using BannerDestroyed = AdCallbackList<const std::string&>;
    using BannerShown = AdCallbackList<const std::string&>;
    using BannerHidden = AdCallbackList<const std::string&>;
    using BannerFailed = AdCallbackList<const std::string&, const IAdNetworkError&>;

    std::string PlacementId = "None";
    BannerDestroyed DestroyedEvent;
    BannerShown ShownEvent;
    BannerHidden HiddenEvent;
    BannerFailed FailedEvent;

    void OnDestroyed() const { DestroyedEvent.Invoke(PlacementId); }
    void OnShown() const { ShownEvent.Invoke(PlacementId); }
    void OnHidden() const { HiddenEvent.Invoke(PlacementId); }
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const
    {
        FailedEvent.Invoke(PlacementId, i_AdNetworkError);
    }

    void InjectCallBacks(const BannerEvents& i_Source, bool i_Append);
    void ResetCallbacks(const BannerEvents& i_Global, BannerDestroyed::Fn i_Destroyed,
                        BannerShown::Fn i_Shown, BannerHidden::Fn i_Hidden, BannerFailed::Fn i_Failed,
                        const std::string& i_PlacementId);
    void ClearAll();
};

} // namespace TavroGamesSDKSlim
