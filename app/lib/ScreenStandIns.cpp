/*
 * Tells which screen is holding the game up and carries out that screen's button action in its
 * place. WaitingOn only reads the menus and the game state, while Answer changes them. Answer does
 * not check again that the screen is open, so it should be given a fresh result from WaitingOn.
 */
#include "app/lib/ScreenStandIns.h"

#include "game/economy/ConstructionTarget.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace Voxloop::ScreenStandIns
{

using namespace TavroGamesSDKSlim;

eWaitingOn WaitingOn()
{
    MenuManager* menus = MenuManager::Instance();
    // Open screens are tested before the idle state, so they win when both hold.
    if (menus->IsScreenOpened(MenuManager::k_ScreenLevelCompleted))
        return eWaitingOn::Completed;
    if (menus->IsScreenOpened(MenuManager::k_ScreenNewItemUnlocked))
        return eWaitingOn::NewItem;
    // The welcome screen is open on a fresh start and stays shown (though no longer listed
    // as opened) across a game reset: a loaded level waits for its tap.
    if (GameManager::Instance()->GameState == eGameState::Idle)
        return eWaitingOn::Start;
    return eWaitingOn::Nothing;
}

void Answer(eWaitingOn i_Screen)
{
    MenuManager* menus = MenuManager::Instance();
    GameManager* gm = GameManager::Instance();
    switch (i_Screen)
    {
    case eWaitingOn::Nothing:
        break;
    case eWaitingOn::Start:
        menus->CloseMenuScreen(MenuManager::k_ScreenWelcome);
        gm->StartGame();
        break;
    case eWaitingOn::Completed:
    {
        StorageManager* storage = StorageManager::Instance();
        // The coins are added before the reset: a balance of 100 is 190 when ResetGame runs.
        storage->SetCoinsAmount(storage->CoinsAmount() + k_CompletedScreenCoins);
        menus->CloseMenuScreen(MenuManager::k_ScreenLevelCompleted);
        gm->ResetGame();
        break;
    }
    case eWaitingOn::NewItem:
        gm->UnPauseGame();
        menus->CloseMenuScreen(MenuManager::k_ScreenNewItemUnlocked);
        menus->OpenMenuScreen(MenuManager::k_ScreenGameplay);
        // With no level, or a current target of another type, only the move out is skipped.
        if (Level* level = LevelManager::Instance()->CurrentLevel())
            if (auto* reveal = dynamic_cast<ConstructionTarget*>(level->CurrentConstructionTarget.Get()))
                reveal->MoveOut(false);
        break;
    }
}

} // namespace Voxloop::ScreenStandIns
