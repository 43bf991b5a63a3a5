// What the play-flow screens share: finding a part by object name below a screen, the level
// caption, and the no-thanks button's fade-in as configured.
// Depends on: platform/core (GameObject), sdk/ui (ExtendedButton's TweenData).
#pragma once

#include "platform/core/GameObject.h"
#include "sdk/ui/ExtendedButton.h"

namespace vx
{
class Text;
}

namespace TavroGamesSDKSlim
{

template <class T>
vx::Handle<T> FindPart(const vx::GameObject& i_Root, const char* i_Name)
{
    vx::GameObject* go = i_Root.FindChild(i_Name);
    return vx::Handle<T>(go ? go->GetComponent<T>() : nullptr);
}

// "关卡 " and the stored current level.
void ShowLevelCaption(vx::Text* io_Text);
// Delay TimeToShowNoThanks, ShowNoThanksDuration, ShowNoThanksEase, no loops.
TweenData NoThanksFade();

} // namespace TavroGamesSDKSlim
