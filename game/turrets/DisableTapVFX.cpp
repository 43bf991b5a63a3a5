#include "game/turrets/DisableTapVFX.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Voxloop
{

void DisableTapVFX::OnEnable()
{
    vx::GameObject* go = gameObject();
    // Real time: a marker shown during a pause or a slowed game still goes.
    vx::Tweens::DelayedCall(
        k_VisibleSeconds, [go] { go->SetActive(false); }, true)
        .SetTarget(this);
}

} // namespace Voxloop
