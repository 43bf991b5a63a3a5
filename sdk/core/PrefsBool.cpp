/*
 * Stores booleans as ints in the current preference store; a stored int other than 1, such as 2,
 * reads as false.
 */
#include "sdk/core/PrefsBool.h"

#include "platform/prefs/PrefsService.h"

namespace TavroGamesSDKSlim
{

bool PrefsBool::GetBool(std::string_view i_Key, bool i_Default)
{
    vx::PrefsStore& store = vx::PrefsService::Current();
    if (!store.HasKey(i_Key))
        return i_Default;
    return store.GetInt(i_Key) == 1;
}

void PrefsBool::SetBool(std::string_view i_Key, bool i_State)
{
    vx::PrefsService::Current().SetInt(i_Key, i_State ? 1 : 0);
}

} // namespace TavroGamesSDKSlim
