#include "app/lib/Autoplay.h"

#include "app/lib/RunReport.h"
#include "game/economy/ConstructionTarget.h"
#include "game/economy/UpgradeShop.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

void Autoplay::Update()
{
    // Screens are answered in real time: the game may be paused behind them.
    const float delta = vx::Time::UnscaledDeltaTime();
    if (AnswerScreens(delta))
        return;
    GameManager* gm = GameManager::Instance();
    if (gm->GameState != eGameState::Playing)
        return;
    m_NextTap -= delta;
    if (m_NextTap <= 0.0f)
    {
        Tap();
        vx::Random& rng = vx::World::Current().random();
        m_NextTap = k_TapInterval * rng.Range(0.67f, 1.33f);
    }
    m_NextShop -= delta;
    if (m_NextShop <= 0.0f)
    {
        Shop();
        m_NextShop = k_ShopInterval;
    }
}

bool Autoplay::AnswerScreens(float i_Delta)
{
    MenuManager* menus = MenuManager::Instance();
    GameManager* gm = GameManager::Instance();
    // A loaded level waits for the welcome screen's tap: it is open on a fresh start and stays
    // shown (though no longer listed as opened) across a game reset.
    const bool welcome = gm->GameState == eGameState::Idle;
    const bool completed = menus->IsScreenOpened(MenuManager::k_ScreenLevelCompleted);
    const bool newItem = menus->IsScreenOpened(MenuManager::k_ScreenNewItemUnlocked);
    if (!welcome && !completed && !newItem)
    {
        m_ScreenWait = 0.0f;
        return false;
    }
    m_ScreenWait += i_Delta;
    if (m_ScreenWait < k_ScreenDelay)
        return true;
    m_ScreenWait = 0.0f;
    if (completed)
    {
        // "No thanks": the reward coins reach the counter, then the screen closes and the
        // game resets into the next level.
        StorageManager* storage = StorageManager::Instance();
        storage->SetCoinsAmount(storage->CoinsAmount() + k_CompletedScreenCoins);
        menus->CloseMenuScreen(MenuManager::k_ScreenLevelCompleted);
        gm->ResetGame();
    }
    else if (newItem)
    {
        // Declining the new figure: resume, back to the gameplay screen, the reveal moves on.
        gm->UnPauseGame();
        menus->CloseMenuScreen(MenuManager::k_ScreenNewItemUnlocked);
        menus->OpenMenuScreen(MenuManager::k_ScreenGameplay);
        if (Level* level = LevelManager::Instance()->CurrentLevel())
            if (auto* reveal = dynamic_cast<ConstructionTarget*>(level->CurrentConstructionTarget.Get()))
                reveal->MoveOut(false);
    }
    else
    {
        // The welcome screen's start button.
        menus->CloseMenuScreen(MenuManager::k_ScreenWelcome);
        gm->StartGame();
    }
    return true;
}

void Autoplay::Tap()
{
    vx::World& world = vx::World::Current();
    vx::Random& rng = world.random();
    // Somewhere in the middle of the play area, as a thumb would.
    const float x = static_cast<float>(world.screen().width) * rng.Range(0.3f, 0.7f);
    const float y = static_cast<float>(world.screen().height) * rng.Range(0.35f, 0.65f);
    vx::InputSystem::Of(world).InjectTap({x, y});
}

void Autoplay::Shop()
{
    Level* level = LevelManager::Instance()->CurrentLevel();
    if (!level)
        return;
    // Most helpful first: more guns, then better guns, then more track for more guns, then
    // income. The first affordable one is bought; saving up is left to the next look.
    static const eUpgradeKind k_Order[] = {eUpgradeKind::AddTurret, eUpgradeKind::Turrets,
                                           eUpgradeKind::Loops, eUpgradeKind::Income};
    for (eUpgradeKind kind : k_Order)
    {
        if (!UpgradeShop::IsAvailable(*level, kind) || !UpgradeShop::CanAfford(*level, kind))
            continue;
        if (UpgradeShop::Buy(*level, kind) && m_Report)
            m_Report->CountUpgrade(UpgradeShop::ReportName(kind));
        return;
    }
}

} // namespace Voxloop
