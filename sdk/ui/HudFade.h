// The one place the settings flow fades the HUD in and out, so the HUD's manager is named once.
// Depends on: nothing yet (the HUD manager once it is built).
#pragma once

namespace TavroGamesSDKSlim
{

// Fades the HUD in (true) or out (false).
void FadeHud(bool i_Shown);

} // namespace TavroGamesSDKSlim
