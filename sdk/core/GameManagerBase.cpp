/*
 * Holds the game state and the number of continues used, and moves both through the level cycle of
 * load, start, win or loss, and reset. Operations that change the state write it before they tell
 * the ads and analytics managers, and raise their class-wide event after that, so listeners find
 * the new state in place. The developer operations drive the same public operations and first
 * bring the game to Playing where they need a running level. Awake and both resets share one
 * baseline: Idle, no continues used, tweens killed, time scale 1.
 */
#include "sdk/core/GameManagerBase.h"

#include "platform/core/Time.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"
#include "sdk/core/TweenIds.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/RemoteSettingsManager.h"
#include "sdk/ui/MenuManagerBase.h"

#include <span>

namespace TavroGamesSDKSlim
{

const char* ToString(eGameState i_State)
{
    switch (i_State)
    {
    case eGameState::Idle:
        return "Idle";
    case eGameState::Playing:
        return "Playing";
    case eGameState::Paused:
        return "Paused";
    case eGameState::GamePreOver:
        return "GamePreOver";
    case eGameState::GameOver:
        return "GameOver";
    case eGameState::Finished:
        return "Finished";
    case eGameState::IsReloading:
        return "IsReloading";
    }
    // Reached only by a number that matches no enumerator, such as one cast from an int. Without a
    // default case, a compiler can warn when a new state is missing above.
    return "?";
}

GameManagerBase* GameManagerBase::BaseInstance()
{
    // This downcast has no run-time check, so it relies on the stored object deriving from
    // GameManagerBase. A null pointer stays null.
    return static_cast<GameManagerBase*>(StoredSingleton<Singleton<Voxloop::GameManager>>());
}

// Asks the remote value at each call and caches nothing, so a changed limit counts from the next
// GameOver.
int GameManagerBase::MaxContinueAmount() const
{
    return RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.Value();
}

void GameManagerBase::SetMaxContinueAmount(int i_Value)
{
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.SetValue(i_Value);
}

// ---- lifecycle ---------------------------------------------------------------------

void GameManagerBase::OnAwakeEvent()
{
    Singleton::OnAwakeEvent();
    const vx::ScreenState& screen = vx::World::Current().screen();
    // Seeds the size that Update compares against; left at 0 x 0, the first frame would report a
    // screen change.
    m_OriginalRes[0] = screen.width;
    m_OriginalRes[1] = screen.height;
    vx::Time::SetTargetFrameRate(60);
    // These counts cover one run: zeroed here, then raised by LevelCompleted and
    // LevelFailedNoContinue.
    if (!StorageManager::IsInstanceNull())
    {
        StorageManager* storage = StorageManager::Instance();
        storage->SetGameOverSessionAttempts(0);
        storage->SetGameWonSessionAttempts(0);
    }
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    vx::Time::SetTimeScale(1.0f);
}

void GameManagerBase::Start()
{
    LevelLoaded();
}

void GameManagerBase::OnEnable()
{
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add<&GameManagerBase::OnFirebaseRemotConfigUpdated>(
        this);
}

void GameManagerBase::OnDisable()
{
    // Must name the same method and object as the Add in OnEnable, or the class-wide event would
    // keep its entry for this object.
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated
        .Remove<&GameManagerBase::OnFirebaseRemotConfigUpdated>(this);
}

void GameManagerBase::Update()
{
    // Screen-size watch, once per rendered frame.
    const vx::ScreenState& screen = vx::World::Current().screen();
    // A change in either dimension is enough. The new size is stored before the event goes out, so
    // turning 1080 x 1920 into 1920 x 1080 is announced once and the next frame compares equal.
    if (screen.width != m_OriginalRes[0] || screen.height != m_OriginalRes[1])
    {
        m_OriginalRes[0] = screen.width;
        m_OriginalRes[1] = screen.height;
        RaiseOnScreenChanged(screen.width, screen.height);
    }
}

// ---- operations --------------------------------------------------------------------

void GameManagerBase::LevelLoaded()
{
    // Writes no state: the game stays Idle after a load until LevelStarted runs.
    AdsManager::Instance()->LevelLoaded();
    AnalyticsManager::Instance()->LevelLoaded();
    RaiseOnLevelLoaded();
}

void GameManagerBase::StartGame()
{
    LevelStarted();
}

void GameManagerBase::LevelStarted()
{
    GameState = eGameState::Playing;
    CurrContinueAmount = 0;
    AnalyticsManager::Instance()->LevelStarted();
    RaiseOnLevelStarted();
}

void GameManagerBase::LevelCompleted()
{
    GameState = eGameState::Finished;
    StorageManager* storage = StorageManager::Instance();
    // Raised before the managers are told, so a count they read already includes this win.
    storage->SetGameWonSessionAttempts(storage->GameWonSessionAttempts() + 1);
    AnalyticsManager::Instance()->LevelCompleted();
    AdsManager::Instance()->LevelCompleted();
    RaiseOnLevelCompleted();
}

// With a limit of 1, the first failure compares 0 >= 1 and offers a continue through LevelFailed;
// LevelContinue makes the count 1, so the next failure compares 1 >= 1 and is final. A limit of 0
// makes every failure final.
void GameManagerBase::GameOver(bool i_ForceNoContinue)
{
    if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue)
        LevelFailedNoContinue();
    else
        LevelFailed();
}

// A provisional failure: the session count, analytics and ads are left alone until
// LevelFailedNoContinue makes the loss final.
void GameManagerBase::LevelFailed()
{
    GameState = eGameState::GamePreOver;
    RaiseOnLevelFailed();
}

void GameManagerBase::LevelFailedNoContinue()
{
    GameState = eGameState::GameOver;
    StorageManager* storage = StorageManager::Instance();
    storage->SetGameOverSessionAttempts(storage->GameOverSessionAttempts() + 1);
    AnalyticsManager::Instance()->LevelFailed();
    AdsManager::Instance()->LevelFailed();
    RaiseOnLevelFailedNoContinue();
}

void GameManagerBase::LevelContinue()
{
    GameState = eGameState::Playing;
    // Only counts the continue; the comparison with the limit belongs to GameOver.
    CurrContinueAmount += 1;
    AnalyticsManager::Instance()->LevelContinued();
    RaiseOnLevelContinue();
}

void GameManagerBase::ResetGame()
{
    ReturnToIdle();
    RaiseOnGameReset();
    LevelLoaded();
}

void GameManagerBase::ResetLevel()
{
    ReturnToIdle();
    RaiseOnLevelReset();
    LevelLoaded();
}

// Runs before the reset and load events, so tweens that listeners start in answer to those events
// are not killed by it.
void GameManagerBase::ReturnToIdle()
{
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    vx::Time::SetTimeScale(1.0f);
}

void GameManagerBase::PauseGame()
{
    // Only the state change depends on Playing; the event is raised regardless. Pausing in
    // GamePreOver therefore keeps that state but still notifies listeners.
    if (GameState == eGameState::Playing)
        GameState = eGameState::Paused;
    RaiseOnGamePause();
}

void GameManagerBase::UnPauseGame()
{
    // Only Paused returns to Playing, so unpausing cannot revive a finished or failed level.
    if (GameState == eGameState::Paused)
        GameState = eGameState::Playing;
    RaiseOnGameUnPause();
}

void GameManagerBase::KillAllTweensWithExclusionsList()
{
    const std::vector<int>& keep = TweenIds::IdsToExcludeFromGameReset();
    // The span views the id list without copying it, so the list must not change during the call.
    vx::TweenEngine::Current().KillAllExcept(std::span<const int>(keep.data(), keep.size()), false);
}

// ---- developer operations ----------------------------------------------------------

void GameManagerBase::EnsurePlaying()
{
    // Paused counts as not playing too: the level is reset and started afresh, not resumed.
    if (GameState != eGameState::Playing)
    {
        ResetGame();
        StartGame();
    }
}

void GameManagerBase::SimulateLevelCompleted()
{
    EnsurePlaying();
    LevelCompleted();
}

void GameManagerBase::SimulateLevelFailedWithRevive()
{
    EnsurePlaying();
    // With a limit of 0, GameOver would skip the revive offer. A limit of at least 1 and a count
    // of 0 lead it to LevelFailed.
    if (MaxContinueAmount() == 0)
        SetMaxContinueAmount(1);
    CurrContinueAmount = 0;
    GameOver(false);
}

void GameManagerBase::SimulateLevelFailed()
{
    EnsurePlaying();
    GameOver(true);
}

void GameManagerBase::SimulatePrevLevel()
{
    AdsManager::Instance()->SetShortcutKeyPress();
    StorageManager* storage = StorageManager::Instance();
    const int prev = StorageManager::SaturatingAdd(storage->CurrentLevel(), -1);
    // Never goes below the start level: if that is 1, level 5 gives 4, while level 1 gives 0 and
    // is put back to 1. The level is stored before ResetGame announces the load.
    storage->SetCurrentLevel(prev < storage->DefaultStartlevel ? storage->DefaultStartlevel : prev);
    ResetGame();
}

void GameManagerBase::SimulateNextLevel()
{
    AdsManager::Instance()->SetShortcutKeyPress();
    StorageManager* storage = StorageManager::Instance();
    storage->SetCurrentLevel(StorageManager::SaturatingAdd(storage->CurrentLevel(), 1));
    ResetGame();
}

void GameManagerBase::SimulateResetLevel()
{
    AdsManager::Instance()->SetShortcutKeyPress();
    // When the game is not playing, listeners first get a whole game reset, load and start, and
    // only then the level reset.
    EnsurePlaying();
    ResetLevel();
}

void GameManagerBase::SimulateResetGame()
{
    AdsManager::Instance()->SetShortcutKeyPress();
    ResetGame();
}

} // namespace TavroGamesSDKSlim
