/*
 * Manages the callback lists of an interstitial hub. ResetCallbacks prepares a hub for one request
 * by copying the global hub's lists and then adding the request's own callbacks. The list copying
 * leaves the placement alone.
 */
#include "sdk/ads/InterstitialEvents.h"

#include <utility>

namespace TavroGamesSDKSlim
{

void InterstitialEvents::InjectCallBacks(const InterstitialEvents& i_Source, bool i_Append)
{
    // Replacing from oneself would empty the lists before copying them.
    if (&i_Source == this)
    {
        if (i_Append)
        {
            // The copy has another address, so the nested call passes the self check and appends
            // normally.
            const InterstitialEvents copy = i_Source;
            InjectCallBacks(copy, true);
        }
        return;
    }
    if (!i_Append)
    {
        OpenEvent.Clear();
        CloseEvent.Clear();
        ShownEvent.Clear();
        ShownFailEvent.Clear();
    }
    OpenEvent.Append(i_Source.OpenEvent);
    CloseEvent.Append(i_Source.CloseEvent);
    ShownEvent.Append(i_Source.ShownEvent);
    ShownFailEvent.Append(i_Source.ShownFailEvent);
}

void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_Global, InterstitialOpen::Fn i_Open,
                                        InterstitialClose::Fn i_Close, InterstitialShown::Fn i_Shown,
                                        InterstitialShownFail::Fn i_ShownFail,
                                        const std::string& i_PlacementId)
{
    // Must come first: it clears the lists, so callbacks added earlier would be lost.
    InjectCallBacks(i_Global, false);
    OpenEvent.Add(std::move(i_Open));
    CloseEvent.Add(std::move(i_Close));
    ShownEvent.Add(std::move(i_Shown));
    ShownFailEvent.Add(std::move(i_ShownFail));
    // With "None" a placement set earlier stays; any other text replaces it.
    if (i_PlacementId != "None")
        PlacementId = i_PlacementId;
}

void InterstitialEvents::ClearAll()
{
    OpenEvent.Clear();
    CloseEvent.Clear();
    ShownEvent.Clear();
    ShownFailEvent.Clear();
    PlacementId = "None";
}

} // namespace TavroGamesSDKSlim
