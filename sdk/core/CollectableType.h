// Kinds of money the collectable family stores and flies to the HUD, and the coin family's
// sender kinds that select an earn animation.
// Depends on: the standard library only.
#pragma once

#include <array>
#include <cstddef>

namespace TavroGamesSDKSlim
{

enum class eCollectableType : int
{
    Coin = 0,
};

inline constexpr std::array<const char*, 1> k_CollectableTypeNames = {"Coin"};

inline const char* ToString(eCollectableType i_Type)
{
    const auto i = static_cast<std::size_t>(i_Type);
    return i < k_CollectableTypeNames.size() ? k_CollectableTypeNames[i] : "?";
}

enum class eCoinSenderType : int
{
    Default = 0,
    LevelComplete_Claim = 1,
    LevelComplete_NoThanks = 2,
    Override = 3,
};

inline constexpr std::array<const char*, 4> k_CoinSenderTypeNames = {"Default", "LevelComplete_Claim",
                                                                     "LevelComplete_NoThanks", "Override"};

} // namespace TavroGamesSDKSlim
