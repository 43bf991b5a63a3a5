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

void WindowPlayer::OnEnable()
{
    InputManager::OnInputUp.Add<&WindowPlayer::HandleTap>(this);
}
void WindowPlayer::OnDisable()
{
    InputManager::OnInputUp.Remove<&WindowPlayer::HandleTap>(this);
}

void WindowPlayer::HandleTap()
{
    if (!m_TakesInput)
        return;
    const ScreenStandIns::eWaitingOn screen = ScreenStandIns::WaitingOn();
    if (screen != ScreenStandIns::eWaitingOn::Nothing)
        ScreenStandIns::Answer(screen);
}

void WindowPlayer::HandleKey(int i_Key)
{
    if (!m_TakesInput || i_Key < '1' || i_Key > '4' ||
        GameManager::Instance()->GameState != eGameState::Playing)
        return;
    if (Level* level = LevelManager::Instance()->CurrentLevel())
        UpgradeShop::Buy(*level, static_cast<eUpgradeKind>(i_Key - '1'));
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

    const ScreenStandIns::eWaitingOn waiting = ScreenStandIns::WaitingOn();
    if (waiting == ScreenStandIns::eWaitingOn::Start || waiting == ScreenStandIns::eWaitingOn::Completed)
    {
        m_Scratch = waiting == ScreenStandIns::eWaitingOn::Start ? "点击开始" : "完成！点击继续";
        io_Overlay.AddRect({w * 0.2f, h * 0.45f, w * 0.6f, unit * 2.6f}, panel, unit);
        io_Overlay.AddText({w * 0.2f, h * 0.45f, w * 0.6f, unit * 2.6f}, m_Scratch, unit * 1.4f, white,
                           vx::eTextAlign::Center, vx::eTextAlign::Center);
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
