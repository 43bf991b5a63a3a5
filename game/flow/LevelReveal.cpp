// The level's side of the reveal sequence: reveal templates registered with the pools, each
// reveal figure created in turn at the grinder, the ones that left counted, the level
// completed after the last exit, and the unlock offer opened.
#include "game/economy/ConstructionTarget.h"
#include "game/economy/Grinder.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace Voxloop
{

using TavroGamesSDKSlim::GameManagerBase;
using TavroGamesSDKSlim::MenuManager;
using TavroGamesSDKSlim::MenuManagerBase;
using TavroGamesSDKSlim::PoolConfig;
using TavroGamesSDKSlim::PoolManager;

ConstructionTarget* Level::CurrentRevealFigure() const
{
    return dynamic_cast<ConstructionTarget*>(CurrentConstructionTarget.Get());
}

bool Level::RevealFigureKinds(ePoolType& o_Figure, ePoolType& o_Unlocking) const
{
    const ConstructionTarget* figure = CurrentRevealFigure();
    if (!figure)
        return false;
    o_Figure = figure->poolType;
    o_Unlocking = figure->UnlockingPoolType;
    return true;
}

void Level::MoveOutRevealFigure()
{
    if (ConstructionTarget* figure = CurrentRevealFigure())
        figure->MoveOut(false);
}

VoxelReceiver* Level::CurrentVoxelReceiver() const
{
    return CurrentConstructionTarget.Get();
}

void Level::LoadConstructionAssets()
{
    if (!m_LevelConfig)
        return;
    PoolManager* pools = PoolManager::Instance();
    for (ePoolType kind : m_LevelConfig->RevealTypes)
    {
        if (pools->PoolItemsDefinition.Contains(kind))
            continue;
        // The start-up check has loaded every reveal template already, so a missing one
        // cannot get this far in the game.
        PoolConfig definition;
        definition.Template.Reset(vx::PrefabLibrary::Current().Template(LevelConfig::RevealModelName(kind)));
        definition.InitialQuantity = 1;
        pools->PoolItemsDefinition.Set(kind, definition);
    }
    pools->CreateTransformsForNewObjects();
    CreateAConstructionTarget();
}

void Level::CreateAConstructionTarget()
{
    if (!m_LevelConfig)
        return;
    const auto& kinds = m_LevelConfig->RevealTypes;
    // An empty list has no figure to build; past the end there is none left.
    if (m_CurrentConstructionTargetIndex < 0 ||
        m_CurrentConstructionTargetIndex >= static_cast<int>(kinds.size()))
        return;
    const ePoolType kind = kinds[static_cast<std::size_t>(m_CurrentConstructionTargetIndex)];
    vx::GameObject* go = PoolManager::Instance()->Dequeue(kind);
    ConstructionTarget* figure = go ? go->GetComponent<ConstructionTarget>() : nullptr;
    CurrentConstructionTarget.Reset(figure);
    if (figure)
    {
        Voxloop::Grinder* grinder = Grinder.Get();
        figure->SetLevel(this);
        figure->Setup(grinder ? grinder->ConstructionTargetCreationPosition : nullptr);
    }
    m_CurrentConstructionTargetIndex += 1;
}

void Level::HandleConstructionCompleted(ConstructionTarget* i_ConstructionTarget)
{
    (void)i_ConstructionTarget;
    if (!m_LevelConfig ||
        m_CurrentConstructionTargetIndex >= static_cast<int>(m_LevelConfig->RevealTypes.size()))
        return;
    IsConstructing = true;
    CreateAConstructionTarget();
}

void Level::HandleConstructionTargetExittedScreen()
{
    m_ConstructedTargetCount += 1;
    if (!m_LevelConfig || m_ConstructedTargetCount != static_cast<int>(m_LevelConfig->RevealTypes.size()))
        return;
    if (GameManagerBase* game = GameManagerBase::BaseInstance())
        game->LevelCompleted();
    if (!MenuManagerBase::IsInstanceNull())
        MenuManager::Instance()->CloseMenuScreen(MenuManagerBase::k_ScreenGameplay);
    IsLevelCompleted = true;
}

void Level::UnlockVoxelTarget()
{
    MenuManager::Instance()->OpenMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked);
    TavroGamesSDKSlim::SoundManager::Play(TavroGamesSDKSlim::eGameSound::Unlock);
    if (GameManagerBase* game = GameManagerBase::BaseInstance())
        game->PauseGame();
}

void Level::ContinueConstructing()
{
    IsConstructing = true;
    CreateAConstructionTarget();
}

} // namespace Voxloop
