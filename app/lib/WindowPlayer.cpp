#include "app/lib/WindowPlayer.h"

#include "game/economy/LevelUpButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/OverlayList.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/ui/ExtendedButton.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

void WindowPlayer::Update()
{
    if (vx::InputSystem::Of(vx::World::Current()).Frame().pointerReleased)
        DisarmEscape();
}

void WindowPlayer::HandleKey(int i_Key)
{
    if (DisarmEscape() || !m_TakesInput)
        return;
    if (i_Key < '1' || i_Key > '4' || GameManager::Instance()->GameState != eGameState::Playing)
        return;
    // A shortcut for the upgrade button of the kind, as a click on it would be: only while it
    // can be pressed.
    const auto kind = static_cast<eUpgradeKind>(i_Key - '1');
    for (LevelUpButton* button : vx::World::Current().FindObjectsOfType<LevelUpButton>())
        if (button->Kind() == kind && button->Button() && button->Button()->IsInteractable())
        {
            button->Upgrade();
            return;
        }
}

bool WindowPlayer::HandleEscape()
{
    if (m_EscapeArmed)
        return true;
    m_EscapeArmed = true;
    PauseFor(m_PausedByEscape);
    return false;
}

bool WindowPlayer::DisarmEscape()
{
    if (!m_EscapeArmed)
        return false;
    m_EscapeArmed = false;
    ResumeFrom(m_PausedByEscape);
    return true;
}

void WindowPlayer::SetWindowActive(bool i_Active)
{
    // Losing the window is the application going to the background.
    if (i_Active != m_IsWindowActive)
    {
        m_IsWindowActive = i_Active;
        TavroGamesSDKSlim::AnalyticsManager::Instance()->OnApplicationPause(!i_Active);
    }
    if (i_Active)
        ResumeFrom(m_PausedByWindow);
    else
        PauseFor(m_PausedByWindow);
}

// Pauses only a running level, and remembers that this player holds the pause, so that a pause
// someone else made (the new-figure offer, a video) is never lifted from here.
void WindowPlayer::PauseFor(bool& io_Reason)
{
    if (m_PausedByEscape || m_PausedByWindow)
    {
        io_Reason = true;
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->GameState != eGameState::Playing)
        return;
    gm->PauseGame();
    io_Reason = true;
}

void WindowPlayer::ResumeFrom(bool& io_Reason)
{
    if (!io_Reason)
        return;
    io_Reason = false;
    GameManager* gm = GameManager::Instance();
    if (!m_PausedByEscape && !m_PausedByWindow && gm->GameState == eGameState::Paused)
        gm->UnPauseGame();
}

void WindowPlayer::BuildOverlay(vx::OverlayList& io_Overlay, const vx::IRenderer*)
{
    if (!m_EscapeArmed)
        return;
    const vx::ScreenState& screen = vx::World::Current().screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float unit = h / 32.0f; // text sizes follow the screen height, as on a phone
    // The interface's own palette: a cream panel with cocoa text over a dim shade.
    const glm::vec4 dim{0.169f, 0.106f, 0.090f, 0.6f};
    const glm::vec4 cream{1.0f, 0.957f, 0.878f, 1.0f};
    const glm::vec4 cocoa{0.353f, 0.204f, 0.165f, 1.0f};
    const glm::vec4 softCocoa{0.549f, 0.416f, 0.353f, 1.0f};
    const vx::RectF box{w * 0.12f, h * 0.40f, w * 0.76f, unit * 5.0f};
    io_Overlay.AddRect({0.0f, 0.0f, w, h}, dim);
    io_Overlay.AddRect(box, cream, unit);
    io_Overlay.AddText({box.x, box.y + unit * 0.6f, box.width, unit * 2.0f}, "已暂停", unit * 1.5f, cocoa,
                       vx::eTextAlign::Center, vx::eTextAlign::Center);
    io_Overlay.AddText({box.x, box.y + unit * 2.8f, box.width, unit * 1.6f},
                       "点击或按任意键继续 · 再按 Esc 退出", unit * 0.75f, softCocoa, vx::eTextAlign::Center,
                       vx::eTextAlign::Center);
}

} // namespace Voxloop
