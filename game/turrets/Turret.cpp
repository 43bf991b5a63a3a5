#include "game/turrets/Turret.h"

#include "game/track/LevelContext.h"
#include "game/track/Target.h"
#include "game/track/Voxel.h"
#include "game/turrets/TurretVisual.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/SoundManager.h"

#include <algorithm>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::GameManagerBase;

namespace
{
constexpr float k_LockOnSeconds = 0.5f;
constexpr float k_RetireSeconds = 0.25f;
// Game time is a sum of float frame deltas: a shot due at exactly the frame's time must not
// slip a frame because of rounding.
constexpr double k_FireTimeTolerance = 1e-5;
constexpr std::size_t k_ReservedTargets = 16;
// Hits from this shot counter value on play the hit effect.
constexpr int k_FirstVFXShot = 4;

const TavroGamesSDKSlim::GamePlayVariablesEditor& Play()
{
    return GameConfig::Instance()->GamePlay;
}

// The configured entry of a turret level, clamped to the list; none when the list is empty.
const TavroGamesSDKSlim::TurretLevel* LevelEntry(int i_Level)
{
    const auto& levels = Play().TurretLevels;
    if (levels.empty())
        return nullptr;
    const int i = std::clamp(i_Level, 0, static_cast<int>(levels.size()) - 1);
    return &levels[static_cast<std::size_t>(i)];
}

float LevelInterval(int i_Level)
{
    const TavroGamesSDKSlim::TurretLevel* entry = LevelEntry(i_Level);
    return entry ? 1.0f / entry->FireRate : 1.0f;
}

int LevelNeighbourCount(int i_Level)
{
    const TavroGamesSDKSlim::TurretLevel* entry = LevelEntry(i_Level);
    return entry ? entry->NeighbourCountToBeDropped : 0;
}
} // namespace

Turret::Turret()
{
    SetUpdatePhases(vx::k_PhaseUpdate | vx::k_PhaseFixedUpdate);
    m_Targets.reserve(k_ReservedTargets);
}

// ---- lifecycle --------------------------------------------------------------------------

void Turret::Awake()
{
    if (vx::GameObject* particles = m_UpdateParticles.Get())
        particles->SetActive(false);
    m_CurrentFireRateMultiplier = 0.0f;
    if (m_TurretRotationCenter)
    {
        m_OriginalRotation = m_TurretRotationCenter->LocalRotation();
        m_OriginalCenterScale = m_TurretRotationCenter->LocalScale();
    }

    if (m_Collider)
    {
        const float range = Play().TurretRange;
        glm::vec3 s = m_Collider->LocalScale();
        s.x *= range;
        s.z *= range;
        m_Collider->SetLocalScale(s);
    }

    for (auto& visual : m_TurretVisuals)
        if (TurretVisual* v = visual.Get())
            v->gameObject()->SetActive(false);
    if (!m_TurretVisuals.empty())
        if (TurretVisual* v = m_TurretVisuals.front().Get())
            v->gameObject()->SetActive(true);
}

void Turret::OnEnable()
{
    // The size factor applies to the authored scale, not to the current one: a turret is
    // enabled several times while its segment is chained and activated, and a compounding
    // factor would make its size depend on that count.
    if (m_TurretRotationCenter)
        m_TurretRotationCenter->SetLocalScale(m_OriginalCenterScale * Play().TurretSize);

    m_CurrentVoxelTarget.Reset();
    m_Level = 0;
    m_Targets.clear();
    m_VFXCounter = 0;
    m_BaseFireRate = LevelInterval(0);

    GameManagerBase::OnLevelCompleted.Add<&Turret::HandleLevelCompleted>(this);
    GameManagerBase::OnGamePause.Add<&Turret::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Add<&Turret::HandleUnpause>(this);
}

void Turret::OnDisable()
{
    GameManagerBase::OnLevelCompleted.Remove<&Turret::HandleLevelCompleted>(this);
    GameManagerBase::OnGamePause.Remove<&Turret::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Remove<&Turret::HandleUnpause>(this);
}

// ---- the spot ---------------------------------------------------------------------------

void Turret::Activate()
{
    gameObject()->SetActive(true);
    m_Level = 0;
    // Listeners still see this turret as inactive.
    RaiseTurretActivated();
    m_IsActive = true;
    ActivateTurretVisual(0);
    m_FireTime = m_BaseFireRate;
}

void Turret::Deactivate()
{
    gameObject()->SetActive(false);
    m_IsActive = false;
}

void Turret::Upgrade()
{
    const int count = static_cast<int>(Play().TurretLevels.size());
    bool rose = true;
    ++m_Level;
    if (m_Level >= count)
    {
        m_Level = std::max(0, count - 1);
        rose = false;
    }
    m_BaseFireRate = LevelInterval(m_Level);
    m_FireTime = m_BaseFireRate;
    if (rose)
        ActivateTurretVisual(m_Level);
}

void Turret::IncreaseFireRate(float i_FireRateMultiplier)
{
    m_CurrentFireRateMultiplier = i_FireRateMultiplier;
    m_CurrentFireTime = 0.0;
    ApplyPlayerInteraction();
}

void Turret::SetOwningLevel(LevelContext* i_Level)
{
    m_OwningLevel.Reset(i_Level);
}

float Turret::CurrentFireRatePowerUpValue() const
{
    const LevelContext* level = m_OwningLevel.Get();
    // A level not yet loaded holds 0: no power-up runs then.
    if (!level || level->FireRatePowerUpValue() <= 0.0f)
        return 1.0f;
    return level->FireRatePowerUpValue();
}

Voxel* Turret::CurrentVoxelTarget() const
{
    return m_CurrentVoxelTarget.Get();
}

// ---- range ------------------------------------------------------------------------------

void Turret::TargetEnteredRange(Target* i_Target)
{
    if (!i_Target)
        return;
    for (const auto& t : m_Targets)
        if (t.Get() == i_Target)
            return;
    m_Targets.emplace_back(i_Target);
    LockOntoTarget();
}

void Turret::TargetExitedRange(Target* i_Target)
{
    auto it = std::find_if(m_Targets.begin(), m_Targets.end(),
                           [i_Target](const vx::Handle<Target>& t) { return t.RawPtr() == i_Target; });
    if (it != m_Targets.end())
        m_Targets.erase(it);
    if (m_Targets.empty())
        SetTurretToOriginalRotation();
    m_IsTargetLocked = false;
    LockOntoTarget();
}

Voxel* Turret::FindClosestVoxel()
{
    if (m_Targets.empty())
        return nullptr;
    Target* first = m_Targets.front().Get();
    return first ? first->GetClosestVoxel(m_IsOppositeSide) : nullptr;
}

glm::vec3 Turret::HitDirection() const
{
    return m_TurretRotationCenter ? -m_TurretRotationCenter->Forward() : glm::vec3(0.0f, 0.0f, -1.0f);
}

void Turret::KnockOff(Voxel* i_Voxel) const
{
    // Not a shot: no bullet, the counter unchanged.
    if (i_Voxel && !i_Voxel->isDead)
        i_Voxel->Drop(true, HitDirection(), LevelNeighbourCount(m_Level), m_VFXCounter >= k_FirstVFXShot);
}

//   on entry or exit           drop the current voxel at once (if alive), pick the next,
//   frame f                    start a 0.5 s turn about the vertical axis towards it
//   turn ends (f + 30 @60fps)  drop the current voxel again if alive, then locked: firing
// The lock is not cleared on entry, so a firing turret keeps firing through the turn.
void Turret::LockOntoTarget()
{
    if (m_Targets.empty())
        return;
    KnockOff(m_CurrentVoxelTarget.Get());
    m_CurrentVoxelTarget.Reset(FindClosestVoxel());
    Voxel* voxel = m_CurrentVoxelTarget.Get();
    if (!voxel || !m_TurretRotationCenter)
        return;
    vx::Tweens::LookAt(m_TurretRotationCenter, voxel->transform()->Position(), k_LockOnSeconds, true)
        .OnComplete([this] { CompleteLockOn(); });
}

void Turret::CompleteLockOn()
{
    KnockOff(m_CurrentVoxelTarget.Get());
    m_IsTargetLocked = true;
}

void Turret::SetTurretToOriginalRotation()
{
    if (m_TurretRotationCenter)
        vx::Tweens::LocalRotate(m_TurretRotationCenter, m_OriginalRotation,
                                Play().TurretRotationDurationOnFirstContact);
}

// ---- attack -----------------------------------------------------------------------------

void Turret::Update()
{
    ContinuousAttack();
}

void Turret::ContinuousAttack()
{
    if (!m_IsTargetLocked || m_Targets.empty())
        return;
    if (Voxel* voxel = m_CurrentVoxelTarget.Get(); voxel && m_TurretRotationCenter)
    {
        m_AimPosition = voxel->transform()->Position();
        // Only aim points too far above are brought down; low ones are used as they are.
        const float ceiling = m_TurretRotationCenter->Position().y + Play().MaxHeightForAiming;
        if (m_AimPosition.y > ceiling)
            m_AimPosition.y = ceiling;
        vx::Tweens::LookAt(m_TurretRotationCenter, m_AimPosition,
                           Play().TurretRotationDurationOnContinuousAttack);
    }
    Fire();
}

void Turret::Fire()
{
    if (!m_CurrentVoxelTarget.Get())
    {
        // The query may announce that the first figure is used up; then it counts as gone.
        FindClosestVoxel();
        if (!m_Targets.empty())
            TargetExitedRange(m_Targets.front().RawPtr());
    }

    const double now = vx::World::Current().time().time;
    if (now + k_FireTimeTolerance < m_CurrentFireTime)
        return;
    // Set before the voxel check: a shot without a voxel still waits a full interval.
    m_CurrentFireTime = now + m_FireTime;

    Voxel* voxel = m_CurrentVoxelTarget.Get();
    if (!voxel)
        return;

    ++m_VFXCounter;
    voxel->Drop(true, HitDirection(), LevelNeighbourCount(m_Level), m_VFXCounter >= k_FirstVFXShot);

    if (m_Level >= 0 && m_Level < static_cast<int>(m_TurretVisuals.size()))
        if (TurretVisual* visual = m_TurretVisuals[static_cast<std::size_t>(m_Level)].Get())
            visual->Fire(voxel->transform()->Position(), m_BulletColor);
    TavroGamesSDKSlim::SoundManager::Play(TavroGamesSDKSlim::eGameSound::Shot);

    if (m_VFXCounter >= Play().FireCountNeededForTurretVFXActivation)
        m_VFXCounter = 0;
    m_CurrentVoxelTarget.Reset(FindClosestVoxel());
}

// ---- fire interval and taps -------------------------------------------------------------

void Turret::FixedUpdate()
{
    const auto& play = Play();
    m_CurrentFireRateMultiplier =
        std::max(0.0f, m_CurrentFireRateMultiplier - play.FireRateDecreaseSpeed * vx::Time::FixedDeltaTime());
    m_FireTime =
        (m_BaseFireRate - m_BaseFireRate * m_CurrentFireRateMultiplier) / CurrentFireRatePowerUpValue();
    ApplyPlayerInteraction();
}

void Turret::ApplyPlayerInteraction()
{
    const auto& play = Play();
    const float m = m_CurrentFireRateMultiplier;
    const float max = play.MaxFireRateIncreaseByPlayer;
    if (play.IncreaseTurretSizeWithPlayerInteraction && max > 0.0f)
        transform()->SetLocalScale(glm::vec3(1.0f + m / max * play.TurretMaxSizeWithPlayerInteraction));

    if (m <= 0.5f * max)
        m_BulletColor = play.BulletColorNormal;
    else if (m < 0.75f * max)
        m_BulletColor = play.BulletColorMedium;
    else
        m_BulletColor = play.BulletColorStrong;
}

// ---- state machine ----------------------------------------------------------------------

void Turret::HandleLevelCompleted()
{
    if (m_TurretRotationCenter)
        vx::Tweens::KillByTarget(m_TurretRotationCenter);
    m_CurrentVoxelTarget.Reset();
    m_IsTargetLocked = false;
    SetTurretToOriginalRotation();
}

void Turret::HandlePause()
{
    m_IsTargetLocked = false;
}

void Turret::HandleUnpause()
{
    m_IsTargetLocked = true;
}

// ---- visuals ----------------------------------------------------------------------------

void Turret::ActivateTurretVisual(int i_Level)
{
    if (vx::GameObject* particles = m_UpdateParticles.Get())
    {
        // Hiding and showing restarts the upgrade burst.
        particles->SetActive(false);
        particles->SetActive(true);
    }
    if (i_Level > 0)
        for (auto& handle : m_TurretVisuals)
            if (TurretVisual* v = handle.Get(); v && v->gameObject()->ActiveSelf())
                DeactivateTurretVisual(v);
    if (i_Level >= 0 && i_Level < static_cast<int>(m_TurretVisuals.size()))
        if (TurretVisual* v = m_TurretVisuals[static_cast<std::size_t>(i_Level)].Get())
            v->Activate();
}

void Turret::DeactivateTurretVisual(TurretVisual* i_Visual)
{
    vx::Transform* t = i_Visual->transform();
    vx::Tweens::KillByTarget(t);
    vx::GameObject* go = i_Visual->gameObject();
    vx::Tweens::Scale(t, 0.0f, k_RetireSeconds).OnComplete([go] { go->SetActive(false); });
}

} // namespace Voxloop
