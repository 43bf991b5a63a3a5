// A riding voxel figure: follows one loop segment's spline at a time, changes segments over
// five frames, hands turrets its next live voxel from either end, tells the level when it
// is emptied or reaches the end of the track, and leaves by the end slide.
// Depends on: platform/core, platform/spline (SplineFollower), platform/tween (Tween),
// sdk/core (ePoolType, state machine events), game/track (LevelContext, LoopPart, Voxel,
// TurretActivator).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "sdk/core/PoolType.h"

#include <cstddef>
#include <vector>

namespace vx
{
class PrefabFields;
class SplineFollower;
class Transform;
} // namespace vx

namespace Voxloop
{

class LevelContext;
class LoopPart;
class TurretActivator;
class Voxel;

class Target : public vx::ComponentT<Target>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Target&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_PoolType", m_PoolType, vx::Enum(TavroGamesSDKSlim::k_PoolTypeNames, vx::k_FieldRequired));
        v("VoxelsRoot", VoxelsRoot);
        v("m_OrderingSide", m_OrderingSide);
        v("Voxels", Voxels, vx::k_Built);
        v("TurretTarget", TurretTarget);
        v("VoxelScale", VoxelScale, vx::k_Positive);
        v("m_SplineFollower", m_SplineFollower);
        v("turretActivator", turretActivator);
    }
    // What the template entry sets beyond the fields: the voxels built from baked data.
    void ReadExtras(vx::PrefabFields& io_Fields);

    using TargetEvent = vx::StaticEvent<Target*>;
    inline static TargetEvent TargetReachedEndEvent;
    inline static TargetEvent TargetDestroyedEvent;

    // ---- template ------------------------------------------------------------------
    vx::Transform* VoxelsRoot = nullptr;
    vx::Transform* TurretTarget = nullptr;
    // The figure's voxels in their fixed order: index 0 nearest to the ordering side.
    std::vector<Voxel*> Voxels;
    float VoxelScale = 1.0f;
    vx::Handle<TurretActivator> turretActivator;

    Target() { SetUpdatePhases(vx::k_PhaseNone); }

    // ---- lifecycle -----------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- operations ----------------------------------------------------------------
    // i_Level is the level that spawned the figure (none for a figure placed by hand).
    void Setup(LoopPart* i_StartingLoopPart, vx::Transform* i_StartingPoint, bool i_ShouldMove,
               LevelContext* i_Level = nullptr);
    Voxel* GetClosestVoxel(bool i_OppositeSide);
    void SetSpeed(float i_FollowSpeed);
    void StartMoving();
    void ContinueMoving();
    void StopMoving();
    void GotoExitPosition(vx::Transform* i_ExitPosition);
    void OnTargetReachedEnd();

    void HandleLevelStart();
    void HandleLevelCompleted();
    void HandlePause();
    void HandleUnpause();

    static void RaiseTargetReachedEnd(Target* i_Target) { TargetReachedEndEvent.Raise(i_Target); }
    static void RaiseTargetDestroyed(Target* i_Target) { TargetDestroyedEvent.Raise(i_Target); }

    // ---- authoring -----------------------------------------------------------------
    void OrderVoxels();
    void CreateNeighbours(float i_NeighbourDistanceTreshold);
    void CreateNeighbours();

    // ---- queries -------------------------------------------------------------------
    LoopPart* CurrentLoopPart() const;
    LevelContext* OwningLevel() const;
    bool IsMoving() const { return m_IsMoving; }
    TavroGamesSDKSlim::ePoolType PoolType() const { return m_PoolType; }
    bool IsSwitchingLoopPart() const { return m_IsSwitching; }
    int ClosestVoxelIndex() const { return m_ClosestVoxelIndex; }
    int ClosestVoxelIndexOppositeSide() const { return m_ClosestVoxelIndexOppositeSide; }
    float FollowSpeed() const;
    vx::SplineFollower* Follower() const;
    // Whether the figure still counts against its kind's cap at the level.
    bool IsCounted() const { return m_IsCounted; }
    std::size_t LiveVoxelCount() const;

private:
    vx::Transform* m_OrderingSide = nullptr;
    vx::Handle<vx::SplineFollower> m_SplineFollower;
    TavroGamesSDKSlim::ePoolType m_PoolType = TavroGamesSDKSlim::ePoolType::Burger;
    vx::Task SwitchLoopPart();
    void CollectVoxels();
    void ReleaseKindCount();
    void ApplyEntryRampStep(float i_Value);
    void KillTweens();

    vx::Handle<LoopPart> m_CurrentLoopPart;
    vx::Handle<LevelContext> m_Level;
    bool m_IsMoving = false;
    int m_ClosestVoxelIndex = 0;
    int m_ClosestVoxelIndexOppositeSide = 0;
    vx::Tween m_FirstMoveTween;
    vx::Tween m_ExitTween;
    vx::CoroutineId m_SwitchRoutine = 0;
    bool m_IsSwitching = false;
    bool m_IsCounted = false;
};

} // namespace Voxloop
