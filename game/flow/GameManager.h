// The game's state machine: the SDK's cycle plus where play resumes after a launch (the
// highest level reached), the level loader, and the result screens.
// Depends on: sdk/core/GameManagerBase, game/flow/LevelManager.
#pragma once

#include "sdk/core/GameManagerBase.h"

namespace Voxloop
{

class GameManager : public TavroGamesSDKSlim::GameManagerBase
{
public:
    // True from creation until the menus' first start clears it.
    bool IsGameStartedNewFlag = true;

    bool IsGameStartedNew() const override { return IsGameStartedNewFlag; }
    void SetIsGameStartedNew(bool i_Value) override { IsGameStartedNewFlag = i_Value; }

    void OnAwakeEvent() override;
    void Start() override;
    void LevelLoaded() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void LevelFailedNoContinue() override;
};

} // namespace Voxloop
