// A player with a mouse and nothing else: every step is a press at a button's window centre (or
// on the play area) through the pointer input path and the canvas, on the game scene's real
// screens and HUD, from the welcome screen through a level and its reward to the next one, the
// settings toggles, and a failure with its revive countdown.
#include "tests/game/flow/FlowFixture.h"

#include "game/economy/LevelUpButtons.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/DumpDescribed.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/ui/MenuScreenBase.h"
#include "sdk/ui/Toggles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

// The window size that Start sets; the positions given to the input system are in this space, so
// the middle of the play area is (270, 480).
constexpr int k_Width = 540;
constexpr int k_Height = 960;
// The game time StepUntil counts for one step when it turns seconds into a number of frames.
constexpr float k_Frame = 1.0f / 60.0f;

// Counts what reaches the game as a press on the play area, and every change of the balance.
class PlayAreaPresses : public vx::ComponentT<PlayAreaPresses>
{
public:
    void OnEnable() override
    {
        InputManager::OnInputDown.Add<&PlayAreaPresses::Down>(this);
        StorageManager::OnCoinsAmountChanged.Add<&PlayAreaPresses::Coins>(this);
        // The event carries the new balance and not the change, so the balance at this moment is
        // needed to work out the first gain.
        m_Balance = StorageManager::Instance()->CoinsAmount();
    }
    void OnDisable() override
    {
        // Takes out the same two handlers that OnEnable added, so the events do not call a
        // disabled component.
        InputManager::OnInputDown.Remove<&PlayAreaPresses::Down>(this);
        StorageManager::OnCoinsAmountChanged.Remove<&PlayAreaPresses::Coins>(this);
    }
    void Down(glm::vec2) { ++downs; }
    void Coins(int i_Balance)
    {
        // The gain is the difference from the last balance heard: going from 120 to 130 adds 10,
        // and spending adds a negative number.
        gains.push_back(i_Balance - m_Balance);
        m_Balance = i_Balance;
    }
    int downs = 0;
    // One entry for each balance event, in order, so several payments stay apart instead of adding
    // up to one sum.
    std::vector<int> gains;

private:
    int m_Balance = 0;
};

class ScreensScenarioTest : public FlowFixture
{
protected:
    // Launches the game with the welcome screen on. i_Configure runs last inside the launch
    // callback, so a test can change any setting made here, and before the launch is over. The
    // window size and the press counter are set once the world exists, followed by one frame
    // before the test acts.
    void Start(const std::function<void()>& i_Configure = {})
    {
        Launch(
            [&]
            {
                Config().Menus.BypassWelcomeScreen = false;
                if (i_Configure)
                    i_Configure();
            });
        m_World->screen().width = k_Width;
        m_World->screen().height = k_Height;
        m_Presses = m_World->CreateObject("Presses")->AddComponent<PlayAreaPresses>();
        Step(1);
    }

    // An element of a screen (or, with no screen, of any canvas: the HUD) by object name.
    vx::GameObject* Find(const char* i_Screen, const char* i_Name)
    {
        // With a screen name, only that screen is searched, and an unknown screen gives null.
        // Without one, the first match in the order of the canvases wins, so a name used on
        // several canvases finds just one of them.
        if (i_Screen)
        {
            MenuScreenBase* screen = Menus()->FindScreen(i_Screen);
            return screen ? screen->gameObject()->FindChild(i_Name) : nullptr;
        }
        for (vx::Canvas* canvas : vx::CanvasSystem::Of(*m_World).Canvases())
            if (vx::GameObject* found = canvas->gameObject()->FindChild(i_Name))
                return found;
        return nullptr;
    }
    // Records a failure when the element is missing but still returns null, since an ASSERT cannot
    // be used in a function that returns a value. Pressable, WaitPressable, Press and TextOf
    // accept that null. The recorded failure also keeps a wrong name from passing an
    // EXPECT_FALSE(Pressable(...)).
    vx::GameObject* Need(const char* i_Screen, const char* i_Name)
    {
        vx::GameObject* o = Find(i_Screen, i_Name);
        EXPECT_NE(o, nullptr) << (i_Screen ? i_Screen : "HUD") << " has no \"" << i_Name << "\"";
        return o;
    }
    static vx::Canvas* CanvasAbove(vx::GameObject& i_Object)
    {
        // The walk starts at the object itself, so an object that carries a canvas finds its own;
        // otherwise the nearest one above it is used.
        for (vx::Transform* t = i_Object.transform(); t; t = t->Parent())
            if (vx::Canvas* canvas = t->gameObject()->GetComponent<vx::Canvas>())
                return canvas;
        return nullptr;
    }
    // The object needs a RectTransform and a canvas at or above it; neither is checked here.
    glm::vec2 Centre(vx::GameObject& i_Object)
    {
        vx::CanvasSystem& canvases = vx::CanvasSystem::Of(*m_World);
        // Lays out first, so that the rectangle is the current one and not that of an earlier
        // frame; a button that moved or was just shown would otherwise be pressed in the wrong
        // place.
        canvases.Layout();
        const vx::RectF r = canvases.ToWindow(*CanvasAbove(i_Object),
                                              i_Object.GetComponent<vx::RectTransform>()->CanvasRect());
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // What a player sees as pressable: shown, interactable, and the top-most taker at its centre.
    bool Pressable(vx::GameObject* i_Object)
    {
        if (!i_Object || !i_Object->ActiveInHierarchy())
            return false;
        vx::Button* button = i_Object->GetComponent<vx::Button>();
        // During a fade a button counts as visible from half opacity on, so a button at 0.4 is not
        // yet pressable even if it is interactable.
        if (!button || !button->IsInteractable() || vx::CanvasSystem::GroupAlpha(*i_Object) < 0.5f)
            return false;
        // The raycast gives the handler that would take a press at this point. If another element
        // covers the button's centre, that one is returned and the button is not pressable.
        return vx::CanvasSystem::Of(*m_World).Raycast(Centre(*i_Object)) ==
               static_cast<vx::IPointerHandler*>(button);
    }
    // Down and up in separate frames, as a mouse click.
    void Click(glm::vec2 i_At)
    {
        // Takes two frames of game time. The release goes to the same point as the press, even if
        // the button has moved in between.
        vx::InputSystem& input = vx::InputSystem::Of(*m_World);
        input.InjectMouseDown(i_At);
        Step(1);
        input.InjectMouseUp(i_At);
        Step(1);
    }
    void Press(vx::GameObject* i_Button)
    {
        // A failed ASSERT leaves only this method: the failure is recorded, no click is sent, and
        // the calling test runs on.
        ASSERT_NE(i_Button, nullptr);
        ASSERT_TRUE(Pressable(i_Button)) << i_Button->Name() << " cannot be pressed";
        Click(Centre(*i_Button));
    }
    // Steps until i_Done holds, at most i_Seconds of game time; false if it never did.
    bool StepUntil(const std::function<bool()>& i_Done, double i_Seconds)
    {
        // The count is rounded down, and k_Frame as a float is slightly more than 1/60, so 2.0
        // seconds gives 119 steps. The condition is tested before each step, so one that already
        // holds costs no time.
        for (int i = 0; i < static_cast<int>(i_Seconds / k_Frame); ++i)
        {
            if (i_Done())
                return true;
            Step(1);
        }
        // The last step may have made the condition true, so it is tested once more.
        return i_Done();
    }
    bool WaitPressable(vx::GameObject* i_Button, double i_Seconds = 10.0)
    {
        // A null button gives false at once instead of stepping through the whole time limit.
        return i_Button && StepUntil([&] { return Pressable(i_Button); }, i_Seconds);
    }
    // The gameplay screen's upgrade buttons, in hierarchy order.
    std::vector<Voxloop::LevelUpButton*> UpgradeButtons()
    {
        std::vector<Voxloop::LevelUpButton*> buttons;
        // Without a gameplay screen the list stays empty, and PlayUntil then only taps.
        if (MenuScreenBase* screen = Menus()->FindScreen(MenuManager::k_ScreenGameplay))
            screen->gameObject()->GetComponentsInChildren(buttons, true);
        return buttons;
    }
    // Plays the level as a thumb would: taps the middle of the play area four times a second,
    // presses an upgrade button it can afford and declines the new-figure offer with its
    // "no thanks".
    bool PlayUntil(const std::function<bool()>& i_Done, double i_Seconds)
    {
        // The decline button and the upgrades are looked up once, before the first step, and then
        // tested for being pressable as the level goes on.
        vx::GameObject* decline = Need(MenuManager::k_ScreenNewItemUnlocked, "No Thanks Button");
        const std::vector<Voxloop::LevelUpButton*> upgrades = UpgradeButtons();
        // Counts only frames in which the game is playing and no offer is up; at 60 frames a
        // second, each 15th one gives four taps a second.
        int frame = 0;
        return StepUntil(
            [&]
            {
                // Tested before any input, so nothing more is pressed once the goal is reached.
                if (i_Done())
                    return true;
                // The offer comes first: while it can be declined, neither taps nor upgrade
                // presses are sent.
                if (Pressable(decline))
                    Click(Centre(*decline));
                else if (GM()->GameState == eGameState::Playing && ++frame % 15 == 0)
                {
                    vx::InputSystem::Of(*m_World).InjectTap({k_Width * 0.5f, k_Height * 0.5f});
                    for (Voxloop::LevelUpButton* upgrade : upgrades)
                        if (Pressable(upgrade->Button()->gameObject()))
                        {
                            // At most one upgrade for each tap, the first pressable one in
                            // hierarchy order. The click runs two frames of its own on top of the
                            // one StepUntil adds, so a round with a purchase takes three frames
                            // but counts as one towards i_Seconds.
                            Click(Centre(*upgrade->Button()->gameObject()));
                            break;
                        }
                }
                return false;
            },
            i_Seconds);
    }
    // Reads the first text found at or below the object. The placeholder for a missing object or
    // text matches no expected caption and makes the failure message readable.
    static std::string TextOf(vx::GameObject* i_Object)
    {
        const vx::Text* text = i_Object ? i_Object->GetComponentInChildren<vx::Text>() : nullptr;
        return text ? text->text() : std::string("<no text>");
    }
    // Gives the on/off state that the object's dump would show, from the first component that
    // reports one. An empty result means that no component has such a state, which is different
    // from off.
    static std::optional<bool> OnOf(vx::GameObject& i_Object)
    {
        for (const auto& c : i_Object.Components())
            if (auto* d = dynamic_cast<const vx::IDumpDescribed*>(c.get()))
                if (std::optional<bool> on = d->DumpOn())
                    return on;
        return std::nullopt;
    }

    // Set by Start and null until then; the component belongs to its object in the world.
    PlayAreaPresses* m_Presses = nullptr;
};

TEST_F(ScreensScenarioTest, FromTheWelcomeScreenThroughLevelOneAndItsRewardToLevelTwo)
{
    Start();
    vx::GameObject* start = Need(MenuManager::k_ScreenWelcome, "Tap To Start Button");
    ASSERT_TRUE(WaitPressable(start));
    Press(start);
    ASSERT_TRUE(StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenGameplay); }, 2.0));
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
    // The handler was listening before the start button was pressed, so a press that leaked
    // through would have been counted.
    EXPECT_EQ(m_Presses->downs, 0) << "the start button's press never reaches the play area";
    EXPECT_EQ(TextOf(Need(nullptr, "Level ID")), "关卡 1");

    // The limit is generous, ten minutes of game time, because the level has to be finished by
    // plain tapping; it ends as soon as the screen opens.
    ASSERT_TRUE(PlayUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted); }, 600.0))
        << "level 1 was not finished by tapping";
    EXPECT_GT(m_Presses->downs, 0) << "taps on the play area reach the game";
    EXPECT_EQ(TextOf(Need(MenuManager::k_ScreenLevelCompleted, "Level ID")), "关卡 1")
        << "the caption names the level just completed";
    EXPECT_FALSE(Pressable(Need(MenuManager::k_ScreenLevelCompleted, "Claim RV Button")))
        << "no video can be had: the claim is unavailable";

    vx::GameObject* noThanks = Need(MenuManager::k_ScreenLevelCompleted, "No Thanks Button");
    // Has to be tested before the wait below, which runs the game on until the button has faded
    // in.
    EXPECT_FALSE(Pressable(noThanks)) << "no thanks fades in late";
    ASSERT_TRUE(WaitPressable(noThanks, 5.0));
    // The taps that finished the level are already counted, so the press is checked against this
    // number and not against zero.
    const int downs = m_Presses->downs;
    // Drops the income of the level, so that only gains from here on are looked at.
    m_Presses->gains.clear();
    Press(noThanks);
    EXPECT_EQ(m_Presses->downs, downs);
    // The reward flies as nine coins of 10 that count as they land; the grinder may still pay
    // for the last voxels, a few coins at a time.
    vx::GameObject* counter = Need(nullptr, "Coins");
    auto landed = [this]
    {
        // Only gains of exactly 10 count as landed coins, which leaves out the smaller payments of
        // the grinder. Nine of them make a reward of 90.
        return std::count(m_Presses->gains.begin(), m_Presses->gains.end(), 10);
    };
    EXPECT_EQ(landed(), 0) << "the coins fly before they count";
    EXPECT_TRUE(StepUntil([&] { return landed() == 9; }, 3.0)) << landed() << " of 9 coins landed";
    EXPECT_EQ(TextOf(counter), std::to_string(Storage()->CoinsAmount())) << "the counter shows each landing";
    // Shows that the coins were counted before the screen closed, not when it did.
    EXPECT_TRUE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted))
        << "while the screen is still up";

    ASSERT_TRUE(WaitPressable(start, 5.0)) << "the next level waits behind the welcome screen";
    // Counted again after the wait for the welcome screen: a second payment of the reward would
    // have raised the number above nine.
    EXPECT_EQ(landed(), 9) << "the reward came once";
    // The level number has moved on before the next level is started.
    EXPECT_EQ(Storage()->CurrentLevel(), 2);
    Press(start);
    ASSERT_TRUE(StepUntil([] { return GM()->GameState == eGameState::Playing; }, 2.0));
    EXPECT_EQ(TextOf(Need(nullptr, "Level ID")), "关卡 2");
}

TEST_F(ScreensScenarioTest, SettingsOpenFromTheWelcomeScreenAndEachToggleSwitchesAndIsStored)
{
    // The settings screen is switched on for this test through the launch configuration.
    Start([] { Config().Menus.UseScreenSettings = true; });
    vx::GameObject* settings = Need(MenuManager::k_ScreenWelcome, "SettingsButton");
    ASSERT_TRUE(WaitPressable(settings));
    Press(settings);
    ASSERT_TRUE(StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenSettings); }, 2.0));
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenWelcome));
    // The level caption stands in for the whole HUD: its group alpha tells whether the HUD is
    // faded out.
    vx::GameObject* caption = Need(nullptr, "Level ID");
    EXPECT_TRUE(StepUntil([&] { return vx::CanvasSystem::GroupAlpha(*caption) == 0.0f; }, 0.5))
        << "the HUD fades out under the settings";

    std::vector<ToggleButton2*> toggles;
    Menus()->FindScreen(MenuManager::k_ScreenSettings)->gameObject()->GetComponentsInChildren(toggles);
    // Must stop the test on another number, because the loop below uses the same index for the
    // toggles and the three entries of the table.
    ASSERT_EQ(toggles.size(), 3u);
    SoundManager* sound = SoundManager::Instance();
    struct Switch
    {
        const char* title;
        // Music and sound are stored as muted, the opposite of what the toggle shows, so those two
        // entries turn the value round; vibration is stored as on.
        std::function<bool()> stored; // the stored switch as the toggle shows it: on = true
    };
    // The order must be that of the toggles in the hierarchy; the title check in the loop fails if
    // the two do not match.
    const Switch switches[] = {
        {"音乐",
         [sound]
         {
             return !sound->IsMusicMuted();
         }},
        {"声音",
         [sound]
         {
             return !sound->IsSFXMuted();
         }},
        {"振动",
         []
         {
             return Storage()->IsVibrationOn();
         }},
    };
    // Switched-off toggles stay off, so the state builds up: after the press at i = 1, music and
    // sound must be off and vibration still on.
    for (std::size_t i = 0; i < toggles.size(); ++i)
    {
        SCOPED_TRACE(switches[i].title);
        ToggleButton2& toggle = *toggles[i];
        ASSERT_NE(toggle.button(), nullptr);
        EXPECT_NE(TextOf(toggle.gameObject()).find(switches[i].title), std::string::npos)
            << TextOf(toggle.gameObject());
        // Without this start value, the change to off below would prove nothing.
        ASSERT_TRUE(switches[i].stored()) << "every switch starts on";
        EXPECT_TRUE(toggle.IsOn());
        Press(toggle.button()->gameObject());
        Step(2);
        EXPECT_FALSE(switches[i].stored());
        EXPECT_FALSE(toggle.IsOn());
        // Compared as an optional, so a toggle that reports no state at all fails here too instead
        // of passing as off.
        EXPECT_EQ(OnOf(*toggle.gameObject()), std::optional<bool>(false)) << "the dump shows it off";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(switches[j].stored()) << "a press switches only its own toggle";
        for (std::size_t j = i + 1; j < toggles.size(); ++j)
            EXPECT_TRUE(switches[j].stored()) << "a press switches only its own toggle";
    }
    EXPECT_EQ(m_Presses->downs, 0) << "presses on the settings never reach the play area";

    Press(Need(MenuManager::k_ScreenSettings, "CloseButton"));
    ASSERT_TRUE(StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenWelcome); }, 2.0))
        << "closing with no level running goes back to the welcome screen";
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenSettings));
    EXPECT_EQ(GM()->GameState, eGameState::Idle);
    // The test asks for exactly 1, so a fade that stops just short of full opacity fails.
    EXPECT_TRUE(StepUntil([&] { return vx::CanvasSystem::GroupAlpha(*caption) == 1.0f; }, 1.0))
        << "and back in after them";
}

TEST_F(ScreensScenarioTest, AFailureWithAContinueLeftCountsDownTenToOneThenTheFailedScreenRestarts)
{
    // The shipped flow resets straight away once the revive is given up; this one shows the
    // failed screen after it.
    Start([] { Config().Menus.OpenLevelFailedScreenAfterReviveScreen = true; });
    Press(Need(MenuManager::k_ScreenWelcome, "Tap To Start Button"));
    // Only waits for the level to start: the goal is tested before any tap, so no tap is sent on
    // the play area.
    ASSERT_TRUE(PlayUntil([] { return GM()->GameState == eGameState::Playing; }, 2.0));
    // Read before the failure, so that the caption and the restart can be checked against it.
    const int level = Storage()->CurrentLevel();
    GM()->SimulateLevelFailedWithRevive();

    ASSERT_TRUE(
        StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive); }, 2.0));
    EXPECT_FALSE(Pressable(Need(MenuManager::k_ScreenLevelFailedWithRevive, "Revive Button")))
        << "no video can be had: revive is unavailable";
    vx::GameObject* time = Need(MenuManager::k_ScreenLevelFailedWithRevive, "Revive Time");
    // Each new text of the countdown once, in the order shown.
    std::vector<std::string> shown;
    const bool failed = StepUntil(
        [&]
        {
            // The text is read only while the revive screen is open, so what it holds before or
            // after does not get into the list.
            if (Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive))
            {
                const std::string now = TextOf(time);
                // The text is read on each frame but kept only when it changes: "10", "10", "9"
                // becomes "10", "9". A number that came back later would be listed again and fail
                // the comparison.
                if (shown.empty() || shown.back() != now)
                    shown.push_back(now);
            }
            return Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailed);
        },
        15.0);
    ASSERT_TRUE(failed) << "the countdown's end shows the failed screen";
    // The full list also rules out a skipped number and a "0" at the end.
    const std::vector<std::string> countdown = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    EXPECT_EQ(shown, countdown);
    EXPECT_FALSE(Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailedWithRevive));
    EXPECT_EQ(TextOf(Need(MenuManager::k_ScreenLevelFailed, "Level ID")), "关卡 " + std::to_string(level));

    vx::GameObject* restart = Need(MenuManager::k_ScreenLevelFailed, "Tap To Restart");
    ASSERT_TRUE(WaitPressable(restart));
    Press(restart);
    ASSERT_TRUE(StepUntil([] { return !Menus()->IsScreenOpened(MenuManager::k_ScreenLevelFailed); }, 2.0));
    EXPECT_EQ(Storage()->CurrentLevel(), level) << "the same level again";
    EXPECT_NE(GM()->GameState, eGameState::GameOver);
    // The restart leads back to the welcome screen, from which the level can be started again.
    ASSERT_TRUE(WaitPressable(Need(MenuManager::k_ScreenWelcome, "Tap To Start Button"), 3.0));
}

TEST_F(ScreensScenarioTest, APressGoesToAButtonOrToThePlayAreaNeverToBoth)
{
    Start();
    vx::GameObject* start = Need(MenuManager::k_ScreenWelcome, "Tap To Start Button");
    ASSERT_TRUE(WaitPressable(start));
    // Beside the start button the press lands on the play area: the game hears it, nothing starts.
    const glm::vec2 at = Centre(*start);
    // The same x as the button but at 12% of the height, y = 115.2, which is off the button.
    Click({at.x, k_Height * 0.12f});
    EXPECT_EQ(GM()->GameState, eGameState::Idle) << "a press beside the button does not start";
    EXPECT_EQ(m_Presses->downs, 1);
    Press(start);
    ASSERT_TRUE(StepUntil([] { return GM()->GameState == eGameState::Playing; }, 2.0));
    // Still the one press from beside the button.
    EXPECT_EQ(m_Presses->downs, 1) << "the press on the button never reached the play area";

    ASSERT_TRUE(StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenGameplay); }, 2.0));
    // Taken before the press, so that any screen opened by it shows as a difference.
    const std::vector<std::string> history = Menus()->OpenHistory();
    vx::InputSystem& input = vx::InputSystem::Of(*m_World);
    // Press and release are injected one by one here, not through Click, because the held state
    // has to be checked between them.
    input.InjectMouseDown({k_Width * 0.5f, k_Height * 0.5f});
    Step(1);
    EXPECT_EQ(m_Presses->downs, 2) << "a press on the play area reaches the game";
    EXPECT_TRUE(InputManager::Instance()->IsInputDown());
    input.InjectMouseUp({k_Width * 0.5f, k_Height * 0.5f});
    Step(2);
    EXPECT_FALSE(InputManager::Instance()->IsInputDown());
    EXPECT_EQ(Menus()->OpenHistory(), history) << "and opens no screen";
    EXPECT_EQ(GM()->GameState, eGameState::Playing);
}

} // namespace
