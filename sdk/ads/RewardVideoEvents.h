// The callback hub of rewarded videos: the placement of the current request and the four
// callback lists the adapter raises (open, success, close, fail). The ads manager keeps one
// global hub that game code subscribes to and one per-request hub that starts from a copy of
// the global listeners and adds the caller's own callbacks last.
// Depends on: sdk/ads (AdCallbackList, IAdNetworkError).
#pragma once

#include "sdk/ads/AdCallbackList.h"
#include "sdk/ads/IAdNetworkError.h"

#include <string>

namespace TavroGamesSDKSlim
{

class RewardVideoEvents
{
public:
    using RewardVideoSuccess = AdCallbackList<const std::string&>;
    using RewardVideoOpen = AdCallbackList<const std::string&>;
    using RewardVideoClose = AdCallbackList<const std::string&, bool>;
    using RewardVideoFail = AdCallbackList<const std::string&, const IAdNetworkError&>;

    std::string PlacementId = "None";
    RewardVideoSuccess SuccessEvent;
    RewardVideoOpen OpenEvent;
    RewardVideoClose CloseEvent;
    RewardVideoFail FailEvent;

    // Each calls its list with the current placement first.
    void OnSuccess() const { SuccessEvent.Invoke(PlacementId); }
    void OnOpened() const { OpenEvent.Invoke(PlacementId); }
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const
    {
        FailEvent.Invoke(PlacementId, i_AdNetworkError);
    }
    void OnClosed(bool i_IsRVSuccess) const { CloseEvent.Invoke(PlacementId, i_IsRVSuccess); }

    // Appends the source's four lists to these (i_Append), or replaces these by them.
    void InjectCallBacks(const RewardVideoEvents& i_Source, bool i_Append);
    // Arms this per-request hub: exactly the global listeners, then the per-call callbacks
    // (any may be empty) in field order; a placement of "None" keeps the previous one.
    void ResetCallbacks(const RewardVideoEvents& i_Global, RewardVideoSuccess::Fn i_Success,
                        RewardVideoOpen::Fn i_Open, RewardVideoClose::Fn i_Close, RewardVideoFail::Fn i_Fail,
                        const std::string& i_PlacementId);

    // Empties the lists and forgets the placement (world teardown of the global hub).
    void ClearAll();
};

} // namespace TavroGamesSDKSlim
