// The error record that ad network failures arrive with: a numeric code and a description.
// A class despite its prefix, as the adapters and analytics know it.
// Depends on: the standard library only.
#pragma once

#include <string>

namespace TavroGamesSDKSlim
{

class IAdNetworkError
{
public:
    IAdNetworkError() = default;
    IAdNetworkError(int i_ErrorCode, std::string i_ErrorDescription);
    // The code as decimal text; 0 when it does not parse.
    IAdNetworkError(const std::string& i_ErrorCode, std::string i_ErrorDescription);

    int getErrorCode() const { return code; }
    int getCode() const { return code; }
    const std::string& getDescription() const { return description; }
    // "<code> : <description>".
    std::string ToString() const;

    std::string description;
    int code = 0;
};

} // namespace TavroGamesSDKSlim
