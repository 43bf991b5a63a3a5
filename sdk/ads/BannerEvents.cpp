/*
 * Fills and empties the four callback lists of a banner hub. ResetCallbacks first takes over the
 * lists of a global hub, then adds one request's callbacks to them. InjectCallBacks copies lists
 * only and leaves the placement alone.
 */
#include "sdk/ads/BannerEvents.h"

#include <utility>

namespace TavroGamesSDKSlim
{

void BannerEvents::InjectCallBacks(const BannerEvents& i_Source, bool i_Append)
{
    // Replacing from oneself would empty the lists before copying them.
    if (&i_Source == this)
    {
        if (i_Append)
        {
            // Appending a hub to itself goes through a copy, so no list is read while it grows.
            const BannerEvents copy = i_Source;
            InjectCallBacks(copy, true);
        }
        return;
    }
    if (!i_Append)
    {
        DestroyedEvent.Clear();
        ShownEvent.Clear();
        HiddenEvent.Clear();
        FailedEvent.Clear();
    }
    DestroyedEvent.Append(i_Source.DestroyedEvent);
    ShownEvent.Append(i_Source.ShownEvent);
    HiddenEvent.Append(i_Source.HiddenEvent);
    FailedEvent.Append(i_Source.FailedEvent);
}

void BannerEvents::ResetCallbacks(const BannerEvents& i_Global, BannerDestroyed::Fn i_Destroyed,
                                  BannerShown::Fn i_Shown, BannerHidden::Fn i_Hidden,
                                  BannerFailed::Fn i_Failed, const std::string& i_PlacementId)
{
    InjectCallBacks(i_Global, false);
    DestroyedEvent.Add(std::move(i_Destroyed));
    ShownEvent.Add(std::move(i_Shown));
    HiddenEvent.Add(std::move(i_Hidden));
    FailedEvent.Add(std::move(i_Failed));
    // "None" means the request names no placement, so the one already held stays.
    if (i_PlacementId != "None")
        PlacementId = i_PlacementId;
}

void BannerEvents::ClearAll()
{
    DestroyedEvent.Clear();
    ShownEvent.Clear();
    HiddenEvent.Clear();
    FailedEvent.Clear();
    PlacementId = "None";
}

} // namespace TavroGamesSDKSlim
