// One segment of the looped track: its spline, the pose at its end where the next segment
// starts, its decorative model variants, its turret spots and its growing tube mesh.
// Depends on: platform/core, platform/spline (SplineComputer, SplineMesh), game/track
// (TurretSpot, LevelContext).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace vx
{
class SplineComputer;
class SplineMesh;
class Transform;
} // namespace vx

namespace Voxloop
{

class LevelContext;
class TurretSpot;

class LoopPart : public vx::ComponentT<LoopPart>
{
public:
    // ---- template ------------------------------------------------------------------
    vx::Handle<LoopPart> NextLoopPart;
    vx::Handle<LoopPart> PreviousLoopPart;
    vx::Handle<vx::SplineComputer> splineComputer;
    vx::Transform* End = nullptr;
    vx::Transform* m_ModelsRoot = nullptr;
    vx::Transform* m_Start = nullptr;
    bool IsLast = false;
    vx::Handle<vx::SplineMesh> m_SplineMesh;
    vx::Transform* m_TurretsRoot = nullptr;
    int m_InitialTurrets = 1;

    // ---- operations ----------------------------------------------------------------
    void Awake() override;
    void RemapReferences(const vx::ReferenceMap& i_Map) override;

    void Activate(const std::string& i_ModelName);
    void Deactivate();
    void ConnectStartNode(vx::Transform* i_ConnectionNode, bool i_ShouldRotateStartNode);
    void SetAsLast() { IsLast = true; }
    void SetNextLoopPart(LoopPart* i_LoopPart) { NextLoopPart.Reset(i_LoopPart); }
    void SetPreviousLoopPart(LoopPart* i_LoopPart) { PreviousLoopPart.Reset(i_LoopPart); }
    bool IsActive() const { return m_IsActive; }
    // The level the segment belongs to, handed on to its turrets as they are collected.
    void SetOwningLevel(LevelContext* i_Level);

    TurretSpot* FindEmptyTurretSpot() const;
    bool IsThereAnEmptyTurretSpot() const;
    void ActivateAvailableTurret();
    TurretSpot* GetFirstTurret() const;
    // The shown turret with the lowest level below the configured level count.
    TurretSpot* GetLowestRankedTurret() const;
    TurretSpot* GetLowestRankedTurret(int i_TurretLevelCount) const;
    void IncreaseTurretFireRate(float i_FireRateMultiplier);

    const std::vector<vx::Handle<TurretSpot>>& Turrets() const { return m_Turrets; }
    // The clip end of the growing tube, 0..1 (1 when the segment has no tube).
    float TubeGrowth() const { return m_TubeGrowth; }

private:
    void SetTubeGrowth(float i_Value);
    vx::Task GrowTube();

    static constexpr float k_TubeGrowthSeconds = 1.0f;

    bool m_IsActive = false;
    float m_TubeGrowth = 0.0f;
    vx::Handle<LevelContext> m_Level;
    std::vector<vx::Handle<TurretSpot>> m_Turrets;
};

} // namespace Voxloop
