/*
 * Takes a hit voxel off its figure, puts a falling copy from the pool in its place and uncovers
 * the voxels around it. A player's hit also drops up to two rings of neighbours, through Drop
 * calls that pass false for the player flag and so spread no further. The isDead flag is the
 * lasting mark that Target's cursors skip, while visibility can change during a run.
 */
#include "game/track/Voxel.h"

#include "game/track/Target.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/SoundManager.h"

#include <algorithm>

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::PoolManager;

void Voxel::SetBatch(vx::VoxelBatchRenderer* i_Batch, std::uint32_t i_Index)
{
    m_Batch = i_Batch;
    m_BatchIndex = i_Index;
}

bool Voxel::IsShown() const
{
    return gameObject()->ActiveSelf();
}

void Voxel::Show(bool i_Shown)
{
    if (gameObject()->ActiveSelf() != i_Shown)
        gameObject()->SetActive(i_Shown);
    // Written even when the active state already matches, so the batch entry cannot fall out of
    // step with the object.
    if (m_Batch)
        m_Batch->Voxels()[m_BatchIndex].visible = i_Shown;
}

void Voxel::Drop(bool i_IsHitByPlayer, const glm::vec3& i_TurretRotation, int i_NeighbourCountToDrop,
                 bool i_IsUsingVFX)
{
    if (isDead)
        return;
    Show(false);
    SpawnFallingCopy();
    // Must be set before the neighbours are touched: links can be mutual, and a neighbour's own
    // reveal would otherwise show this voxel again.
    isDead = true;

    if (!i_IsHitByPlayer)
    {
        RevealNeighbours();
        return;
    }
    if (i_IsUsingVFX)
    {
        TavroGamesSDKSlim::PlayHaptic(TavroGamesSDKSlim::GameConfig::Instance()->Haptics.VoxelHitHapticType);
        // The effect stands at the hit voxel; turrets pass a direction, not angles,
        // so the effect keeps the pool's identity orientation.
        const vx::Transform* t = transform();
        if (vx::GameObject* vfx = PoolManager::Instance()->Dequeue(ePoolType::HitVFX, t->Position()))
            vfx->transform()->SetLocalScale(VFXScale);
        TavroGamesSDKSlim::SoundManager::Play(TavroGamesSDKSlim::eGameSound::VoxelHit);
    }
    RevealNeighbours();

    if (i_NeighbourCountToDrop < 1 || neighbours.empty())
        return;

    // The counter counts drop calls, not voxels that really fell: calls on dead
    // voxels count too, and the test is made only after a second-ring call.
    int calls = 0;
    // With a limit of 5 and three neighbours per voxel, the first pass ends at 4 calls; the second
    // drops m as the fifth and one q as the sixth, then returns.
    for (Voxel* m : neighbours)
    {
        m->Drop(false, i_TurretRotation, 0, false);
        calls += 1;
        int taken = 0;
        for (Voxel* q : m->neighbours)
        {
            q->Drop(false, i_TurretRotation, 0, false);
            taken += 1;
            if (calls + taken >= i_NeighbourCountToDrop)
                return;
        }
        calls += static_cast<int>(m->neighbours.size());
    }
}

void Voxel::RevealNeighbours()
{
    for (Voxel* n : neighbours)
        if (!n->isDead && !n->IsShown())
            n->Show(true);
}

void Voxel::SpawnFallingCopy()
{
    const vx::Transform* t = transform();
    vx::GameObject* copy =
        PoolManager::Instance()->Dequeue(ePoolType::VoxelDropper, t->Position(), t->Rotation());
    // With no copy from the pool the voxel still disappears, just without a falling piece.
    if (!copy)
        return;
    if (VoxelDropper* dropper = copy->GetComponent<VoxelDropper>())
        dropper->Drop(CurrentSharedMesh, m_Parent ? m_Parent->VoxelScale : 1.0f,
                      m_Parent ? m_Parent->OwningLevel() : nullptr);
}

// Skips duplicates, which would use up the drop limit twice for one voxel.
void Voxel::AddNeighbour(Voxel* i_Voxel)
{
    if (!isAlreadyNeighbour(i_Voxel))
        neighbours.push_back(i_Voxel);
}

bool Voxel::isAlreadyNeighbour(const Voxel* i_Voxel) const
{
    return std::find(neighbours.begin(), neighbours.end(), i_Voxel) != neighbours.end();
}

// Changes i_Voxel, not the object it is called on. The pose is local to the new root, so parenting
// comes first; the voxel is not added to the figure's Voxels list here.
void Voxel::SetVoxel(Voxel* i_Voxel, Target* i_Parent, const glm::vec3& i_Position)
{
    vx::Transform* t = i_Voxel->transform();
    t->SetParent(i_Parent->VoxelsRoot, false);
    t->SetLocalPosition(i_Position);
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    i_Voxel->m_Parent = i_Parent;
    i_Voxel->isDead = false;
}

} // namespace Voxloop
