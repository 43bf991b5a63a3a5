/*
 * Passes each show or close request to the popup its handle yields at that moment, keeping no
 * pointer between calls.
 */
#include "sdk/core/InteractionManager.h"

#include "sdk/services/RateUsPopUp.h"

namespace TavroGamesSDKSlim
{

void InteractionManager::ShowRateUsPopup()
{
    if (RateUsPopUp* popup = RateUsPopup.Get())
        popup->ShowRateUs();
}

void InteractionManager::CloseRateUsPopup()
{
    if (RateUsPopUp* popup = RateUsPopup.Get())
        popup->CloseRateUs();
}

} // namespace TavroGamesSDKSlim
