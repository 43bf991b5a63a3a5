// The pauses the window player makes for Esc and for a window that is away, driven through the
// same input path a mouse uses.
#include "tests/game/flow/FlowFixture.h"

#include "app/lib/WindowPlayer.h"
#include "game/economy/LevelUpButton.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/OverlayList.h"

#include <gtest/gtest.h>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;
using Voxloop::WindowPlayer;

namespace
{
constexpr float k_Width = 540.0f;
constexpr float k_Height = 960.0f;

class WindowPlayerTest : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Launch();
        m_World->screen().width = static_cast<int>(k_Width);
        m_World->screen().height = static_cast<int>(k_Height);
        m_Player = m_World->CreateObject("Player")->AddComponent<WindowPlayer>();
        GM()->StartGame();
        Step(2);
        ASSERT_EQ(GM()->GameState, eGameState::Playing);
    }
    // The level opens the offer and pauses behind it.
    void OpenOffer()
    {
        Menus()->OpenMenuScreen(MenuManager::k_ScreenNewItemUnlocked);
        GM()->PauseGame();
        StepScreenFade();
        ASSERT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenNewItemUnlocked));
    }
    // A click at window pixels (top left), pressed and released in separate frames.
    void Click(glm::vec2 i_At)
    {
        vx::InputSystem& input = vx::InputSystem::Of(*m_World);
        input.InjectMouseDown(i_At);
        Step(1);
        input.InjectMouseUp(i_At);
        Step(1);
    }
    bool OverlayShows(std::string_view i_Text)
    {
        vx::OverlayList overlay;
        m_Player->BuildOverlay(overlay, nullptr);
        for (const vx::OverlayCommand& c : overlay.Commands())
            if (overlay.Text(c).find(i_Text) != std::string_view::npos)
                return true;
        return false;
    }

    WindowPlayer* m_Player = nullptr;
};
} // namespace

TEST_F(WindowPlayerTest, AWindowAwayPausesAndItsReturnResumesButNeverLiftsAnotherPause)
{
    m_Player->SetWindowActive(false);
    EXPECT_EQ(GM()->GameState, eGameState::Paused);
    m_Player->SetWindowActive(false);
    m_Player->SetWindowActive(true);
    EXPECT_EQ(GM()->GameState, eGameState::Playing);

    OpenOffer();
    m_Player->SetWindowActive(false);
    m_Player->SetWindowActive(true);
    EXPECT_EQ(GM()->GameState, eGameState::Paused) << "the offer still holds the game";
}

TEST_F(WindowPlayerTest, EscPausesAnyKeyOrClickResumesAndASecondEscQuits)
{
    EXPECT_FALSE(m_Player->HandleEscape());
    EXPECT_EQ(GM()->GameState, eGameState::Paused);
    EXPECT_TRUE(OverlayShows("Esc"));
    m_Player->HandleKey('x');
    EXPECT_EQ(GM()->GameState, eGameState::Playing);

    EXPECT_FALSE(m_Player->HandleEscape());
    Click({k_Width * 0.5f, k_Height * 0.5f});
    EXPECT_EQ(GM()->GameState, eGameState::Playing);

    // Away while paused by Esc, back again: still paused until the player says so.
    EXPECT_FALSE(m_Player->HandleEscape());
    m_Player->SetWindowActive(false);
    m_Player->SetWindowActive(true);
    EXPECT_EQ(GM()->GameState, eGameState::Paused);
    EXPECT_TRUE(m_Player->HandleEscape()) << "the second Esc quits";
}

// Keys 1-4 are shortcuts for the four upgrade buttons (loops, add turret, turrets, income): a key
// buys as a click on its button would, and only while that button can be pressed.
TEST_F(WindowPlayerTest, NumberKeysBuyThroughTheirUpgradeButtonsOnlyWhenTheButtonCanBePressed)
{
    Voxloop::Level* level = Voxloop::LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    Storage()->SetCoinsAmount(0);
    Voxloop::LevelUpButton::OnLevelUp.Raise(); // every button redraws: all grey
    m_Player->HandleKey('4');
    EXPECT_EQ(level->CurrentIncomeLevel, 1) << "a grey button's key buys nothing";

    Storage()->SetCoinsAmount(100000);
    Voxloop::LevelUpButton::OnLevelUp.Raise();
    m_Player->HandleKey('4');
    EXPECT_EQ(level->CurrentIncomeLevel, 2);
    EXPECT_LT(Storage()->CoinsAmount(), 100000) << "paid like a click";
    m_Player->HandleKey('2');
    EXPECT_EQ(level->CurrentAddedLevel, 2);
}
