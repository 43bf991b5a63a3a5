/*
 * Moves a pooled cube through a chain of tweens in which the completion callback of each stage
 * starts the next: Drop, JumpToEndPoint, GoIntoTube, then MoveInTheTube and OnHopEnded in turn
 * until the nodes run out. The chain then stops with an event, and the object waits for an outside
 * call to GotoConstrcutionVoxel or ReturnToPool. The stages share the level handle, the tube index
 * and the scale given to Drop, so Drop has to come first.
 */
#include "game/track/VoxelDropper.h"

#include "game/track/LevelContext.h"
#include "game/track/TubePathNode.h"
#include "game/track/VoxelCatcher.h"
#include "game/track/VoxelReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolManager;

VoxelDropper::VoxelDropper() = default;

// The renderer's tint becomes the look ReturnToPool restores. The original scale is a fixed 1, so
// the later scales are absolute and do not build on the transform's current one.
void VoxelDropper::Awake()
{
    // The look it was made with is the renderer's tint.
    if (const vx::MeshRenderer* renderer = m_MeshFilter.Get())
        m_Mesh.color = renderer->Color();
    m_OriginalMesh = m_Mesh;
    m_OriginalScale = glm::vec3(1.0f);
}

void VoxelDropper::ShowMesh(const VoxelMesh& i_Mesh)
{
    // Stored even without a renderer, so ShownMesh() still reports the look.
    m_Mesh = i_Mesh;
    if (vx::MeshRenderer* renderer = m_MeshFilter.Get())
    {
        renderer->SetColor(i_Mesh.color);
        renderer->SetEnabled(i_Mesh.present);
    }
}

// Looked up anew at each stage instead of being kept, because the level can go away while the
// voxel is in flight. Null means no level or no grinder.
VoxelCatcher* VoxelDropper::LiveGrinder() const
{
    const LevelContext* level = m_Level.Get();
    return level ? level->LevelGrinder() : nullptr;
}

void VoxelDropper::Drop(const VoxelMesh& i_Mesh, float i_Scale, LevelContext* i_Level)
{
    m_Level.Reset(i_Level);
    scale = i_Scale;
    // A reused object may still have a tween from its last flight. The tweens here name the
    // transform as their target so that this call finds them.
    vx::TweenEngine::Current().KillByTarget(transform());
    m_Tween = {};
    m_TubeIndex = -1;
    ShowMesh(i_Mesh);
    transform()->SetLocalScale(m_OriginalScale * i_Scale);

    const VoxelCatcher* grinder = LiveGrinder();
    if (!grinder || grinder->FirstLandingPoints().empty())
    {
        ReturnToPool();
        return;
    }
    vx::Random& random = vx::World::Current().random();
    // The result is used as an index, so the upper bound must be exclusive: 3 points give 0, 1 or
    // 2.
    m_RandomIndex = random.Range(0, static_cast<int>(grinder->FirstLandingPoints().size()));
    m_DropPosition = grinder->FirstLandingPoints()[static_cast<std::size_t>(m_RandomIndex)]->Position();
    m_Tween = vx::TweenEngine::Current()
                  .Jump(transform(), m_DropPosition, k_FirstJumpHeight, 1, k_JumpSeconds)
                  .SetTarget(transform())
                  .OnComplete([this]() { JumpToEndPoint(); });
}

void VoxelDropper::JumpToEndPoint()
{
    const VoxelCatcher* grinder = LiveGrinder();
    if (!grinder || grinder->SecondLandingPoints().empty())
    {
        ReturnToPool();
        return;
    }
    vx::Random& random = vx::World::Current().random();
    m_RandomIndex = random.Range(0, static_cast<int>(grinder->SecondLandingPoints().size()));
    m_DropPosition = grinder->SecondLandingPoints()[static_cast<std::size_t>(m_RandomIndex)]->Position();
    m_Tween = vx::TweenEngine::Current()
                  .Jump(transform(), m_DropPosition, k_SecondJumpHeight, 1, k_JumpSeconds)
                  .SetTarget(transform())
                  .OnComplete([this]() { GoIntoTube(); });
}

void VoxelDropper::GoIntoTube()
{
    // Computed from the original scale, not the current one: a multiplier of 0.5 and a drop scale
    // of 0.8 give 0.4.
    transform()->SetLocalScale(m_OriginalScale * GameConfig::Instance()->GamePlay.TubeScaleMultiplier *
                               scale);
    MoveInTheTube(0);
}

void VoxelDropper::MoveInTheTube(int i_Index)
{
    const VoxelCatcher* grinder = LiveGrinder();
    const int nodes = grinder ? static_cast<int>(grinder->TubeNodes().size()) : 0;
    m_TubeIndex = i_Index;
    // The last node only ends the path: 5 nodes make 4 hops, from indices 0 to 3, and index 4
    // finishes. Without a grinder the count is 0, so the voxel finishes at once.
    if (i_Index >= nodes - 1)
    {
        // Cleared before the event, so listeners already see IsInTube() as false.
        m_TubeIndex = -1;
        RaiseVoxelDroppedIntoTheGrinder(this);
        return;
    }
    vx::Random& random = vx::World::Current().random();
    const TubePathNode* from = grinder->TubeNodes()[static_cast<std::size_t>(i_Index)].Get();
    const TubePathNode* to = grinder->TubeNodes()[static_cast<std::size_t>(i_Index) + 1].Get();
    // The random factor spreads voxels out: a base of 0.4 s lasts between 0.3 and 0.5 s. A missing
    // start node gives 0.
    duration = (from ? from->DurationToNextTube : 0.0f) *
               GameConfig::Instance()->GamePlay.DurationMultiplierForTubeMovement *
               random.Range(0.75f, 1.25f);
    pos = to ? to->transform()->Position() : transform()->Position();
    pos.x += random.Range(-k_HopOffset, k_HopOffset);
    pos.y += random.Range(-k_HopOffset, k_HopOffset);
    pos.z += random.Range(-k_HopOffset, k_HopOffset);
    m_Tween = vx::TweenEngine::Current()
                  .Move(transform(), pos, duration)
                  .SetEase(vx::EaseType::Linear)
                  .SetTarget(transform())
                  .OnComplete([this]() { OnHopEnded(); });
}

void VoxelDropper::OnHopEnded()
{
    const int index = m_TubeIndex;
    const VoxelCatcher* grinder = LiveGrinder();
    const TubePathNode* from = grinder && index >= 0 && index < static_cast<int>(grinder->TubeNodes().size())
                                   ? grinder->TubeNodes()[static_cast<std::size_t>(index)].Get()
                                   : nullptr;
    // The node tested is the one the hop left, so the payout comes on arrival at the node after
    // it.
    if (from && from->isCoinGiver)
    {
        RaiseVoxelRechedToCoinPoint();
        const LevelContext* level = m_Level.Get();
        VoxelReceiver* reveal = level ? level->CurrentVoxelReceiver() : nullptr;
        // With no mesh left the cube turns invisible but still hops on to the end.
        ShowMesh(reveal ? reveal->GetNextVoxelMesh() : VoxelMesh::None());
        const float revealScale = reveal ? reveal->Scale() : 1.0f;
        transform()->SetLocalScale(m_OriginalScale * revealScale * 1.5f);
    }
    MoveInTheTube(index + 1);
}

void VoxelDropper::GotoConstrcutionVoxel(const glm::vec3& i_Position)
{
    const LevelContext* level = m_Level.Get();
    if (!level || !level->IsConstructionRunning())
    {
        PoolManager::Instance()->Queue(ePoolType::VoxelDropper, gameObject());
        return;
    }
    m_Tween = vx::TweenEngine::Current()
                  .Move(transform(), i_Position, k_ConstructionFlightSeconds)
                  .SetEase(vx::EaseType::Linear)
                  .SetTarget(transform())
                  .OnComplete(
                      [this]()
                      {
                          // Checked again because the construction may have ended during the
                          // flight; the voxel then adds no progress but is still pooled.
                          const LevelContext* live = m_Level.Get();
                          if (live && live->IsConstructionRunning())
                              if (VoxelReceiver* reveal = live->CurrentVoxelReceiver())
                                  reveal->ApplyDamage(live->DamageForEachVoxel());
                          PoolManager::Instance()->Queue(ePoolType::VoxelDropper, gameObject());
                      });
}

void VoxelDropper::ReturnToPool()
{
    // Stopped first, so that no running tween keeps moving an object that waits in the pool.
    vx::TweenEngine::Current().KillByTarget(transform());
    m_Tween = {};
    m_TubeIndex = -1;
    ShowMesh(m_OriginalMesh);
    transform()->SetLocalScale(m_OriginalScale);
    PoolManager::Instance()->Queue(ePoolType::VoxelDropper, gameObject());
}

} // namespace Voxloop
