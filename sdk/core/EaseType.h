// The SDK's name for the engine's easing curves (numbers as stored in assets).
// Depends on: platform/tween/EaseType.
#pragma once

#include "platform/tween/EaseType.h"

namespace TavroGamesSDKSlim
{

using EaseType = vx::EaseType;

} // namespace TavroGamesSDKSlim
