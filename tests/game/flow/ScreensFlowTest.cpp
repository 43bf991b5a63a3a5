// The flow opens and closes the real screens of the game scene by name: what a player would
// see shown from the launch to the next level.
#include "tests/game/flow/FlowFixture.h"

#include "sdk/ui/MenuScreenBase.h"

#include <gtest/gtest.h>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

class ScreensFlowTest : public FlowFixture
{
protected:
    // Reads the screen object's own active flag, while IsScreenOpened asks the menu manager; the
    // tests check both. The name must be a known screen, because the result of FindScreen is
    // dereferenced straight away.
    bool Shown(const char* i_Name) { return Menus()->FindScreen(i_Name)->gameObject()->ActiveSelf(); }
};

TEST_F(ScreensFlowTest, TheLaunchShowsTheWelcomeAndALevelItsOverlayThenTheReward)
{
    Launch();
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenWelcome));
    EXPECT_TRUE(Shown(MenuManager::k_ScreenWelcome));
    EXPECT_FALSE(Shown(MenuManager::k_ScreenGameplay));

    GM()->StartGame();
    StepScreenFade();
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenGameplay));
    EXPECT_TRUE(Shown(MenuManager::k_ScreenGameplay));

    GM()->LevelCompleted();
    StepScreenFade();
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted));

    GM()->ResetGame();
    StepScreenFade();
    EXPECT_FALSE(Shown(MenuManager::k_ScreenLevelCompleted)) << "a game reset hides it at once";
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted));
    EXPECT_TRUE(Shown(MenuManager::k_ScreenWelcome)) << "the next level waits behind the welcome screen";
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
}

TEST_F(ScreensFlowTest, ABypassedWelcomeIsNeverShown)
{
    // Nothing calls StartGame in this test: with the welcome bypassed, the launch alone has to
    // reach Playing.
    Launch([] { Config().Menus.BypassWelcomeScreen = true; });
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    EXPECT_FALSE(Shown(MenuManager::k_ScreenWelcome));
    // A screen that opened and closed again would also leave Shown false, so the history of opened
    // screens is searched as well.
    for (const std::string& s : Menus()->OpenHistory())
        EXPECT_NE(s, MenuManager::k_ScreenWelcome);
}

} // namespace
