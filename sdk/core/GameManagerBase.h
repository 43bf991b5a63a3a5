// The game state machine: the current eGameState, the continues used in the level, and the
// level cycle loaded -> started -> completed (or failed) -> reset -> loaded, announced through
// class-wide events. The game's GameManager (game/flow) makes it concrete; SDK code that has
// no access to the game's class reaches the instance through BaseInstance().
// Depends on: sdk/core (Singleton, storage), sdk/ui (menus), sdk/ads, sdk/services.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/Singleton.h"

namespace Voxloop
{
class GameManager; // the concrete state machine, defined by the game
}

namespace TavroGamesSDKSlim
{

enum class eGameState : int
{
    Idle = 0,
    Playing = 1,
    Paused = 2,
    GamePreOver = 3,
    GameOver = 4,
    Finished = 5,
    IsReloading = 6,
};

const char* ToString(eGameState i_State);

using GameEvent = vx::StaticEvent<>;
using LevelEvent = vx::StaticEvent<>;
using OnScreenChangedEvent = vx::StaticEvent<int, int>;

class GameManagerBase : public Singleton<Voxloop::GameManager>
{
public:
    GameManagerBase() { SetUpdatePhases(vx::k_PhaseUpdate); }

    eGameState GameState = eGameState::Idle;
    int CurrContinueAmount = 0;

    inline static GameEvent OnGameReset;
    inline static GameEvent OnGamePause;
    inline static GameEvent OnGameUnPause;
    inline static GameEvent OnLevelReset;
    inline static LevelEvent OnLevelContinue;
    inline static LevelEvent OnLevelStarted;
    inline static LevelEvent OnLevelCompleted;
    inline static LevelEvent OnLevelLoaded;
    inline static LevelEvent OnLevelFailed;
    inline static LevelEvent OnLevelFailedNoContinue;
    inline static OnScreenChangedEvent OnScreenChanged;

    // The stored state machine, without naming the game's class; none before it woke.
    static GameManagerBase* BaseInstance();

    // The remote-configured continue limit ("MaxContinueAmount", default 1).
    int MaxContinueAmount() const;
    void SetMaxContinueAmount(int i_Value);

    // Set by the game's state machine from creation until the menus' first start.
    virtual bool IsGameStartedNew() const { return false; }
    virtual void SetIsGameStartedNew(bool i_Value) { (void)i_Value; }

    // ---- lifecycle ---------------------------------------------------------------
    void OnAwakeEvent() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- operations (every call between them goes through the virtual table) -----
    // The remote configuration was announced; the state machine has nothing to do then.
    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated) { (void)i_IsUpdated; }
    virtual void GameOver(bool i_ForceNoContinue);
    virtual void ResetGame();
    virtual void ResetLevel();
    virtual void KillAllTweensWithExclusionsList();
    virtual void PauseGame();
    virtual void UnPauseGame();
    virtual void LevelLoaded();
    virtual void StartGame();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    virtual void LevelContinue();
    virtual void LevelFailed();
    virtual void LevelFailedNoContinue();

    // ---- developer operations ----------------------------------------------------
    virtual void SimulateLevelCompleted();
    virtual void SimulateLevelFailedWithRevive();
    virtual void SimulateLevelFailed();
    virtual void SimulatePrevLevel();
    virtual void SimulateNextLevel();
    virtual void SimulateResetLevel();
    virtual void SimulateResetGame();

    static void RaiseOnGameReset() { OnGameReset.Raise(); }
    static void RaiseOnGamePause() { OnGamePause.Raise(); }
    static void RaiseOnGameUnPause() { OnGameUnPause.Raise(); }
    static void RaiseOnLevelReset() { OnLevelReset.Raise(); }
    static void RaiseOnLevelContinue() { OnLevelContinue.Raise(); }
    static void RaiseOnLevelStarted() { OnLevelStarted.Raise(); }
    static void RaiseOnLevelCompleted() { OnLevelCompleted.Raise(); }
    static void RaiseOnLevelLoaded() { OnLevelLoaded.Raise(); }
    static void RaiseOnLevelFailed() { OnLevelFailed.Raise(); }
    static void RaiseOnLevelFailedNoContinue() { OnLevelFailedNoContinue.Raise(); }
    static void RaiseOnScreenChanged(int i_Width, int i_Height) { OnScreenChanged.Raise(i_Width, i_Height); }

protected:
    int m_OriginalRes[2] = {0, 0};

private:
    void EnsurePlaying();
    // What a game reset and a level reset share: idle, no continues, tweens and time scale reset.
    void ReturnToIdle();
};

} // namespace TavroGamesSDKSlim
