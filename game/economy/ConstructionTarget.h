// A reveal figure: built beside the grinder voxel by voxel from the voxels that arrive at the
// end of the tube, celebrated with a turn, optionally offered for unlocking a riding figure,
// then sent to the grinder's exit and back to its pool. The level creates them in turn.
// Depends on: platform/core, platform/tween (Tween), sdk/core (ePoolType),
// game/track (VoxelReceiver, LevelContext, Voxel, VoxelDropper).
#pragma once

#include "game/track/VoxelReceiver.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "sdk/core/PoolType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vx
{
class PrefabFields;
class GameObject;
class Transform;
class VoxelBatchRenderer;
} // namespace vx

namespace Voxloop
{

class LevelContext;
class Voxel;
class VoxelDropper;

class ConstructionTarget : public vx::ComponentT<ConstructionTarget, VoxelReceiver>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(ConstructionTarget&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("poolType", poolType, vx::Enum(TavroGamesSDKSlim::k_PoolTypeNames, vx::k_FieldRequired));
        v("UnlockingPoolType", UnlockingPoolType, vx::Enum(TavroGamesSDKSlim::k_PoolTypeNames));
        v("Scale", m_Scale, vx::k_Positive);
        v("m_ScaleMultiplier", m_ScaleMultiplier, vx::k_Positive);
        v("VFXOnComplete", VFXOnComplete);
        v("Voxels", Voxels, vx::k_Built);
        v("m_OrderingSide", m_OrderingSide, vx::k_Built);
        v("m_Root", m_Root, vx::k_Built);
        v("m_Instances", m_Instances, vx::k_Built);
    }
    // What the template entry sets beyond the fields: the voxels built from baked data.
    void ReadExtras(vx::PrefabFields& io_Fields);

    using ePoolType = TavroGamesSDKSlim::ePoolType;
    using ConstructedEvent = vx::StaticEvent<ConstructionTarget*>;
    using ExitEvent = vx::StaticEvent<>;
    inline static ConstructedEvent OnTargetConstructedEvent;
    inline static ExitEvent OnTargetExittedScreen;

    static constexpr glm::vec3 VFXScale{0.1f, 0.1f, 0.1f};
    static constexpr glm::vec3 PunchScale{2.0f, 2.0f, 2.0f};
    static constexpr float k_VoxelPunchSeconds = 0.3f;
    static constexpr glm::vec3 k_CompletionPunch{0.05f, 0.05f, 0.05f};
    // A smoke puff after every this many filled slots.
    static constexpr int k_SlotsPerSmoke = 6;

    // ---- authored ----------------------------------------------------------------------
    // Fill order; members of this figure's hierarchy.
    std::vector<Voxel*> Voxels;
    ePoolType poolType = ePoolType::BurgerConstructionTarget;
    ePoolType UnlockingPoolType = ePoolType::Burger;
    vx::Handle<vx::GameObject> VFXOnComplete;

    ConstructionTarget();

    // ---- lifecycle ---------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

    // ---- the reveal figure ---------------------------------------------------------------
    // The level that builds this figure (set before Setup); without one nothing is built.
    void SetLevel(LevelContext* i_Level);
    // Placed at the creation point, empty.
    void Setup(vx::Transform* i_CreationPosition);
    VoxelMesh GetNextVoxelMesh() override;
    // The size falling voxels take on at the coin node so that they match this figure.
    float Scale() const override { return m_Scale; }
    void SetScale(float i_Scale) { m_Scale = i_Scale; }
    void ApplyDamage(float i_Damage) override;
    // Sends the finished figure to the exit, after DelayAfterRotation when waiting.
    void MoveOut(bool i_ShouldWait);
    bool IsUnlockable() const;
    void HandleVoxelReached(VoxelDropper* i_Voxel);

    // ---- authoring -----------------------------------------------------------------------
    // Sorts Voxels by distance from m_OrderingSide (stable) and reorders the children to match.
    void OrderVoxels();
    void SetMeshes();
    // The batch instance that draws voxel i_Voxel (authored with the voxels).
    void SetVoxelInstance(std::size_t i_Voxel, vx::VoxelBatchRenderer* i_Batch, std::uint32_t i_Index);

    static void RaiseTargetConstructed(ConstructionTarget* i_Target)
    {
        OnTargetConstructedEvent.Raise(i_Target);
    }
    static void RaiseTargetExittedScreen() { OnTargetExittedScreen.Raise(); }

    // ---- queries -------------------------------------------------------------------------
    int CurrentVoxelIndex() const { return m_CurrentVoxelIndex; }
    float CurrentVoxelHealth() const { return m_CurrentVoxelHealth; }
    bool IsConstructionCompleted() const { return m_IsConstructionCompleted; }
    int VFXCounter() const { return m_VFXCounter; }
    vx::GameObject* ActivatedVFX() const { return m_ActivatedVFX.Get(); }
    const glm::vec3& TargetPosition() const { return targetPosition; }

private:
    vx::Transform* m_OrderingSide = nullptr;
    vx::Transform* m_Root = nullptr;
    float m_ScaleMultiplier = 1.0f;
    void ActivateVoxel();
    void ConstructionCompleted();
    void StartMoveOut();
    void SyncInstanceScale(std::size_t i_Voxel);
    void ShowInstance(std::size_t i_Voxel, bool i_Shown);
    bool IsLevelConstructing() const;

    struct InstanceRef
    {
        vx::Handle<vx::VoxelBatchRenderer> batch;
        std::uint32_t index = 0;

        template <class V>
        void Fields(V& v)
        {
            v("batch", batch);
            v("index", index);
        }
    };

    float m_Scale = 1.0f;
    std::vector<InstanceRef> m_Instances;
    vx::Handle<LevelContext> m_Level;
    int m_CurrentVoxelIndex = 0;
    float m_CurrentVoxelHealth = 1.0f;
    int m_VFXCounter = 0;
    bool m_IsConstructionCompleted = false;
    vx::Handle<vx::GameObject> m_ActivatedVFX;
    glm::vec3 targetPosition{0.0f};
    vx::Tween m_MoveTween;
};

} // namespace Voxloop
