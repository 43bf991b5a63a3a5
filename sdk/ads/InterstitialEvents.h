// The callback hub of interstitials: the placement and the four callback lists the adapter
// raises (open, close, shown, shown-fail); global and per-request as for rewarded videos.
// Depends on: sdk/ads (AdCallbackList, IAdNetworkError).
#pragma once

#include "sdk/ads/AdCallbackList.h"
#include "sdk/ads/IAdNetworkError.h"

#include <string>

namespace TavroGamesSDKSlim
{

class InterstitialEvents
{
public:
    using InterstitialOpen = AdCallbackList<const std::string&>;
    using InterstitialClose = AdCallbackList<const std::string&>;
    using InterstitialShown = AdCallbackList<const std::string&>;
    using InterstitialShownFail = AdCallbackList<const std::string&, const IAdNetworkError&>;

    std::string PlacementId = "None";
    InterstitialOpen OpenEvent;
    InterstitialClose CloseEvent;
    InterstitialShown ShownEvent;
    InterstitialShownFail ShownFailEvent;

    void OnOpened() const { OpenEvent.Invoke(PlacementId); }
    void OnClosed() const { CloseEvent.Invoke(PlacementId); }
    void OnShownSuccess() const { ShownEvent.Invoke(PlacementId); }
    void OnShownFailed(const IAdNetworkError& i_AdNetworkError) const
    {
        ShownFailEvent.Invoke(PlacementId, i_AdNetworkError);
    }

    void InjectCallBacks(const InterstitialEvents& i_Source, bool i_Append);
    void ResetCallbacks(const InterstitialEvents& i_Global, InterstitialOpen::Fn i_Open,
                        InterstitialClose::Fn i_Close, InterstitialShown::Fn i_Shown,
                        InterstitialShownFail::Fn i_ShownFail, const std::string& i_PlacementId);
    void ClearAll();
};

} // namespace TavroGamesSDKSlim
