// One segment of the looped track: its spline, the pose at its end where the next segment
// starts, its decorative model variants, its turret spots, its growing tube mesh and a
// blend-shaped mesh that grows in when the segment is switched on.
// Depends on: platform/core, platform/spline (SplineComputer, SplineMesh), platform/render
// (MeshRenderer), platform/tween, game/track (TurretSpot, LevelContext).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace vx
{
class MeshRenderer;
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
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(LoopPart&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("NextLoopPart", NextLoopPart);
        v("PreviousLoopPart", PreviousLoopPart);
        v("splineComputer", splineComputer, vx::Required("a reference to the segment's SplineComputer"));
        v("End", End);
        v("m_ModelsRoot", m_ModelsRoot, vx::Required("a reference to the parent of the model variants"));
        v("m_Start", m_Start);
        v("IsLast", IsLast);
        v("m_SplineMesh", m_SplineMesh);
        v("m_Mesh", m_Mesh);
        v("m_TurretsRoot", m_TurretsRoot);
        v("m_InitialTurrets", m_InitialTurrets, vx::k_AtLeastZero);
    }

    // ---- template ------------------------------------------------------------------
    vx::Handle<LoopPart> NextLoopPart;
    vx::Handle<LoopPart> PreviousLoopPart;
    vx::Handle<vx::SplineComputer> splineComputer;
    vx::Transform* End = nullptr;
    bool IsLast = false;

    // ---- operations ----------------------------------------------------------------
    void Awake() override;

    void Activate(const std::string& i_ModelName);
    void Deactivate();
    void ConnectStartNode(vx::Transform* i_ConnectionNode, bool i_ShouldRotateStartNode);
    void SetAsLast() { IsLast = true; }
    void SetNextLoopPart(LoopPart* i_LoopPart) { NextLoopPart.Reset(i_LoopPart); }
    void SetPreviousLoopPart(LoopPart* i_LoopPart) { PreviousLoopPart.Reset(i_LoopPart); }
    bool IsActive() const { return m_IsActive; }
    // The level the segment belongs to, handed on to its turrets as they are collected.
    void SetOwningLevel(LevelContext* i_Level);
    // The parent of the segment's decorative model variants.
    vx::Transform* ModelsRoot() const { return m_ModelsRoot; }
    // The parent of the segment's turret spots.
    vx::Transform* TurretsRoot() const { return m_TurretsRoot; }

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
    // The blend-shaped mesh's first weight, 0..100 (0 when there is none).
    float MeshGrowth() const;

private:
    vx::Transform* m_Start = nullptr;
    vx::Transform* m_TurretsRoot = nullptr;
    int m_InitialTurrets = 1;
    vx::Handle<vx::SplineMesh> m_SplineMesh;
    vx::Handle<vx::MeshRenderer> m_Mesh;
    vx::Transform* m_ModelsRoot = nullptr;
    void SetTubeGrowth(float i_Value);

    static constexpr float k_TubeGrowthSeconds = 1.0f;
    static constexpr float k_MeshGrowthSeconds = 0.5f;

    bool m_IsActive = false;
    float m_TubeGrowth = 0.0f;
    vx::Handle<LevelContext> m_Level;
    std::vector<vx::Handle<TurretSpot>> m_Turrets;
};

} // namespace Voxloop
