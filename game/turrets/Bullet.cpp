#include "game/turrets/Bullet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace Voxloop
{

//   t = 0        placed at the muzzle, facing the voxel, scale 0; the flight starts
//   t = 0.01     (real time) growth to 0.75 over 0.2 s; at its end scale 0 at once
//   t = 0.125    arrival; shrink to 0 over 0.2 s
// A restart does not stop the tweens of the previous flight: the newest ones win.
void Bullet::Activate(const glm::vec3& i_StartingPosition, const glm::vec3& i_TargetPosition,
                      const glm::quat& i_StartingRotation, const glm::vec4& i_BulletColor)
{
    ++m_FlightCount;
    for (auto& handle : renderers)
        if (vx::MeshRenderer* r = handle.Get())
            r->SetColor(i_BulletColor);

    gameObject()->SetActive(true);
    vx::Transform* t = transform();
    t->SetPosition(i_StartingPosition);
    t->SetRotation(i_StartingRotation);
    if (glm::vec3 d = i_TargetPosition - i_StartingPosition; d.x * d.x + d.y * d.y + d.z * d.z > 1e-12f)
        t->LookAt(i_TargetPosition);
    t->SetLocalScale(glm::vec3(0.0f));

    vx::Tweens::DelayedCall(
        k_GrowDelaySeconds, [this] { Grow(); }, true)
        .SetTarget(this);
    vx::Tweens::Move(t, i_TargetPosition, k_FlightSeconds).OnComplete([this] { Arrive(); });
}

void Bullet::Grow()
{
    vx::Transform* t = transform();
    vx::Tweens::Scale(t, k_GrowScale, k_GrowSeconds).OnComplete([t] { t->SetLocalScale(glm::vec3(0.0f)); });
}

void Bullet::Arrive()
{
    vx::Tweens::Scale(transform(), 0.0f, k_ShrinkSeconds);
}

} // namespace Voxloop
