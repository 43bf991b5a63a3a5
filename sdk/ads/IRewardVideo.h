// One mediation network's rewarded-video part, as its adapter drives it.
// Depends on: sdk/ads (RewardVideoEvents).
#pragma once

namespace TavroGamesSDKSlim
{

class RewardVideoEvents;

class IRewardVideo
{
public:
    virtual ~IRewardVideo() = default;
    virtual void Initialize() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd) = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedRewardVideoLoad() = 0;
};

} // namespace TavroGamesSDKSlim
