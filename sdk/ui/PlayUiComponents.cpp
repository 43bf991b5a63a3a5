// Template names of the HUD's pieces and the rewarded-video button.
#include "sdk/ui/PlayUiComponents.h"

#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "sdk/ui/ExtendedButton_RV.h"
#include "sdk/ui/HudPieces.h"

namespace TavroGamesSDKSlim
{

void RegisterPlayUiComponents()
{
    vx::RegisterComponent<ExtendedButton_RV>("ExtendedButton_RV");
    vx::RegisterComponent<PlayAreaButton>("PlayAreaButton");
    vx::RegisterComponent<PressBlocker>("PressBlocker");
    vx::RegisterComponent<ProgressBar>("ProgressBar");
    vx::RegisterComponent<TapMarker>("TapMarker");
    vx::RegisterComponent<ConfettiBurst>("ConfettiBurst");
}

VX_COMPONENT_FIELDS(ExtendedButton_RV)
VX_COMPONENT_FIELDS(PlayAreaButton)
VX_COMPONENT_FIELDS(PressBlocker)
VX_COMPONENT_FIELDS(ProgressBar)
VX_COMPONENT_FIELDS(TapMarker)
VX_COMPONENT_FIELDS(ConfettiBurst)

} // namespace TavroGamesSDKSlim
