// The tutorial hand in the real scene: it waits for the player to leave the play area alone,
// shows once in the life of the installation and goes at the next release.
#include "tests/game/flow/GameplayViewFixture.h"

#include "game/economy/HandPointer.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

class TutorialHandTest : public GameplayViewFixture
{
protected:
    Voxloop::HandPointer* Hand() const { return m_World->FindObjectOfType<Voxloop::HandPointer>(); }
    bool Shown() const { return Hand()->IsShown(); }
    static float Delay() { return Config().GamePlay.InputDelayForHandPointerActivation; }
    // Steps for i_Seconds and says whether the hand showed at any frame.
    bool ShowsWithin(float i_Seconds)
    {
        bool shown = false;
        for (int i = 0; i < static_cast<int>(i_Seconds * 60.0f + 0.5f); ++i)
        {
            Step(1);
            shown = shown || Shown();
        }
        return shown;
    }
};

TEST_F(TutorialHandTest, ShowsOnceAfterAnIdlePauseInPlayHidesAtTheReleaseAndNeverInALaterRun)
{
    LaunchAt();
    ASSERT_GT(Delay(), 1.0f);
    EXPECT_FALSE(ShowsWithin(Delay() * 2)) << "not on the welcome screen";

    StartLevel();
    // A player who keeps tapping never sees it.
    for (int i = 0; i < 8; ++i)
    {
        Tap(PlayArea());
        EXPECT_FALSE(ShowsWithin(Delay() * 0.6f));
    }
    EXPECT_EQ(Storage()->TutorialHandShown(), 0);

    // A pause of the configured length after a release shows it, and the store knows at once.
    Tap(PlayArea());
    EXPECT_FALSE(ShowsWithin(Delay() - 0.2f));
    EXPECT_TRUE(ShowsWithin(0.3f));
    EXPECT_EQ(Storage()->TutorialHandShown(), 1);
    // It stays up through a press and goes at the release.
    Input().InjectMouseDown(PlayArea());
    Step(2);
    EXPECT_TRUE(Shown());
    Input().InjectMouseUp(PlayArea());
    Step(1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(ShowsWithin(Delay() * 3)) << "once";

    // The next run over the same data folder never shows it.
    Launch();
    Resize(k_Width, k_Height);
    StartLevel();
    EXPECT_FALSE(ShowsWithin(Delay() * 2));
    Tap(PlayArea());
    EXPECT_FALSE(ShowsWithin(Delay() * 2));
    EXPECT_EQ(Storage()->TutorialHandShown(), 1);
}

// A wait begun as a level completes ends over the completed screen: that is no time to invite a
// tap on the play area, and the one showing is kept for the next level.
TEST_F(TutorialHandTest, AWaitEndingOutsidePlayKeepsTheShowingForTheNextLevel)
{
    LaunchAt();
    StartLevel();
    GM()->LevelCompleted();
    EXPECT_FALSE(ShowsWithin(Delay() + 1.0f));
    EXPECT_EQ(Storage()->TutorialHandShown(), 0);

    GM()->ResetGame();
    StartLevel();
    EXPECT_TRUE(ShowsWithin(Delay() + 0.2f));
    GM()->LevelCompleted();
    Step(1);
    EXPECT_FALSE(Shown()) << "a completed level hides it";
}

} // namespace
