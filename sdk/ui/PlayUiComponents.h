// Makes the HUD's pieces and the rewarded-video button loadable from templates by class name.
// Depends on: nothing (the registry is platform/assets').
#pragma once

namespace TavroGamesSDKSlim
{

void RegisterPlayUiComponents();

} // namespace TavroGamesSDKSlim
