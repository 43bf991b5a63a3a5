// The HUD and the play-flow screens of the real game scene, driven by presses through the
// canvas at the window pixels of the buttons: start, the tap markers and the tap haptic, the
// completed screen's "no thanks", the failed screen's restart and the revive countdown.
#include "tests/game/flow/FlowFixture.h"

#include "platform/core/GameObject.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/CollectableUpdater.h"
#include "sdk/ui/ExtendedButton_RV.h"
#include "sdk/ui/HUDManager.h"
#include "sdk/ui/HudPieces.h"
#include "sdk/ui/Screen_Gameplay.h"
#include "sdk/ui/Screen_LevelFailedwithRevive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

// Plays the launched game scene frame by frame and checks what its screens, HUD, stored coins and
// level number do in response. Input goes in as window pixels: a test finds an element, CentreOf
// turns its canvas rectangle into a pixel, and Press and Release inject the mouse there and step a
// frame. StartLevel brings the game from the welcome screen to Playing, and most tests begin with
// it. Time passes only through the step helpers, so fades, flying coins and countdowns are
// measured in frames at 60 to the second.
class PlayScreensTest : public FlowFixture
{
protected:
    // The window size is set after Launch and followed by one frame, so the scene has run at 540 x
    // 960 before a test computes its first pixel. The literal pixels in the tests hold for this
    // size only.
    void SetUp() override
    {
        FlowFixture::SetUp();
        Launch();
        m_World->screen().width = 540;
        m_World->screen().height = 960;
        Step(1);
    }

    static vx::GameObject* Screen(const char* i_Name) { return Menus()->FindScreen(i_Name)->gameObject(); }
    // A missing child is reported here with both names, but the null is still returned, so a
    // caller that uses the result at once needs the name to exist.
    static vx::GameObject* Part(const char* i_Screen, const char* i_Name)
    {
        vx::GameObject* go = Screen(i_Screen)->FindChild(i_Name);
        EXPECT_NE(go, nullptr) << i_Screen << " has no \"" << i_Name << "\"";
        return go;
    }
    static std::string TextOf(vx::GameObject* i_Object) { return i_Object->GetComponent<vx::Text>()->text(); }

    // The window pixel (top left) at the centre of an element.
    glm::vec2 CentreOf(vx::GameObject* i_Object)
    {
        const vx::Canvas* canvas = nullptr;
        // The walk starts at the element itself and stops at the first canvas on the way up, so
        // with nested canvases the nearest one does the conversion.
        for (vx::Transform* t = i_Object->transform(); t && !canvas; t = t->Parent())
            canvas = t->gameObject()->GetComponent<vx::Canvas>();
        const vx::RectF r = vx::CanvasSystem::Of(*m_World).ToWindow(
            *canvas, i_Object->GetComponent<vx::RectTransform>()->CanvasRect());
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // The frame after the injection lets the input system and the listeners see the press before
    // the test reads any state.
    void Press(glm::vec2 i_Pixels)
    {
        vx::InputSystem::Of(*m_World).InjectMouseDown(i_Pixels);
        Step(1);
    }
    void Release(glm::vec2 i_Pixels)
    {
        vx::InputSystem::Of(*m_World).InjectMouseUp(i_Pixels);
        Step(1);
    }
    // Press and release fall in two separate frames, so code that polls the input in between sees
    // the button held for a frame.
    void Tap(glm::vec2 i_Pixels)
    {
        Press(i_Pixels);
        Release(i_Pixels);
    }
    void Tap(vx::GameObject* i_Object) { Tap(CentreOf(i_Object)); }
    // Adding a half rounds to the nearest frame instead of cutting off: 0.06 s is 3.6 frames and
    // gives 4, where a plain cast would give 3.
    void StepSeconds(float i_Seconds) { Step(static_cast<int>(i_Seconds * 60.0f + 0.5f)); }
    // The fade is stepped through before the state is read. A failed ASSERT leaves only this
    // helper, so the failure is recorded while the calling test runs on.
    void StartLevel()
    {
        Tap(Part(MenuManager::k_ScreenWelcome, "Tap To Start Button"));
        StepScreenFade();
        ASSERT_EQ(GM()->GameState, eGameState::Playing);
    }
    static std::size_t Haptics() { return vx::HapticsService::Current().Recorder().TotalCount(); }
    static std::string Caption() { return HUDManager::Instance()->LevelText()->text(); }
    // Asks for the whole hierarchy, so the caption counts as hidden too when one of its parents is
    // switched off.
    static bool CaptionShown()
    {
        return HUDManager::Instance()->LevelText()->gameObject()->ActiveInHierarchy();
    }
};

TEST_F(PlayScreensTest, TheStartButtonStartsTheLevelWithoutATapOnThePlayArea)
{
    int downs = 0;
    // Added before StartLevel so that the press on the start button would be counted as well; the
    // zero below depends on that.
    InputManager::OnInputDown.AddFn([&downs](glm::vec2) { ++downs; });
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenWelcome));
    StartLevel();
    EXPECT_EQ(downs, 0) << "a press on a button is no press on the play area";
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenWelcome));
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenGameplay));
    EXPECT_FALSE(InputManager::Instance()->IsInputDown());

    // Away from every screen button the press goes to the HUD's Input button.
    const glm::vec2 playArea{270.0f, 600.0f};
    // The time of the last click is kept before the press. Comparing it for equality afterwards
    // shows that no new click was played, whether or not an earlier button had made one.
    const double clicked = SoundManager::Instance()->LastPlayed(eGameSound::ButtonPress);
    Press(playArea);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(InputManager::Instance()->IsInputDown());
    Release(playArea);
    EXPECT_FALSE(InputManager::Instance()->IsInputDown());
    EXPECT_GE(SoundManager::Instance()->LastPlayed(eGameSound::Tap), 0.0) << "a tap sounds as a tap";
    EXPECT_EQ(SoundManager::Instance()->LastPlayed(eGameSound::ButtonPress), clicked)
        << "the play area's button makes no click";
}

TEST_F(PlayScreensTest, TheWelcomeShowsTheSettingsOrTheVibrationButtonAgainOnEveryReset)
{
    // Going from false to true and back makes both buttons appear and disappear again; a choice
    // made once, at the first showing, would fail in the second round.
    for (const bool settings : {false, true, false})
    {
        // The setting has to change before the reset, since the reset is what makes the welcome
        // screen choose its button again.
        Config().Menus.UseScreenSettings = settings;
        GM()->ResetGame();
        Step(1);
        EXPECT_EQ(Part(MenuManager::k_ScreenWelcome, "SettingsButton")->ActiveSelf(), settings);
        EXPECT_EQ(Part(MenuManager::k_ScreenWelcome, "VibrationButton")->ActiveSelf(), !settings);
    }
}

TEST_F(PlayScreensTest, TapMarkersFollowPressesAndOneReleasePlaysOneHapticOnlyWhileTheOverlayIsShown)
{
    StartLevel();
    // Shown and closed a few times: listeners must not pile up.
    for (int i = 0; i < 3; ++i)
    {
        Menus()->CloseMenuScreen(MenuManager::k_ScreenGameplay);
        StepScreenFade();
        Menus()->OpenMenuScreen(MenuManager::k_ScreenGameplay);
        StepScreenFade();
    }
    auto* gameplay = Menus()->GetMenuScreen<Screen_Gameplay>();
    ASSERT_GE(gameplay->Taps().size(), 2u);

    // The recorder counts everything since it began, so the test compares against this value and
    // not against zero.
    const std::size_t before = Haptics();
    // The window's top-left quarter point is (-270, 480) on a 1920-unit canvas centred at 0.
    Press({135.0f, 240.0f});
    TapMarker* marker = gameplay->Taps()[0].Get();
    EXPECT_TRUE(marker->gameObject()->ActiveSelf());
    // One pixel is two canvas units here: x is (135 - 270) * 2 = -270, and y is (480 - 240) * 2 =
    // 480, with the sign turned because window pixels count downwards.
    const glm::vec2 at = marker->gameObject()->GetComponent<vx::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, -270.0f, 0.5f);
    EXPECT_NEAR(at.y, 480.0f, 0.5f);
    // One press moves the index on by one. The overlay has been opened four times by now, so a
    // listener left over from an earlier opening would have moved it again.
    EXPECT_EQ(gameplay->CurrentTap(), 1);
    Release({135.0f, 240.0f});
    EXPECT_EQ(Haptics(), before + 1) << "one release, one haptic";

    StepSeconds(1.0f);
    EXPECT_FALSE(marker->gameObject()->ActiveSelf()) << "a marker hides itself";

    Menus()->CloseMenuScreen(MenuManager::k_ScreenGameplay);
    StepScreenFade();
    // The same pixel as before, so the closed overlay is what makes the difference to the haptic
    // count.
    Tap(glm::vec2{135.0f, 240.0f});
    EXPECT_EQ(Haptics(), before + 1) << "no tap haptic while the overlay is closed";
}

TEST_F(PlayScreensTest, ASecondFingerMakesNoSecondMarker)
{
    StartLevel();
    auto* gameplay = Menus()->GetMenuScreen<Screen_Gameplay>();
    vx::InputSystem& input = vx::InputSystem::Of(*m_World);
    // Finger 1 is never lifted, so finger 2 goes down while the first is still held; the mouse
    // helpers could not produce this overlap.
    input.InjectDown(1, {100.0f, 500.0f});
    Step(1);
    input.InjectDown(2, {400.0f, 500.0f});
    Step(1);
    EXPECT_EQ(gameplay->CurrentTap(), 1);
    EXPECT_FALSE(gameplay->Taps()[1].Get()->gameObject()->ActiveSelf());
}

TEST_F(PlayScreensTest, TheCaptionFollowsResetsAndHidesAtTheLevelsEnd)
{
    StartLevel();
    EXPECT_EQ(Caption(), "关卡 1");
    EXPECT_TRUE(CaptionShown());

    GM()->LevelFailed();
    Step(1);
    EXPECT_FALSE(CaptionShown());
    GM()->ResetLevel();
    Step(1);
    EXPECT_TRUE(CaptionShown());
    EXPECT_EQ(Caption(), "关卡 1") << "a level reset keeps the number";

    GM()->LevelCompleted();
    Step(1);
    EXPECT_FALSE(CaptionShown());
    // The stored level has already moved on at this point, so the caption must not be read
    // straight from storage each frame.
    EXPECT_EQ(Caption(), "关卡 1") << "the number changes only at the next reset";
    GM()->ResetGame();
    Step(1);
    EXPECT_TRUE(CaptionShown());
    EXPECT_EQ(Caption(), "关卡 2");
}

TEST_F(PlayScreensTest, TheHudFadesOutAndInOverTheConfiguredTimes)
{
    HUDManager* hud = HUDManager::Instance();
    vx::CanvasGroup* group = hud->HudCanvasGroup();
    ASSERT_NE(group, nullptr);
    hud->Close(true);
    // Six frames of the nine that 0.15 s takes, so the group must still be partly visible. The
    // next wait adds four, which makes ten and passes the end by one frame.
    StepSeconds(0.1f);
    EXPECT_GT(group->alpha(), 0.0f);
    StepSeconds(0.06f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "out in 0.15 s";
    hud->Open(true);
    // Twelve of the fifteen frames of 0.25 s; the four that follow make sixteen.
    StepSeconds(0.2f);
    EXPECT_LT(group->alpha(), 1.0f);
    StepSeconds(0.06f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "in over 0.25 s";
    // Without the animation flag the alpha must drop from 1 to 0 within the single frame stepped.
    hud->Close(false);
    Step(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(PlayScreensTest, NoThanksFliesNinetyCoinsToTheCounterAndTheNextLevelStartsAfterTheClose)
{
    StartLevel();
    // Read before the level is completed, so every later check measures what was gained from here
    // on.
    const int coins = Storage()->CoinsAmount();
    GM()->LevelCompleted();
    StepScreenFade();
    ASSERT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted));
    EXPECT_EQ(TextOf(Part(MenuManager::k_ScreenLevelCompleted, "Level ID")), "关卡 1")
        << "the level just completed, though the stored level is already the next";
    EXPECT_EQ(Storage()->CurrentLevel(), 2);
    EXPECT_EQ(TextOf(Part(MenuManager::k_ScreenLevelCompleted, "Claim Amount")), "180");

    // No video can be had: the claim button is disabled and a press on it does nothing.
    auto* claim =
        Part(MenuManager::k_ScreenLevelCompleted, "Claim RV Button")->GetComponent<ExtendedButton_RV>();
    EXPECT_FALSE(claim->IsInteractable());
    Tap(claim->gameObject());
    EXPECT_EQ(Storage()->CoinsAmount(), coins);

    // "No thanks" fades in after 2 s: a press before that does nothing.
    vx::GameObject* noThanks = Part(MenuManager::k_ScreenLevelCompleted, "No Thanks Button");
    Tap(noThanks);
    EXPECT_EQ(Storage()->CoinsAmount(), coins);
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(noThanks->GetComponent<vx::CanvasGroup>()->alpha(), 1.0f);
    Tap(noThanks);
    auto* sender = noThanks->GetComponent<CollectableSender>();
    EXPECT_EQ(sender->ReceivedCollectableAmount(), 0) << "the coins fly before they count";
    Tap(noThanks);
    // Each coin counts as it lands (the grinder may still pay a few); the counter shows the
    // store's balance all along.
    CollectableUpdater* counter = HUDManager::Instance()->CoinCounter();
    // Ends as soon as the 90 coins have landed; the limit of 600 frames, ten seconds, keeps a
    // payout that never arrives from hanging the test.
    for (int frame = 0; frame < 600 && sender->ReceivedCollectableAmount() < 90; ++frame)
    {
        Step(1);
        ASSERT_EQ(counter->ShownValue(), Storage()->CoinsAmount());
    }
    Step(1);
    EXPECT_EQ(sender->ReceivedCollectableAmount(), 90) << "a second press pays nothing more";
    // At least, not exactly: the grinder's own coins may go into the same balance, while the
    // sender's count above covers just its own 90.
    EXPECT_GE(Storage()->CoinsAmount(), coins + 90);
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted)) << "open for another 0.5 s";

    StepSeconds(0.5f);
    StepScreenFade();
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted));
    EXPECT_EQ(GM()->GameState, eGameState::Idle) << "the close ends in a game reset";
    EXPECT_EQ(Caption(), "关卡 2");
    EXPECT_TRUE(Screen(MenuManager::k_ScreenWelcome)->ActiveSelf());
}

TEST_F(PlayScreensTest, TheFailedScreensTapRestartsTheLevel)
{
    StartLevel();
    // Opened through the menus because GM()->LevelFailed() leads to the revive screen instead, as
    // the countdown tests show.
    Menus()->OpenMenuScreen(MenuManager::k_ScreenLevelFailed);
    StepScreenFade();
    EXPECT_EQ(TextOf(Part(MenuManager::k_ScreenLevelFailed, "Level ID")), "关卡 1");
    Tap(Part(MenuManager::k_ScreenLevelFailed, "Tap To Restart"));
    StepScreenFade();
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailed));
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
    EXPECT_EQ(Storage()->CurrentLevel(), 1);
}

TEST_F(PlayScreensTest, TheReviveCountdownShowsTenToOnePopsOnEachChangeAndEndsTheLevelOnce)
{
    StartLevel();
    int gameOvers = 0;
    GameManagerBase::OnLevelFailedNoContinue.AddFn([&gameOvers] { ++gameOvers; });
    GM()->LevelFailed();
    StepScreenFade();
    auto* revive = Menus()->GetMenuScreen<Screen_LevelFailedwithRevive>();
    ASSERT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive));
    vx::GameObject* time = Part(MenuManager::k_ScreenLevelFailedWithRevive, "Revive Time");
    EXPECT_FALSE(Part(MenuManager::k_ScreenLevelFailedWithRevive, "Revive Button")
                     ->GetComponent<ExtendedButton_RV>()
                     ->IsInteractable());

    // Starts with the text on show after the fade, which must still be "10"; the loop then adds a
    // text only when it differs from the last one kept.
    std::vector<std::string> shown{TextOf(time)};
    // Eleven seconds of frames for a countdown of ten, left early once the game over has run.
    for (int frame = 0; frame < 60 * 11 && gameOvers == 0; ++frame)
    {
        Step(1);
        if (TextOf(time) != shown.back())
            shown.push_back(TextOf(time));
    }
    const std::vector<std::string> expected{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
    // The last number may be replaced by the game over's reset before it is seen.
    ASSERT_GE(shown.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 10),
              std::vector<std::string>(expected.begin(), expected.begin() + 10));
    // Ten numbers from 10 down to 1 have nine changes between them; the change to 0 may add one
    // more pop.
    EXPECT_GE(revive->PopCount(), 9);
    EXPECT_EQ(gameOvers, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(gameOvers, 1) << "the game over runs once";
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive));
}

TEST_F(PlayScreensTest, AReviveVideoThatFailsResumesTheCountdownWhereItPaused)
{
    StartLevel();
    GM()->LevelFailed();
    StepScreenFade();
    auto* revive = Menus()->GetMenuScreen<Screen_LevelFailedwithRevive>();
    StepSeconds(3.0f);
    // Called directly, as no real video plays in the test. The success result is what pauses the
    // countdown, and ReviveFailed below lets it go on.
    revive->RewardVideoButtonCallback(eRewardVideoCallResult::Success);
    const float paused = revive->CurrReviveDuration();
    StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(revive->CurrReviveDuration(), paused) << "paused while the video plays";
    revive->ReviveFailed();
    StepSeconds(1.0f);
    // The four seconds of the pause must not be taken off, only the one since. The tolerance of
    // 0.05 s is three frames.
    EXPECT_NEAR(revive->CurrReviveDuration(), paused - 1.0f, 0.05f);

    // A video that becomes available enables the button; a request that is refused disables
    // it again and leaves the countdown running.
    auto* button =
        Part(MenuManager::k_ScreenLevelFailedWithRevive, "Revive Button")->GetComponent<ExtendedButton_RV>();
    // With this wait 3 + 1 + 3 = 7 seconds have been counted since the fade, so the countdown of
    // ten is still running for the last check.
    StepSeconds(3.0f); // the buttons are blocked for a while after a request
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    EXPECT_TRUE(button->IsInteractable());
    Tap(button->gameObject());
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(revive->IsCountingDown());
}

} // namespace
