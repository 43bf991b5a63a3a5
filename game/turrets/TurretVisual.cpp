/*
 * Plays a turret model's appearance and shot effects through tweens on its transform, its muzzle
 * objects and its shell materials. Fire steps two independent ring indices, one over muzzles and
 * one over bullets. The muzzle step comes first because it picks the start point the bullet then
 * leaves from.
 */
#include "game/turrets/TurretVisual.h"

#include "game/turrets/Bullet.h"
#include "game/turrets/TurretBarrel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/GameConfig.h"

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;

void TurretVisual::Awake()
{
    for (auto& muzzle : m_Muzzles)
        if (vx::GameObject* m = muzzle.Get())
            m->SetActive(false);
}

void TurretVisual::OnEnable()
{
    // Only the bullet index restarts; the muzzle index and the bullet start carry over.
    m_CurrentBullet = 0;
}

void TurretVisual::Activate()
{
    vx::Transform* t = transform();
    // Starts the punch from full size even if a shot's squash was still showing.
    t->SetLocalScale(glm::vec3(1.0f));
    gameObject()->SetActive(true);

    const auto& play = GameConfig::Instance()->GamePlay;
    vx::Tweens::PunchScale(t, glm::vec3(1.0f) * play.UpgradePunchScale, play.UpgradeTime, play.UpgradeVibrato,
                           k_ActivationElasticity);

    vx::RenderResources& resources = vx::RenderResources::Current();
    for (auto& handle : m_ActivationRenderers)
    {
        vx::MeshRenderer* r = handle.Get();
        if (!r)
            continue;
        // A private copy, so the fade leaves the other turrets' shells alone.
        const vx::MaterialId id = r->InstanceMaterial();
        vx::Material* material = resources.Material(id);
        if (!material)
            continue;
        // An earlier fade ends at alpha 0, so without this reset a repeated activation could have
        // nothing left to fade.
        glm::vec4 c = material->Color();
        c.a = 1.0f;
        material->SetColor(c);
        vx::Tweens::Fade([material] { return material->Color().a; },
                         [material](float i_Alpha)
                         {
                             // Rereads the color at each step, so the fade touches alpha alone and
                             // keeps changes made to the rest meanwhile.
                             glm::vec4 color = material->Color();
                             color.a = i_Alpha;
                             material->SetColor(color);
                         },
                         0.0f, k_ActivationFadeSeconds)
            .SetTarget(r);
    }
}

void TurretVisual::Fire(const glm::vec3& i_TargetPosition, const glm::vec4& i_BulletColor)
{
    vx::Transform* t = transform();
    t->SetLocalScale(FireScale);
    vx::Tweens::Scale(t, 1.0f, k_FireRecoverSeconds);

    if (!m_Muzzles.empty())
    {
        ActivateMuzzle(m_CurrentMuzzle);
        // Wraps round: with 3 muzzles the shots use 0, 1, 2, then 0 again.
        m_CurrentMuzzle = (m_CurrentMuzzle + 1) % static_cast<int>(m_Muzzles.size());
    }

    if (!m_Bullets.empty())
    {
        if (m_CurrentBullet >= static_cast<int>(m_Bullets.size()))
            m_CurrentBullet = 0;
        // Until a muzzle with a child has flashed, bullets leave from the model's own transform.
        vx::Transform* start = m_BulletStart ? m_BulletStart : t;
        if (Bullet* bullet = m_Bullets[static_cast<std::size_t>(m_CurrentBullet)].Get())
            bullet->Activate(start->Position(), i_TargetPosition, start->Rotation(), i_BulletColor);
        // Steps on even when the slot's handle was empty, so a missing bullet costs one shot's
        // projectile and does not block the ring.
        m_CurrentBullet = (m_CurrentBullet + 1) % static_cast<int>(m_Bullets.size());
    }
}

void TurretVisual::ActivateMuzzle(int i_MuzzleIndex)
{
    if (i_MuzzleIndex < 0 || i_MuzzleIndex >= static_cast<int>(m_Muzzles.size()))
        return;
    const auto i = static_cast<std::size_t>(i_MuzzleIndex);
    // Barrels pair with muzzles by index. A shorter barrel list is allowed; the muzzles beyond it
    // flash without recoil.
    if (i < m_Barrels.size())
        if (TurretBarrel* barrel = m_Barrels[i].Get())
            barrel->Activate();

    vx::GameObject* muzzle = m_Muzzles[i].Get();
    if (!muzzle)
        return;
    vx::Transform* mt = muzzle->transform();
    // A shrink left from the previous flash would work against the full scale set below.
    vx::Tweens::KillByTarget(mt);
    muzzle->SetActive(true);
    mt->SetLocalScale(glm::vec3(1.0f));
    // Stays shown at scale 0 until the next flash.
    vx::Tweens::Scale(mt, 0.0f, k_MuzzleShrinkSeconds);
    // A muzzle without children leaves the previous start point in use.
    if (mt->ChildCount() > 0)
        m_BulletStart = mt->Child(0);
}

} // namespace Voxloop
