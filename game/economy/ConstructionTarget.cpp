/*
 * Builds a voxel figure slot by slot from incoming damage, then celebrates, moves it out and
 * returns it to its pool. Setup has to run before each build, as it hides the voxels and rewinds
 * the slot index, the slot's health and the completed flag. ApplyDamage pays for slots and
 * ActivateVoxel reveals them, until the last one leads to ConstructionCompleted and, directly or
 * through the level's unlock, to the exit. Voxels and m_Instances are parallel lists: one slot
 * number names both a voxel and its entry in a render batch, so they must be reordered together.
 */
#include "game/economy/ConstructionTarget.h"

#include "game/economy/RevealDamage.h"
#include "game/track/LevelContext.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/SoundManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolManager;

ConstructionTarget::ConstructionTarget() = default;

void ConstructionTarget::OnEnable()
{
    m_VFXCounter = 0;
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.Add<&ConstructionTarget::HandleVoxelReached>(this);
}

void ConstructionTarget::OnDisable()
{
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.Remove<&ConstructionTarget::HandleVoxelReached>(this);
}

void ConstructionTarget::SetLevel(LevelContext* i_Level)
{
    m_Level.Reset(i_Level);
}

// False without a live level, so a figure that belongs to no level takes no damage and reveals
// nothing.
bool ConstructionTarget::IsLevelConstructing() const
{
    const LevelContext* level = m_Level.Get();
    return level && level->IsConstructionRunning();
}

void ConstructionTarget::SetVoxelInstance(std::size_t i_Voxel, vx::VoxelBatchRenderer* i_Batch,
                                          std::uint32_t i_Index)
{
    // Grows on demand, so slots can be registered in any order: registering slot 5 first makes six
    // entries, the other five holding default references.
    if (m_Instances.size() <= i_Voxel)
        m_Instances.resize(i_Voxel + 1);
    m_Instances[i_Voxel].batch.Reset(i_Batch);
    m_Instances[i_Voxel].index = i_Index;
}

void ConstructionTarget::ShowInstance(std::size_t i_Voxel, bool i_Shown)
{
    // Slots without a registered instance, or whose batch is gone, are skipped, so a figure can be
    // built without batch rendering.
    if (i_Voxel < m_Instances.size())
        if (vx::VoxelBatchRenderer* batch = m_Instances[i_Voxel].batch.Get())
            batch->Voxels()[m_Instances[i_Voxel].index].visible = i_Shown;
}

void ConstructionTarget::SyncInstanceScale(std::size_t i_Voxel)
{
    if (i_Voxel >= m_Instances.size() || i_Voxel >= Voxels.size())
        return;
    // Only x is copied because the batch entry has a single scale. Uneven scaling of a voxel would
    // show its x value on all axes.
    if (vx::VoxelBatchRenderer* batch = m_Instances[i_Voxel].batch.Get())
        batch->Voxels()[m_Instances[i_Voxel].index].scale = Voxels[i_Voxel]->transform()->LocalScale().x;
}

// ---- set-up and building ---------------------------------------------------------------

void ConstructionTarget::Setup(vx::Transform* i_CreationPosition)
{
    if (vx::GameObject* vfx = VFXOnComplete.Get())
        vfx->SetActive(false);
    gameObject()->SetActive(true);
    vx::Transform* t = transform();
    if (i_CreationPosition)
        t->SetPosition(i_CreationPosition->Position());
    m_CurrentVoxelIndex = 0;
    for (std::size_t i = 0; i < Voxels.size(); ++i)
    {
        Voxels[i]->Show(false);
        ShowInstance(i, false);
        // A punch from an earlier build may have left another scale behind. The sync has to follow
        // the reset, or the batch would keep the old value.
        Voxels[i]->transform()->SetLocalScale(glm::vec3(1.0f));
        SyncInstanceScale(i);
    }
    if (i_CreationPosition)
        t->SetParent(i_CreationPosition, false);
    // Set after parenting, since local values are relative to the parent: the figure ends up
    // exactly on the creation point, unrotated and at the configured scale.
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalScale(glm::vec3(GameConfig::Instance()->GamePlay.RevealTargetScale));
    if (m_Root)
        m_Root->SetLocalScale(glm::vec3(m_ScaleMultiplier));
    m_CurrentVoxelHealth = 1.0f;
    m_IsConstructionCompleted = false;
}

VoxelMesh ConstructionTarget::GetNextVoxelMesh()
{
    // The index equals the voxel count once the last slot is filled, and is 0 for a figure with no
    // voxels; both give no mesh.
    if (m_CurrentVoxelIndex < 0 || m_CurrentVoxelIndex >= static_cast<int>(Voxels.size()))
        return VoxelMesh::None();
    return Voxels[static_cast<std::size_t>(m_CurrentVoxelIndex)]->CurrentSharedMesh;
}

void ConstructionTarget::HandleVoxelReached(VoxelDropper* i_Voxel)
{
    const LevelContext* level = m_Level.Get();
    // Every enabled figure hears the event; only the level's current one takes the voxel.
    if (!level || level->CurrentVoxelReceiver() != this)
        return;
    // The index moves on only in ActivateVoxel, so several voxels arriving before the next slot is
    // paid are all sent to the same place. Voxels that come after the build has stopped go
    // straight back to their pool.
    if (m_CurrentVoxelIndex < static_cast<int>(Voxels.size()) && level->IsConstructionRunning() &&
        !m_IsConstructionCompleted)
        i_Voxel->GotoConstrcutionVoxel(
            Voxels[static_cast<std::size_t>(m_CurrentVoxelIndex)]->transform()->Position());
    else
        i_Voxel->ReturnToPool();
}

// Each slot costs one unit of damage; a partly paid slot keeps its remainder in
// m_CurrentVoxelHealth. Completing a slot always takes a whole unit off what is left of the
// damage (not just the remainder), so 1.5 per voxel fills one slot per voxel like 1 does.
void ConstructionTarget::ApplyDamage(float i_Damage)
{
    // Also true at once for a figure with no voxels, which completes on its first hit. Repeated
    // calls do no harm, as ConstructionCompleted returns early the second time.
    if (m_CurrentVoxelIndex >= static_cast<int>(Voxels.size()))
    {
        ConstructionCompleted();
        return;
    }
    if (!IsLevelConstructing())
        return;
    // Exactly -1 asks for the configured damage per voxel. Zero and other negative values never
    // enter the loop.
    float d = i_Damage == -1.0f ? GameConfig::Instance()->GamePlay.DamageForEachVoxel : i_Damage;
    // Filling the last slot sets the completed flag inside ActivateVoxel, which ends the loop and
    // drops the damage left over.
    while (d > 0.0f && !m_IsConstructionCompleted)
        if (RevealDamageStep(m_CurrentVoxelHealth, d))
            ActivateVoxel();
}

void ConstructionTarget::ActivateVoxel()
{
    if (!IsLevelConstructing())
        return;
    if (m_CurrentVoxelIndex >= static_cast<int>(Voxels.size()))
        return;
    const std::size_t slot = static_cast<std::size_t>(m_CurrentVoxelIndex);
    Voxel* voxel = Voxels[slot];
    vx::TweenEngine& tweens = vx::TweenEngine::Current();
    // Inner voxels still cost a slot and count towards the smoke, but they are not shown.
    if (voxel->isInTheOuterShell)
    {
        voxel->Show(true);
        ShowInstance(slot, true);
        vx::Transform* vt = voxel->transform();
        // The punch changes only the voxel's transform, so its scale is copied to the batch on
        // each update for the effect to be seen there.
        tweens.PunchScale(vt, PunchScale, k_VoxelPunchSeconds, 1, 1.0f)
            .SetTarget(vt)
            .OnUpdate([this, slot]() { SyncInstanceScale(slot); });
    }
    // Tested before the increment, so the first smoke comes one slot late. If k_SlotsPerSmoke were
    // 3, slots 4, 7 and 10 would smoke, because the count restarts at 0 and is raised to 1 in the
    // same call.
    if (m_VFXCounter >= k_SlotsPerSmoke)
    {
        vx::GameObject* smoke = PoolManager::Instance()->Dequeue(
            ePoolType::RevealSmokeVFX, voxel->transform()->Position(), std::nullopt, VFXScale * 4.0f);
        m_ActivatedVFX.Reset(smoke);
        m_VFXCounter = 0;
    }
    m_VFXCounter += 1;
    m_CurrentVoxelIndex += 1;
    if (m_CurrentVoxelIndex >= static_cast<int>(Voxels.size()))
        ConstructionCompleted();
}

// ---- completion and moving out -----------------------------------------------------------

void ConstructionTarget::ConstructionCompleted()
{
    // Both ApplyDamage and ActivateVoxel can lead here; the guard keeps the sound, the tweens and
    // the exit from running twice.
    if (m_IsConstructionCompleted)
        return;
    LevelContext* level = m_Level.Get();
    if (level)
        level->StopConstructing();
    m_IsConstructionCompleted = true;
    TavroGamesSDKSlim::SoundManager::Play(TavroGamesSDKSlim::eGameSound::RevealComplete);
    // The exit is fixed now, before the animation. Without one the figure moves to where it
    // already stands, so the move's completion still runs and returns it to the pool.
    if (const vx::Transform* exit = level ? level->RevealExitPosition() : nullptr)
        targetPosition = exit->Position();
    else
        targetPosition = transform()->Position();

    const auto& gameplay = GameConfig::Instance()->GamePlay;
    vx::TweenEngine& tweens = vx::TweenEngine::Current();
    vx::Transform* t = transform();
    tweens.PunchScale(t, k_CompletionPunch, gameplay.ScaleDuration, 1, 1.0f).SetTarget(t);
    // The turn is added to the current angles, and Beyond360 keeps whole turns that would
    // otherwise shorten to the nearest angle.
    tweens
        .LocalRotate(t, t->LocalEuler() + gameplay.RotationAtCompletion,
                     gameplay.RotationDurationAtCompletion, vx::eRotateMode::Beyond360)
        .SetEase(vx::EaseType::InOutSine)
        .SetTarget(t)
        .OnComplete(
            [this]()
            {
                if (vx::GameObject* vfx = VFXOnComplete.Get())
                    vfx->SetActive(true);
                // Fetched again because the level may have been destroyed during the rotation. On
                // the unlock branch MoveOut is not called here, so the figure stays until
                // something else calls it.
                LevelContext* live = m_Level.Get();
                if (IsUnlockable() && live)
                    live->UnlockVoxelTarget();
                else
                    MoveOut(true);
            });
}

bool ConstructionTarget::IsUnlockable() const
{
    const auto& locked = GameConfig::Instance()->GamePlay.LockedTargets;
    if (std::find(locked.begin(), locked.end(), UnlockingPoolType) == locked.end())
        return false;
    const vx::PrefsStore& prefs = vx::PrefsService::Current();
    const char* key = TavroGamesSDKSlim::ToString(UnlockingPoolType);
    // A key that was never stored counts as unlockable: absent or 1 gives true, and only a stored
    // 0 gives false. Types outside LockedTargets have already returned false.
    return !prefs.HasKey(key) || prefs.GetInt(key) != 0;
}

void ConstructionTarget::MoveOut(bool i_ShouldWait)
{
    if (!i_ShouldWait)
    {
        StartMoveOut();
        return;
    }
    vx::TweenEngine::Current()
        .DelayedCall(
            GameConfig::Instance()->GamePlay.DelayAfterRotation, [this]() { StartMoveOut(); }, true)
        .SetTarget(this);
}

void ConstructionTarget::StartMoveOut()
{
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    vx::TweenEngine& tweens = vx::TweenEngine::Current();
    // Dropping an earlier move keeps its completion from queueing the same figure a second time.
    m_MoveTween.Kill();
    m_MoveTween = tweens.Move(transform(), targetPosition, gameplay.MovementDurationAfterRotation)
                      .SetTarget(transform())
                      .OnComplete(
                          [this]()
                          {
                              PoolManager::Instance()->Queue(poolType, gameObject());
                              RaiseTargetExittedScreen();
                          });
    // Runs beside the move, not after it. With a 1 s move and a 0.3 s delay, the constructed event
    // is raised while the figure is still on its way out; with a longer delay it comes after the
    // figure was queued.
    tweens
        .DelayedCall(
            gameplay.DelayBetweenRevealTargets, [this]() { RaiseTargetConstructed(this); }, true)
        .SetTarget(this);
}

// ---- authoring ---------------------------------------------------------------------------

void ConstructionTarget::OrderVoxels()
{
    // The voxels nearest this point are built first; without an ordering point the build grows
    // outwards from the figure's own position.
    const glm::vec3 side = m_OrderingSide ? m_OrderingSide->Position() : transform()->Position();
    std::vector<std::pair<Voxel*, InstanceRef>> items;
    items.reserve(Voxels.size());
    for (std::size_t i = 0; i < Voxels.size(); ++i)
    {
        Voxels[i]->DistanceToSide = glm::distance(Voxels[i]->transform()->Position(), side);
        // Each voxel travels with its batch reference through the sort, so the two lists still
        // match by slot. Distances 3, 1, 2 put the old slots 1, 2, 0 in that order, and equal
        // distances keep their earlier order.
        items.emplace_back(Voxels[i], i < m_Instances.size() ? m_Instances[i] : InstanceRef{});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b)
                     { return a.first->DistanceToSide < b.first->DistanceToSide; });
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        Voxels[i] = items[i].first;
        if (i < m_Instances.size())
            m_Instances[i] = items[i].second;
        // Keeps the hierarchy in build order as well, so child order and slot numbers agree.
        Voxels[i]->transform()->SetSiblingIndex(i);
    }
}

void ConstructionTarget::SetMeshes()
{
    for (Voxel* voxel : Voxels)
        Voxel::SetMesh(voxel, voxel->CurrentSharedMesh);
}

} // namespace Voxloop
