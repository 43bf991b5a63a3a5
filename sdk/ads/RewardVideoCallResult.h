// What a rewarded-video request answers at once; the outcome itself arrives through the hubs.
// Depends on: nothing.
#pragma once

namespace TavroGamesSDKSlim
{

enum class eRewardVideoCallResult : int
{
    Success = 0,
    AdsMediationNotInitialized = 1,
    AdsMediationIsDisabledByRemoteSettings = 2,
    RewardVideoIsDisabledByRemoteSettings = 3,
    RewardVideoIsNotAvailable = 4,
};

} // namespace TavroGamesSDKSlim
