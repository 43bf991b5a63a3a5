// Holds the rate-us popup for the managers registry: the analytics manager reaches it through
// Managers::Instance()->InteractionManager->RateUsPopup.
// Depends on: platform/core (Component, Handle); the popup in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace TavroGamesSDKSlim
{

class RateUsPopUp;

class InteractionManager : public vx::ComponentT<InteractionManager>
{
public:
    vx::Handle<RateUsPopUp> RateUsPopup;
    // The popup look chosen in the editor (a schema's resource name).
    std::string SelectedSchema;

    // Forward to the popup's show and close; nothing without a popup.
    void ShowRateUsPopup();
    void CloseRateUsPopup();
};

} // namespace TavroGamesSDKSlim
