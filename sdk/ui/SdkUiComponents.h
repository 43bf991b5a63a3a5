// Makes the SDK's interface components loadable from templates by their class names.
// Depends on: nothing (the registry is platform/assets').
#pragma once

namespace TavroGamesSDKSlim
{

void RegisterSdkUiComponents();

} // namespace TavroGamesSDKSlim
