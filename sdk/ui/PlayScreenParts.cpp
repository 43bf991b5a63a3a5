#include "sdk/ui/PlayScreenParts.h"

#include "platform/ui/Text.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"

#include <string>

namespace TavroGamesSDKSlim
{

void ShowLevelCaption(vx::Text* io_Text)
{
    if (io_Text)
        io_Text->SetText("关卡 " + std::to_string(StorageManager::Instance()->CurrentLevel()));
}

TweenData NoThanksFade()
{
    const MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
    return TweenData(menus.TimeToShowNoThanks, menus.ShowNoThanksDuration, menus.ShowNoThanksEase, 0);
}

} // namespace TavroGamesSDKSlim
