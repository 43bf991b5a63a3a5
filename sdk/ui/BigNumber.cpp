/*
 * Turns integer amounts into short display text without heap allocation, except in the overload
 * returning std::string. hideBigNumber picks a divisor, suffix and precision by size, and Scaled
 * or Plain prints the digits; FormatAmount then copies them into a format. The views returned
 * point into the caller's buffer, so they last only as long as it does.
 */
#include "sdk/ui/BigNumber.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TavroGamesSDKSlim
{

namespace
{

std::string_view Plain(int i_Value, char* o_Out)
{
    const int n = std::snprintf(o_Out, k_NumberTextCapacity, "%d", i_Value);
    return std::string_view(o_Out, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// i_Value / i_Divisor with at most i_Decimals decimals, trailing zeros (and a bare point) dropped.
std::string_view Scaled(int i_Value, double i_Divisor, int i_Decimals, char i_Suffix, char* o_Out)
{
    // The size passed leaves one char of the buffer free for the suffix.
    int n = std::snprintf(o_Out, k_NumberTextCapacity - 1, "%.*f", i_Decimals, i_Value / i_Divisor);
    if (n <= 0)
        return {};
    // Zeros are trimmed only behind a decimal point: 1 500 000 gives "1.50", then "1.5M", and 10
    // 000 gives "10.00", then "10k".
    if (std::memchr(o_Out, '.', static_cast<std::size_t>(n)))
    {
        while (n > 0 && o_Out[n - 1] == '0')
            --n;
        if (n > 0 && o_Out[n - 1] == '.')
            --n;
    }
    o_Out[n++] = i_Suffix;
    return std::string_view(o_Out, static_cast<std::size_t>(n));
}

} // namespace

// Negative amounts fail every threshold and are printed in full.
std::string_view hideBigNumber(int i_Value, char* o_Out)
{
    if (i_Value >= 100'000'000)
        return Scaled(i_Value, 1'000'000.0, 1, 'M', o_Out);
    if (i_Value >= 1'000'000)
        return Scaled(i_Value, 1'000'000.0, 2, 'M', o_Out);
    if (i_Value >= 100'000)
        return Scaled(i_Value, 1'000.0, 1, 'k', o_Out);
    if (i_Value >= 10'000)
        return Scaled(i_Value, 1'000.0, 2, 'k', o_Out);
    return Plain(i_Value, o_Out);
}

std::string hideBigNumber(int i_Value)
{
    char buffer[k_NumberTextCapacity];
    return std::string(hideBigNumber(i_Value, buffer));
}

std::string_view FormatAmount(std::string_view i_Format, int i_Value, bool i_IsHideBigNumbers, char* o_Out,
                              std::size_t i_Capacity)
{
    char number[k_NumberTextCapacity];
    const std::string_view amount =
        i_IsHideBigNumbers ? hideBigNumber(i_Value, number) : Plain(i_Value, number);
    if (i_Format.empty())
        i_Format = "{0}";
    std::size_t n = 0;
    // Keeps n at or below i_Capacity by copying only what still fits. No terminator is written, so
    // the length comes from the returned view.
    auto put = [&](std::string_view i_Part)
    {
        const std::size_t take = std::min(i_Part.size(), i_Capacity - n);
        std::memcpy(o_Out + n, i_Part.data(), take);
        n += take;
    };
    // With "+{0}!" and 12 340 abbreviated, the hole is at 1: "+" and "12.34k" are copied, the scan
    // resumes at 4 and "!" ends it.
    for (std::size_t at = 0; at < i_Format.size();)
    {
        const std::size_t hole = i_Format.find("{0}", at);
        put(i_Format.substr(at, hole == std::string_view::npos ? std::string_view::npos : hole - at));
        if (hole == std::string_view::npos)
            break;
        put(amount);
        at = hole + 3;
    }
    return std::string_view(o_Out, n);
}

} // namespace TavroGamesSDKSlim
