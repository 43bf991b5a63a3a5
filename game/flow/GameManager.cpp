#include "game/flow/GameManager.h"

#include "game/flow/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

#include <algorithm>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

void GameManager::OnAwakeEvent()
{
    GameManagerBase::OnAwakeEvent();
    IsGameStartedNewFlag = true;
    // The highest level reached is where play resumes after every launch.
    StorageManager* storage = StorageManager::Instance();
    // A stored level below the first (edited or damaged data) resumes at the first.
    storage->SetCurrentLevel(std::max(storage->HighScoreLevel(), storage->DefaultStartlevel));
}

void GameManager::Start()
{
    GameManagerBase::Start();
    vx::TweenEngine::Current().SetCapacity(9000, 1500);
    vx::Time::SetTargetFrameRate(100);
    vx::InputSystem::Of(vx::World::Current()).SetMultiTouchEnabled(false);
}

void GameManager::LevelLoaded()
{
    LevelManager::Instance()->LoadCurentLevel();
    GameManagerBase::LevelLoaded();
    if (IsGameStartedNewFlag && GameConfig::Instance()->Menus.BypassWelcomeScreen)
    {
        MenuManager::Instance()->CloseMenuScreen(MenuManager::k_ScreenWelcome);
        StartGame();
    }
}

void GameManager::LevelStarted()
{
    GameManagerBase::LevelStarted();
}

void GameManager::LevelCompleted()
{
    GameManagerBase::LevelCompleted();
    SoundManager::Play(eGameSound::LevelComplete);
    // Opened before the increment, so the screen shows the level just completed.
    MenuManager::Instance()->OpenMenuScreen(MenuManager::k_ScreenLevelCompleted);
    StorageManager* storage = StorageManager::Instance();
    storage->SetCurrentLevel(StorageManager::SaturatingAdd(storage->CurrentLevel(), 1));
}

void GameManager::LevelFailed()
{
    GameManagerBase::LevelFailed();
    MenuManager::Instance()->OpenMenuScreen(MenuManager::k_ScreenLevelFailedWithRevive);
}

void GameManager::LevelFailedNoContinue()
{
    GameManagerBase::LevelFailedNoContinue();
    MenuManager* menus = MenuManager::Instance();
    if (GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen)
        menus->OpenMenuScreen(MenuManager::k_ScreenLevelFailed);
    else if (menus->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive))
        ResetGame(); // the player declined the revive or let it run out
    else
        menus->OpenMenuScreen(MenuManager::k_ScreenLevelFailed);
}

} // namespace Voxloop
