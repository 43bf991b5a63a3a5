// How an extended button animates when pressed.
// Depends on: the standard library only.
#pragma once

#include <array>

namespace TavroGamesSDKSlim
{

enum class eButtonScaleAnim : int
{
    ScaleInOut = 0,
    Punch = 1,
};

inline constexpr std::array<const char*, 2> k_ButtonScaleAnimNames = {"ScaleInOut", "Punch"};

} // namespace TavroGamesSDKSlim
