// The haptic kinds the device service can play, with the numbers stored in assets.
// Depends on: the standard library only.
#pragma once

#include <array>
#include <cstddef>

namespace TavroGamesSDKSlim
{

enum class HapticKind : int
{
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

inline constexpr std::array<const char*, 10> k_HapticKindNames = {
    "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
    "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None",
};

inline const char* ToString(HapticKind i_Kind)
{
    const auto i = static_cast<std::size_t>(i_Kind);
    return i < k_HapticKindNames.size() ? k_HapticKindNames[i] : "?";
}

} // namespace TavroGamesSDKSlim
