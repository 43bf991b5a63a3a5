// A turret on a loop segment's spot: lists the figures in its range in arrival order, turns
// towards the first, knocks its voxels off one at a time at its level's fire rate (shortened
// by the player's taps, divided by the level's fire-rate power-up) and shows each shot through
// the visual model of its level. Upgrades step through the configured turret levels.
// Depends on: platform/core, platform/tween (Tween), sdk/core (GameConfig, state machine
// events), game/track (TurretSpot, Target, Voxel), game/turrets/TurretVisual.
#pragma once

#include "game/track/TurretSpot.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace vx
{
class GameObject;
class Transform;
} // namespace vx

namespace Voxloop
{

class LevelContext;
class Target;
class TurretVisual;
class Voxel;

class Turret : public vx::ComponentT<Turret, TurretSpot>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Turret&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_TurretRotationCenter", m_TurretRotationCenter);
        v("m_Collider", m_Collider);
        v("m_IsOppositeSide", m_IsOppositeSide);
        v("m_TurretVisuals", m_TurretVisuals);
        v("m_UpdateParticles", m_UpdateParticles);
    }

    // TurretActivatedEvent is the spot's (TurretSpot): raised by Activate before the turret
    // counts as active.

    // ---- scene-set ---------------------------------------------------------------------

    Turret();

    // ---- lifecycle -----------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // ---- the spot ------------------------------------------------------------------------
    bool IsActive() const override { return m_IsActive; }
    void Activate() override;
    void Deactivate() override;
    int Level() const override { return m_Level; }
    void Upgrade() override;
    void IncreaseFireRate(float i_FireRateMultiplier) override;
    void SetOwningLevel(LevelContext* i_Level) override;

    // ---- range (called by the figures' probes) --------------------------------------------
    void TargetEnteredRange(Target* i_Target) override;
    void TargetExitedRange(Target* i_Target) override;

    // ---- state machine ---------------------------------------------------------------------
    void HandleLevelCompleted();
    void HandlePause();
    void HandleUnpause();

    static void RaiseTurretActivated() { TurretActivatedEvent.Raise(); }

    // ---- queries -----------------------------------------------------------------------------
    const std::vector<vx::Handle<Target>>& Targets() const { return m_Targets; }
    Voxel* CurrentVoxelTarget() const;
    bool IsTargetLocked() const { return m_IsTargetLocked; }
    float BaseFireRate() const { return m_BaseFireRate; }
    float FireTime() const { return m_FireTime; }
    double CurrentFireTime() const { return m_CurrentFireTime; }
    float CurrentFireRateMultiplier() const { return m_CurrentFireRateMultiplier; }
    int VFXCounter() const { return m_VFXCounter; }
    const glm::vec4& BulletColor() const { return m_BulletColor; }
    const glm::vec3& AimPosition() const { return m_AimPosition; }
    const glm::quat& OriginalRotation() const { return m_OriginalRotation; }
    vx::Transform* TurretRotationCenter() const { return m_TurretRotationCenter; }
    // The range volume's transform (its scale is the range).
    vx::Transform* Collider() const { return m_Collider; }
    const std::vector<vx::Handle<TurretVisual>>& TurretVisuals() const { return m_TurretVisuals; }

    // The owning level's fire-rate power-up divisor (1 without a level or power-up).
    float CurrentFireRatePowerUpValue() const;

private:
    vx::Transform* m_TurretRotationCenter = nullptr;
    vx::Transform* m_Collider = nullptr;
    std::vector<vx::Handle<TurretVisual>> m_TurretVisuals;
    bool m_IsOppositeSide = false;
    vx::Handle<vx::GameObject> m_UpdateParticles;
    Voxel* FindClosestVoxel();
    void LockOntoTarget();
    void CompleteLockOn();
    void ContinuousAttack();
    void Fire();
    void ApplyPlayerInteraction();
    void SetTurretToOriginalRotation();
    void ActivateTurretVisual(int i_Level);
    void DeactivateTurretVisual(TurretVisual* i_Visual);
    void KnockOff(Voxel* i_Voxel) const;
    glm::vec3 HitDirection() const;

    std::vector<vx::Handle<Target>> m_Targets;
    vx::Handle<Voxel> m_CurrentVoxelTarget;
    bool m_IsTargetLocked = false;
    glm::quat m_OriginalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_OriginalCenterScale{1.0f};
    int m_Level = 0;
    float m_BaseFireRate = 1.0f;
    float m_FireTime = 1.0f;
    double m_CurrentFireTime = 0.0;
    float m_CurrentFireRateMultiplier = 0.0f;
    int m_VFXCounter = 0;
    glm::vec4 m_BulletColor{1.0f};
    glm::vec3 m_AimPosition{0.0f};
    bool m_IsActive = false;
    vx::Handle<LevelContext> m_OwningLevel;
};

} // namespace Voxloop
