/*
 * Builds the error record from a numeric or textual code and formats it as text.
 */
#include "sdk/ads/IAdNetworkError.h"

#include <charconv>
#include <utility>

namespace TavroGamesSDKSlim
{

IAdNetworkError::IAdNetworkError(int i_ErrorCode, std::string i_ErrorDescription)
    : description(std::move(i_ErrorDescription)), code(i_ErrorCode)
{
}

IAdNetworkError::IAdNetworkError(const std::string& i_ErrorCode, std::string i_ErrorDescription)
    : description(std::move(i_ErrorDescription))
{
    // Whole text only: "12abc" or an out-of-range number leaves 0, as a failed parse does.
    int parsed = 0;
    const char* first = i_ErrorCode.data();
    const char* last = first + i_ErrorCode.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped: "+7" gives 7.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // A lone "+" leaves nothing to parse, so code keeps its initial 0.
    if (error == std::errc() && end == last && first != last)
        code = parsed;
}

std::string IAdNetworkError::ToString() const
{
    return std::to_string(code) + " : " + description;
}

} // namespace TavroGamesSDKSlim
