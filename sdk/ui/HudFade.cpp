#include "sdk/ui/HudFade.h"

#include "sdk/ui/HUDManager.h"

namespace TavroGamesSDKSlim
{

void FadeHud(bool i_Shown)
{
    // A scene without a HUD (the screens alone, in tests) has nothing to fade; asking the
    // singleton would make an empty one.
    if (HUDManager::IsInstanceNull())
        return;
    if (i_Shown)
        HUDManager::Instance()->Open(true);
    else
        HUDManager::Instance()->Close(true);
}

} // namespace TavroGamesSDKSlim
