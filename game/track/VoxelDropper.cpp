#include "game/track/VoxelDropper.h"

#include "game/economy/Grinder.h"
#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/LevelManager.h"
#include "game/track/TubePathNode.h"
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

namespace
{
Level* LiveLevel()
{
    return LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
}
} // namespace

VoxelDropper::VoxelDropper() = default;

VoxelDropper::VoxelDropper(const VoxelDropper& i_Other)
    : ComponentT<VoxelDropper>(i_Other), m_MeshFilter(i_Other.m_MeshFilter), scale(i_Other.scale),
      m_Mesh(i_Other.m_Mesh), m_OriginalMesh(i_Other.m_OriginalMesh), m_OriginalScale(i_Other.m_OriginalScale)
{
}

void VoxelDropper::Awake()
{
    // The look it was made with is the renderer's tint.
    if (const vx::MeshRenderer* renderer = m_MeshFilter.Get())
        m_Mesh.color = renderer->Color();
    m_OriginalMesh = m_Mesh;
    m_OriginalScale = glm::vec3(1.0f);
}

void VoxelDropper::RemapReferences(const vx::ReferenceMap& i_Map)
{
    i_Map.Fix(m_MeshFilter);
}

void VoxelDropper::ShowMesh(const VoxelMesh& i_Mesh)
{
    m_Mesh = i_Mesh;
    if (vx::MeshRenderer* renderer = m_MeshFilter.Get())
    {
        renderer->SetColor(i_Mesh.color);
        renderer->SetEnabled(i_Mesh.present);
    }
}

Grinder* VoxelDropper::LiveGrinder() const
{
    Level* level = LiveLevel();
    return level ? level->Grinder.Get() : nullptr;
}

void VoxelDropper::Drop(const VoxelMesh& i_Mesh, float i_Scale)
{
    scale = i_Scale;
    vx::TweenEngine::Current().KillByTarget(transform());
    m_Tween = {};
    m_TubeIndex = -1;
    ShowMesh(i_Mesh);
    transform()->SetLocalScale(m_OriginalScale * i_Scale);

    Grinder* grinder = LiveGrinder();
    if (!grinder || grinder->FirstHitPoints.empty())
    {
        ReturnToPool();
        return;
    }
    vx::Random& random = vx::World::Current().random();
    m_RandomIndex = random.Range(0, static_cast<int>(grinder->FirstHitPoints.size()));
    m_DropPosition = grinder->FirstHitPoints[static_cast<std::size_t>(m_RandomIndex)]->Position();
    m_Tween = vx::TweenEngine::Current()
                  .Jump(transform(), m_DropPosition, k_FirstJumpHeight, 1, k_JumpSeconds)
                  .SetTarget(transform())
                  .OnComplete([this]() { JumpToEndPoint(); });
}

void VoxelDropper::JumpToEndPoint()
{
    Grinder* grinder = LiveGrinder();
    if (!grinder || grinder->EndPoints.empty())
    {
        ReturnToPool();
        return;
    }
    vx::Random& random = vx::World::Current().random();
    m_RandomIndex = random.Range(0, static_cast<int>(grinder->EndPoints.size()));
    m_DropPosition = grinder->EndPoints[static_cast<std::size_t>(m_RandomIndex)]->Position();
    m_Tween = vx::TweenEngine::Current()
                  .Jump(transform(), m_DropPosition, k_SecondJumpHeight, 1, k_JumpSeconds)
                  .SetTarget(transform())
                  .OnComplete([this]() { GoIntoTube(); });
}

void VoxelDropper::GoIntoTube()
{
    transform()->SetLocalScale(m_OriginalScale * GameConfig::Instance()->GamePlay.TubeScaleMultiplier *
                               scale);
    MoveInTheTube(0);
}

void VoxelDropper::MoveInTheTube(int i_Index)
{
    Grinder* grinder = LiveGrinder();
    const int nodes = grinder ? static_cast<int>(grinder->TubePath.size()) : 0;
    m_TubeIndex = i_Index;
    if (i_Index >= nodes - 1)
    {
        m_TubeIndex = -1;
        RaiseVoxelDroppedIntoTheGrinder(this);
        return;
    }
    vx::Random& random = vx::World::Current().random();
    const TubePathNode* from = grinder->TubePath[static_cast<std::size_t>(i_Index)].Get();
    const TubePathNode* to = grinder->TubePath[static_cast<std::size_t>(i_Index) + 1].Get();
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
    Grinder* grinder = LiveGrinder();
    const TubePathNode* from = grinder && index >= 0 && index < static_cast<int>(grinder->TubePath.size())
                                   ? grinder->TubePath[static_cast<std::size_t>(index)].Get()
                                   : nullptr;
    if (from && from->isCoinGiver)
    {
        RaiseVoxelRechedToCoinPoint();
        Level* level = LiveLevel();
        VoxelReceiver* reveal = level ? level->CurrentConstructionTarget.Get() : nullptr;
        ShowMesh(reveal ? reveal->GetNextVoxelMesh() : VoxelMesh::None());
        const float revealScale = reveal ? reveal->Scale() : 1.0f;
        transform()->SetLocalScale(m_OriginalScale * revealScale * 1.5f);
    }
    MoveInTheTube(index + 1);
}

void VoxelDropper::GotoConstrcutionVoxel(const glm::vec3& i_Position)
{
    Level* level = LiveLevel();
    if (!level || !level->IsConstructing)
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
                          Level* live = LiveLevel();
                          if (live && live->IsConstructing)
                              if (VoxelReceiver* reveal = live->CurrentConstructionTarget.Get())
                                  reveal->ApplyDamage(live->DamageForEachVoxel());
                          PoolManager::Instance()->Queue(ePoolType::VoxelDropper, gameObject());
                      });
}

void VoxelDropper::ReturnToPool()
{
    vx::TweenEngine::Current().KillByTarget(transform());
    m_Tween = {};
    m_TubeIndex = -1;
    ShowMesh(m_OriginalMesh);
    transform()->SetLocalScale(m_OriginalScale);
    PoolManager::Instance()->Queue(ePoolType::VoxelDropper, gameObject());
}

} // namespace Voxloop
