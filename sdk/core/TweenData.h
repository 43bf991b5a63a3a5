// A tween's settings as assets and screens give them: delay, duration, easing and loops.
// Depends on: sdk/core/EaseType.
#pragma once

#include "sdk/core/EaseType.h"

namespace TavroGamesSDKSlim
{

struct TweenData
{
    TweenData() = default;
    TweenData(float i_Delay, float i_Duration, EaseType i_Ease, int i_LoopCount)
        : Delay(i_Delay), Duration(i_Duration), Ease(i_Ease), LoopCount(i_LoopCount)
    {
    }
    float Delay = 0.0f;
    float Duration = 0.0f;
    EaseType Ease = EaseType::Linear;
    int LoopCount = 0;
};

} // namespace TavroGamesSDKSlim
