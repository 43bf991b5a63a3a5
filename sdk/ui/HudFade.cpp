#include "sdk/ui/HudFade.h"

namespace TavroGamesSDKSlim
{

void FadeHud(bool i_Shown)
{
    // HUD-MANAGER HOOK: HUDManager::Instance()->Open(true) / Close(true) goes here once the HUD
    // manager is in the build; until then there is no HUD to fade.
    (void)i_Shown;
}

} // namespace TavroGamesSDKSlim
