// The one place the settings flow fades the HUD in and out, so the HUD's manager is named once.
// Depends on: HUDManager (in the .cpp).
#pragma once

namespace TavroGamesSDKSlim
{

// Fades the HUD in (true) or out (false).
void FadeHud(bool i_Shown);

} // namespace TavroGamesSDKSlim
