/*
 * Recoils a barrel in world space, then tweens it back to the local rest position that Awake must
 * have stored first.
 */
#include "game/turrets/TurretBarrel.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Voxloop
{

void TurretBarrel::Awake()
{
    m_NormalPosition = transform()->LocalPosition();
}

void TurretBarrel::Activate()
{
    vx::Transform* t = transform();
    // A return still running would pull against the new one.
    vx::Tweens::KillByTarget(t);
    if (m_RecoilPosition)
        t->SetPosition(m_RecoilPosition->Position());
    vx::Tweens::LocalMove(t, m_NormalPosition, k_ReturnSeconds);
}

} // namespace Voxloop
