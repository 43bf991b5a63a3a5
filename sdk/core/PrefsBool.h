// Booleans in the preference store of the running world, kept as the int 1 or 0.
// Depends on: platform/prefs (PrefsService).
#pragma once

#include <string_view>

namespace TavroGamesSDKSlim
{

class PrefsBool
{
public:
    // i_Default when the key is absent, else whether the stored int is 1.
    static bool GetBool(std::string_view i_Key, bool i_Default);
    static void SetBool(std::string_view i_Key, bool i_State);
};

} // namespace TavroGamesSDKSlim
