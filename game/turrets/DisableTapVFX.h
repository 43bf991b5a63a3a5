// A tap marker: hides its object half a second of real time after it is shown, so it also
// goes away while the game is paused or slowed.
// Depends on: platform/core, platform/tween.
#pragma once

#include "platform/core/Component.h"

namespace Voxloop
{

class DisableTapVFX : public vx::ComponentT<DisableTapVFX>
{
public:
    static constexpr float k_VisibleSeconds = 0.5f;

    void OnEnable() override;
};

} // namespace Voxloop
