// The qualified name of a C++ type as text ("TavroGamesSDKSlim::StorageManager"), for object
// names and messages. Depends on: the compiler's __PRETTY_FUNCTION__.
#pragma once

#include <string>
#include <string_view>

namespace vx
{

template <class T>
std::string TypeName()
{
    std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ");
    if (start == std::string_view::npos)
        return "unknown";
    f.remove_prefix(start + 4);
    const auto end = f.find_first_of(";]");
    return std::string(f.substr(0, end));
}

} // namespace vx
