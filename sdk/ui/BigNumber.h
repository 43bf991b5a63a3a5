// The money texts of senders, counters and earn messages: the abbreviation of big amounts
// (12 340 -> "12.34k", 1 500 000 -> "1.5M") and the "{0}" text formats they are shown in,
// written into a caller's buffer so a counter that changes every frame allocates nothing.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TavroGamesSDKSlim
{

// Room for any int, abbreviated or not, with its sign.
inline constexpr std::size_t k_NumberTextCapacity = 16;

// The amount as shown with abbreviation: below 10 000 the plain integer; up to 99 999 in
// thousands with at most two decimals, up to 999 999 with at most one; from a million in
// millions, with two decimals below 100 million and one from there. No trailing zeros.
std::string hideBigNumber(int i_Value);
// The same into o_Out (at least k_NumberTextCapacity chars); returns the text written.
std::string_view hideBigNumber(int i_Value, char* o_Out);

// i_Format with every "{0}" replaced by the amount (abbreviated with i_IsHideBigNumbers), into
// o_Out of i_Capacity chars; cut at the capacity. An empty format shows the amount alone.
std::string_view FormatAmount(std::string_view i_Format, int i_Value, bool i_IsHideBigNumbers, char* o_Out,
                              std::size_t i_Capacity);

} // namespace TavroGamesSDKSlim
