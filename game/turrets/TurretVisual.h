// One visual model of a turret (one per turret level): the appearance animation when its
// level is reached and, on every shot, the squash, the recoil and flash of the next barrel
// and a bullet from the fixed set, reused in turn.
// Depends on: platform/core, platform/tween, platform/render (MeshRenderer), sdk/core
// (GameConfig), game/turrets (TurretBarrel, Bullet).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace vx
{
class GameObject;
class MeshRenderer;
class Transform;
} // namespace vx

namespace Voxloop
{

class Bullet;
class TurretBarrel;

class TurretVisual : public vx::ComponentT<TurretVisual>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(TurretVisual&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Muzzles", m_Muzzles);
        v("m_Barrels", m_Barrels);
        v("m_ActivationRenderers", m_ActivationRenderers);
        v("m_Bullets", m_Bullets);
    }

    // The squash of every shot.
    static constexpr glm::vec3 FireScale{0.95f, 0.95f, 0.95f};
    static constexpr float k_FireRecoverSeconds = 0.01f;
    static constexpr float k_MuzzleShrinkSeconds = 0.2f;
    static constexpr float k_ActivationFadeSeconds = 0.5f;
    static constexpr float k_ActivationElasticity = 5.0f;

    // ---- scene-set ---------------------------------------------------------------------

    void Awake() override;
    void OnEnable() override;

    void Activate();
    void Fire(const glm::vec3& i_TargetPosition, const glm::vec4& i_BulletColor);
    void ActivateMuzzle(int i_MuzzleIndex);

    int CurrentMuzzle() const { return m_CurrentMuzzle; }
    int CurrentBullet() const { return m_CurrentBullet; }
    vx::Transform* BulletStart() const { return m_BulletStart; }
    const std::vector<vx::Handle<vx::GameObject>>& Muzzles() const { return m_Muzzles; }
    const std::vector<vx::Handle<TurretBarrel>>& Barrels() const { return m_Barrels; }
    const std::vector<vx::Handle<Bullet>>& Bullets() const { return m_Bullets; }

private:
    // Muzzle-flash objects, one per barrel; each one's first child is the bullet start.
    std::vector<vx::Handle<vx::GameObject>> m_Muzzles;
    std::vector<vx::Handle<TurretBarrel>> m_Barrels;
    std::vector<vx::Handle<Bullet>> m_Bullets;
    std::vector<vx::Handle<vx::MeshRenderer>> m_ActivationRenderers;
    int m_CurrentMuzzle = 0;
    int m_CurrentBullet = 0;
    vx::Transform* m_BulletStart = nullptr;
};

} // namespace Voxloop
