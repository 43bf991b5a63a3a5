#include "app/lib/WindowPlayer.h"

#include "app/lib/ScreenStandIns.h"
#include "game/economy/UpgradePrices.h"
#include "game/economy/UpgradeShop.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/render/OverlayList.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/StorageManager.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

WindowPlayer::OfferLayout WindowPlayer::LayOutOffer(float i_Width, float i_Height)
{
    const float unit = i_Height / 32.0f;
    OfferLayout l;
    l.panel = {i_Width * 0.1f, i_Height * 0.32f, i_Width * 0.8f, unit * 11.0f};
    const float buttonW = l.panel.width - unit * 2.0f;
    l.video = {l.panel.x + unit, l.panel.y + unit * 4.2f, buttonW, unit * 2.8f};
    l.noThanks = {l.panel.x + unit, l.panel.y + unit * 7.4f, buttonW, unit * 2.6f};
    return l;
}

namespace
{
bool Contains(const vx::RectF& i_Rect, glm::vec2 i_Point)
{
    return i_Point.x >= i_Rect.x && i_Point.x < i_Rect.x + i_Rect.width && i_Point.y >= i_Rect.y &&
           i_Point.y < i_Rect.y + i_Rect.height;
}
} // namespace

void WindowPlayer::OnEnable()
{
    InputManager::OnInputDown.Add<&WindowPlayer::HandlePress>(this);
    InputManager::OnInputUp.Add<&WindowPlayer::HandleTap>(this);
}
void WindowPlayer::OnDisable()
{
    InputManager::OnInputDown.Remove<&WindowPlayer::HandlePress>(this);
    InputManager::OnInputUp.Remove<&WindowPlayer::HandleTap>(this);
}

void WindowPlayer::HandlePress(glm::vec2 i_Pixels)
{
    // The input manager counts y up from the bottom; the overlay down from the top.
    m_PressAt = {i_Pixels.x, static_cast<float>(vx::World::Current().screen().height) - i_Pixels.y};
}

void WindowPlayer::HandleTap()
{
    if (DisarmEscape() || !m_TakesInput)
        return;
    const ScreenStandIns::eWaitingOn screen = ScreenStandIns::WaitingOn();
    if (screen == ScreenStandIns::eWaitingOn::NewItem)
    {
        // Only the buttons answer the offer. No video can be had yet, so the video button does
        // nothing and "no thanks" is the way out.
        const vx::ScreenState& size = vx::World::Current().screen();
        const OfferLayout l = LayOutOffer(static_cast<float>(size.width), static_cast<float>(size.height));
        if (Contains(l.noThanks, m_PressAt))
            ScreenStandIns::Answer(screen);
        return;
    }
    if (screen != ScreenStandIns::eWaitingOn::Nothing)
        ScreenStandIns::Answer(screen);
}

void WindowPlayer::HandleKey(int i_Key)
{
    if (DisarmEscape() || !m_TakesInput)
        return;
    if (ScreenStandIns::WaitingOn() == ScreenStandIns::eWaitingOn::NewItem)
    {
        if (i_Key == '\r' || i_Key == ' ' || i_Key == 'n')
            ScreenStandIns::Answer(ScreenStandIns::eWaitingOn::NewItem);
        return;
    }
    if (i_Key < '1' || i_Key > '4' || GameManager::Instance()->GameState != eGameState::Playing)
        return;
    if (Level* level = LevelManager::Instance()->CurrentLevel())
        UpgradeShop::Buy(*level, static_cast<eUpgradeKind>(i_Key - '1'));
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
    const vx::ScreenState& screen = vx::World::Current().screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float unit = h / 32.0f; // text sizes follow the screen height, as on a phone
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 panel{0.08f, 0.12f, 0.22f, 0.55f};

    StorageManager* storage = StorageManager::Instance();
    m_Scratch = "关卡 " + std::to_string(storage->CurrentLevel());
    io_Overlay.AddRect({w * 0.32f, unit * 0.5f, w * 0.36f, unit * 1.8f}, panel, unit * 0.5f);
    io_Overlay.AddText({w * 0.32f, unit * 0.5f, w * 0.36f, unit * 1.8f}, m_Scratch, unit * 1.1f, white,
                       vx::eTextAlign::Center, vx::eTextAlign::Center);
    m_Scratch = "金币 " + std::to_string(storage->CoinsAmount());
    io_Overlay.AddText({w * 0.70f, unit * 0.6f, w * 0.28f, unit * 1.6f}, m_Scratch, unit * 0.9f, white,
                       vx::eTextAlign::End, vx::eTextAlign::Center);

    const glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.35f};
    const glm::vec4 solidPanel{0.08f, 0.12f, 0.22f, 0.92f};
    if (m_EscapeArmed)
    {
        const vx::RectF box{w * 0.15f, h * 0.40f, w * 0.7f, unit * 5.0f};
        io_Overlay.AddRect({0.0f, 0.0f, w, h}, dim);
        io_Overlay.AddRect(box, solidPanel, unit);
        io_Overlay.AddText({box.x, box.y + unit * 0.6f, box.width, unit * 2.0f}, "已暂停", unit * 1.5f, white,
                           vx::eTextAlign::Center, vx::eTextAlign::Center);
        io_Overlay.AddText({box.x, box.y + unit * 2.8f, box.width, unit * 1.6f},
                           "点击或按任意键继续 · 再按 Esc 退出", unit * 0.75f, white, vx::eTextAlign::Center,
                           vx::eTextAlign::Center);
        return;
    }
    const ScreenStandIns::eWaitingOn waiting = ScreenStandIns::WaitingOn();
    if (waiting == ScreenStandIns::eWaitingOn::Start || waiting == ScreenStandIns::eWaitingOn::Completed)
    {
        m_Scratch = waiting == ScreenStandIns::eWaitingOn::Start ? "点击开始" : "完成！点击继续";
        io_Overlay.AddRect({w * 0.2f, h * 0.45f, w * 0.6f, unit * 2.6f}, panel, unit);
        io_Overlay.AddText({w * 0.2f, h * 0.45f, w * 0.6f, unit * 2.6f}, m_Scratch, unit * 1.4f, white,
                           vx::eTextAlign::Center, vx::eTextAlign::Center);
        return;
    }
    if (waiting == ScreenStandIns::eWaitingOn::NewItem)
    {
        // The game stands still behind the offer until it is answered: say so plainly.
        const OfferLayout l = LayOutOffer(w, h);
        const glm::vec4 grey{0.45f, 0.47f, 0.52f, 0.9f};
        const glm::vec4 faint{1.0f, 1.0f, 1.0f, 0.6f};
        io_Overlay.AddRect({0.0f, 0.0f, w, h}, dim);
        io_Overlay.AddRect(l.panel, solidPanel, unit);
        io_Overlay.AddText({l.panel.x, l.panel.y + unit * 0.5f, l.panel.width, unit * 2.0f}, "新角色！",
                           unit * 1.5f, white, vx::eTextAlign::Center, vx::eTextAlign::Center);
        io_Overlay.AddText({l.panel.x, l.panel.y + unit * 2.4f, l.panel.width, unit * 1.4f},
                           "看视频解锁这个新角色", unit * 0.8f, white, vx::eTextAlign::Center,
                           vx::eTextAlign::Center);
        io_Overlay.AddRect(l.video, grey, unit * 0.5f);
        io_Overlay.AddText(l.video, "看视频解锁 (V)\n暂无视频", unit * 0.8f, faint, vx::eTextAlign::Center,
                           vx::eTextAlign::Center);
        io_Overlay.AddRect(l.noThanks, glm::vec4(0.18f, 0.55f, 0.30f, 0.95f), unit * 0.5f);
        io_Overlay.AddText(l.noThanks, "不用了 (Enter)", unit * 0.95f, white, vx::eTextAlign::Center,
                           vx::eTextAlign::Center);
        return;
    }
    const Level* level = LevelManager::Instance()->CurrentLevel();
    if (!level)
        return;
    static const char* const k_Names[] = {"轨道", "炮塔", "升级", "收入"};
    const float cell = w / 4.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto kind = static_cast<eUpgradeKind>(i);
        m_Scratch = std::to_string(i + 1) + " " + k_Names[i] + "\n" +
                    std::to_string(UpgradePrices::CurrentPrice(kind, *level));
        const vx::RectF r{cell * static_cast<float>(i) + unit * 0.2f, h - unit * 3.4f, cell - unit * 0.4f,
                          unit * 3.0f};
        const bool affordable = UpgradeShop::CanAfford(*level, kind);
        io_Overlay.AddRect(r, affordable ? glm::vec4(0.18f, 0.55f, 0.30f, 0.85f) : panel, unit * 0.5f);
        io_Overlay.AddText(r, m_Scratch, unit * 0.8f, white, vx::eTextAlign::Center, vx::eTextAlign::Center);
    }
}

} // namespace Voxloop
