/*
 * Builds and empties the callback lists of a rewarded-video hub. ResetCallbacks relies on
 * InjectCallBacks to replace the old lists before it adds the caller's callbacks, so a reused hub
 * doesn't call listeners of an earlier request.
 */
#include "sdk/ads/RewardVideoEvents.h"

#include <utility>

namespace TavroGamesSDKSlim
{

void RewardVideoEvents::InjectCallBacks(const RewardVideoEvents& i_Source, bool i_Append)
{
    // Replacing from oneself would empty the lists before copying them.
    if (&i_Source == this)
    {
        if (i_Append)
        {
            // Appending from a separate copy avoids reading a list while it grows; the copy has
            // another address, so the call recurses only once and each listener ends up in the hub
            // twice.
            const RewardVideoEvents copy = i_Source;
            InjectCallBacks(copy, true);
        }
        return;
    }
    if (!i_Append)
    {
        SuccessEvent.Clear();
        OpenEvent.Clear();
        CloseEvent.Clear();
        FailEvent.Clear();
    }
    SuccessEvent.Append(i_Source.SuccessEvent);
    OpenEvent.Append(i_Source.OpenEvent);
    CloseEvent.Append(i_Source.CloseEvent);
    FailEvent.Append(i_Source.FailEvent);
}

void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_Global, RewardVideoSuccess::Fn i_Success,
                                       RewardVideoOpen::Fn i_Open, RewardVideoClose::Fn i_Close,
                                       RewardVideoFail::Fn i_Fail, const std::string& i_PlacementId)
{
    InjectCallBacks(i_Global, false);
    SuccessEvent.Add(std::move(i_Success));
    OpenEvent.Add(std::move(i_Open));
    CloseEvent.Add(std::move(i_Close));
    FailEvent.Add(std::move(i_Fail));
    // After a request for "SlowDownPowerup", passing "None" leaves that placement set.
    if (i_PlacementId != "None")
        PlacementId = i_PlacementId;
}

void RewardVideoEvents::ClearAll()
{
    SuccessEvent.Clear();
    OpenEvent.Clear();
    CloseEvent.Clear();
    FailEvent.Clear();
    PlacementId = "None";
}

} // namespace TavroGamesSDKSlim
