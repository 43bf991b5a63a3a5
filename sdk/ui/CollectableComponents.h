// Template names of the money feedback's components: both families' senders, counters and
// flying icons, the earn message and FaceCamera.
// Depends on: platform/assets (component registry).
#pragma once

namespace TavroGamesSDKSlim
{

void RegisterCollectableComponents();

} // namespace TavroGamesSDKSlim
