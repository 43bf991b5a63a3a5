#include "app/lib/Autoplay.h"

#include "app/lib/RunReport.h"
#include "app/lib/ScreenStandIns.h"
#include "game/economy/UpgradeShop.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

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
    const ScreenStandIns::eWaitingOn screen = ScreenStandIns::WaitingOn();
    if (screen == ScreenStandIns::eWaitingOn::Nothing)
    {
        m_ScreenWait = 0.0f;
        return false;
    }
    m_ScreenWait += i_Delta;
    if (m_ScreenWait < k_ScreenDelay)
        return true;
    m_ScreenWait = 0.0f;
    ScreenStandIns::Answer(screen);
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
