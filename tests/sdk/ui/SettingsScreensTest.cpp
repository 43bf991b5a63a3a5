// The settings, new-item and consent screens and the vibration and settings buttons, built from
// the shipped layouts and pressed through the canvas: the flows between screens, the stored
// switches, the reveal figure's link and the press feedback of extended buttons.
#include "sdk/ui/MenuLevelLink.h"
#include "sdk/ui/Screen_GDPR.h"
#include "sdk/ui/Screen_NewItemUnlocked.h"
#include "sdk/ui/Screen_Settings.h"
#include "sdk/ui/SettingsButton.h"
#include "sdk/ui/VibrationButton.h"
#include "tests/sdk/ui/GamePieceStandIns.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/SystemOpener.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/SdkUiComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using namespace TavroGamesSDKSlim;

// Every advance of the world uses this fixed step, so a test's timing depends on frame counts and
// not on the machine's speed.
constexpr float k_Frame = 1.0f / 60.0f;

// Stands in for the game's level.
class FakeLevel : public IMenuLevelLink
{
public:
    // Decides what the gear does: while false it swaps the welcome screen for the settings, and
    // while true it leaves the welcome screen out of it.
    bool started = false;
    bool hasFigure = true;
    ePoolType figure = ePoolType::BurgerConstructionTarget;
    // Differs from the figure on purpose, so a test can tell whether a screen used the kind shown
    // or the kind unlocked.
    ePoolType unlocking = ePoolType::Huggy;
    // A count and not a flag, so that a figure sent off twice would also fail a test.
    int moveOuts = 0;

    bool IsLevelStarted() const override { return started; }
    bool RevealFigureKinds(ePoolType& o_Figure, ePoolType& o_Unlocking) const override
    {
        // Both kinds are written even when the result is false, so a caller has to go by the
        // return value and not by the outputs.
        o_Figure = figure;
        o_Unlocking = unlocking;
        return hasFigure;
    }
    void MoveOutRevealFigure() override { ++moveOuts; }
};

// The shipped screens and the two button pieces on a 540 x 960 window, with the managers the
// screens talk to: menus, sound (three sources), storage and haptics.
class SettingsScreens : public ::testing::Test
{
protected:
    // Builds the scene in dependency order: component types and the asset root first, then the
    // managers, then the layouts, then the level link. The closing half second lets the welcome
    // screen come up, which the gear tests take as their starting point.
    void SetUp() override
    {
        m_World.screen().width = 540;
        m_World.screen().height = 960;
        RegisterSdkUiComponents();
        vx::AssetStore::Current().SetRoot(VOXLOOP_ASSETS_DIR);
        ScreenKit::StandInForGamePieces();
        MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
        // Set again for each test, because tests write to this shared configuration and do not put
        // the old values back.
        menus.ExtendedButtonCanDoHaptics = true;
        // The new-item test is timed around these two seconds, so a change here has to be matched
        // by its steps.
        menus.DelayForNoThanksButton = 2.0f;

        vx::GameObject* managers = m_World.CreateObject("Managers");
        m_Managers = managers->AddComponent<Managers>();
        m_World.CreateObject("HapticManager", managers->transform())->AddComponent<HapticManager>();
        m_Managers->ResetReferences();
        vx::GameObject* sound = m_World.CreateObject("SoundManager");
        // The three sources exist before the SoundManager component is added. The fixture never
        // assigns them to it, yet the tests read MusicSource and SFXUIAudioSource from it.
        for (const char* name : {"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"})
            m_World.CreateObject(name, sound->transform())->AddComponent<vx::AudioSource>();
        m_Sound = sound->AddComponent<SoundManager>();
        m_Menus = m_World.CreateObject("MenuManager")->AddComponent<MenuManager>();

        // Kept as the root of every path that Find takes, so those paths begin with a screen's
        // name.
        m_Screens = vx::PrefabLibrary::Current().Instantiate("UI/Screens", nullptr);
        vx::GameObject* pieces = m_World.CreateObject("Pieces");
        pieces->AddComponent<vx::RectTransform>();
        // The two loose buttons need a canvas above them, as Press climbs from an element to its
        // nearest canvas to work out where to click.
        pieces->AddComponent<vx::Canvas>()->SetSortOrder(20);
        m_Vibration =
            vx::PrefabLibrary::Current().Instantiate("UI/Pieces/VibrationButton", pieces->transform());
        m_Gear = vx::PrefabLibrary::Current().Instantiate("UI/Pieces/SettingsButton", pieces->transform());
        // Side by side and clear of the welcome screen's own, which take the same corner.
        m_Vibration->GetComponent<vx::RectTransform>()->SetAnchoredPosition({48.0f, -1200.0f});
        m_Gear->GetComponent<vx::RectTransform>()->SetAnchoredPosition({240.0f, -1200.0f});
        // The fake belongs to the fixture, so each test starts with a level that has not started
        // and has sent off no figure.
        MenuLevelLink::Current().Set(&m_Level);
        Step(0.5f);
    }
    void TearDown() override { vx::Log::SetEnabled(true); } // the registry switched the log off

    void Step(float i_Seconds)
    {
        // Rounds to the nearest whole frame so that float error cannot drop one: 0.5 s gives 30
        // frames, 0.1 s gives 6 and 2 s gives 120. Even a zero duration runs one frame.
        const int frames = std::max(1, static_cast<int>(i_Seconds / k_Frame + 0.5f));
        for (int i = 0; i < frames; ++i)
            m_World.Frame(k_Frame);
    }
    vx::GameObject* Find(const std::string& i_Path) const
    {
        // A missing path is recorded as a failure but does not stop the test, because a function
        // that returns a value cannot use ASSERT. Null is still returned, and Press ends early on
        // it.
        vx::GameObject* go = m_Screens->FindChild(i_Path);
        EXPECT_NE(go, nullptr) << i_Path;
        return go;
    }
    // A press and release at the element's centre, through the input system and the canvas.
    void Press(const vx::GameObject* i_Element)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_NE(i_Element, nullptr);
        // Brings the rectangles up to date first, since the centre taken below would otherwise
        // come from an older layout.
        m_Canvases.Layout();
        const vx::Canvas* canvas = nullptr;
        // The search starts at the element itself, so an element that carries its own canvas is
        // placed by that one.
        for (const vx::Transform* t = i_Element->transform(); t && !canvas; t = t->Parent())
            canvas = t->gameObject()->GetComponent<vx::Canvas>();
        ASSERT_NE(canvas, nullptr);
        // The rectangle is in canvas units while the mouse works in window coordinates, so it is
        // converted before its centre is taken.
        const vx::RectF r =
            m_Canvases.ToWindow(*canvas, i_Element->GetComponent<vx::RectTransform>()->CanvasRect());
        const glm::vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        // Down and up fall in separate frames, so the input system sees both changes. A press
        // therefore moves time on by two frames, which counts towards delays such as that of the
        // no-thanks button.
        m_Input.InjectMouseDown(at);
        m_World.Frame(k_Frame);
        m_Input.InjectMouseUp(at);
        m_World.Frame(k_Frame);
    }
    bool Opened(const char* i_Screen) const { return m_Menus->IsScreenOpened(i_Screen); }
    // The recorder is reached through this test's own world, so counts are not carried over from
    // another test.
    const vx::HapticRecorder& Haptics() { return vx::HapticsService::Of(m_World).Recorder(); }
    std::size_t Clicks()
    {
        // The cast is unchecked and holds only while the world's audio runs on the null device,
        // whose play counts are what is read here.
        auto& device = static_cast<vx::NullAudioDevice&>(vx::AudioService::Of(m_World).Device());
        return device.PlayCount(m_Sound->ClipOf(eGameSound::ButtonPress).id);
    }
    std::size_t Opens(const char* i_Screen) const
    {
        // Counts openings over the whole run, where Opened tells only the present state. A screen
        // that opened and closed again between two checks still shows up here.
        const auto& history = m_Menus->OpenHistory();
        return static_cast<std::size_t>(std::count(history.begin(), history.end(), i_Screen));
    }

    // Must stay declared before the input and canvas references, which are initialised from it in
    // declaration order.
    vx::World m_World;
    vx::InputSystem& m_Input = vx::InputSystem::Of(m_World);
    vx::CanvasSystem& m_Canvases = vx::CanvasSystem::Of(m_World);
    Managers* m_Managers = nullptr;
    SoundManager* m_Sound = nullptr;
    MenuManager* m_Menus = nullptr;
    // This and the other raw pointers refer to objects made in the world; the fixture never
    // deletes them.
    vx::GameObject* m_Screens = nullptr;
    vx::GameObject* m_Vibration = nullptr;
    vx::GameObject* m_Gear = nullptr;
    FakeLevel m_Level;
};

// ---- vibration button and press feedback ----------------------------------------------------

TEST_F(SettingsScreens, TheVibrationButtonFlipsTheStoredSwitchAndItsPictureAndTwoPressesReturn)
{
    auto* button = m_Vibration->GetComponent<VibrationButton>();
    // A fatal check, because the rest of the test counts presses from the switched-on state and
    // would mean nothing from any other.
    ASSERT_TRUE(StorageManager::Instance()->IsVibrationOn()) << "haptics are on for a fresh install";
    EXPECT_EQ(button->DumpOn(), std::optional<bool>(true));

    Press(m_Vibration);
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn());
    EXPECT_FALSE(m_Vibration->FindChild("Toggle/On")->ActiveSelf());
    EXPECT_TRUE(m_Vibration->FindChild("Toggle/Off")->ActiveSelf());
    EXPECT_EQ(button->DumpOn(), std::optional<bool>(false));
    EXPECT_STREQ(button->DumpKind(), "toggle");
    EXPECT_EQ(m_Vibration->FindChild("Toggle")->GetComponent<ImageToggle>()->DumpKind(), nullptr)
        << "the image pair is part of the button, not a second toggle";
    // The press played before the click switched haptics off.
    EXPECT_EQ(Haptics().TotalCount(), 1u);

    Step(0.5f);
    Press(m_Vibration);
    EXPECT_TRUE(StorageManager::Instance()->IsVibrationOn());
    EXPECT_TRUE(m_Vibration->FindChild("Toggle/On")->ActiveSelf());
    EXPECT_EQ(Haptics().TotalCount(), 1u) << "pressed while switched off: no haptic";
    // Two presses gave two clicks but only one haptic, so the click sound does not depend on the
    // vibration switch.
    EXPECT_EQ(Clicks(), 2u) << "every click is heard";
}

TEST_F(SettingsScreens, APressPlaysItsHapticOnlyWhenEverySwitchAllowsIt)
{
    // One case has every switch on and each other case turns off exactly one, which shows that any
    // single switch is enough to silence the haptic.
    struct Case
    {
        const char* name;
        bool config;
        bool button;
        bool registry;
        bool player;
        bool plays;
    };
    const Case cases[] = {
        {"all on", true, true, true, true, true},
        {"configuration off", false, true, true, true, false},
        {"button off", true, false, true, true, false},
        {"build-wide switch off", true, true, false, true, false},
        {"player switch off", true, true, true, false, false},
    };
    auto* extended = m_Gear->GetComponent<ExtendedButton>();
    // Given to the button so that the recorded kind can be compared with a value the test chose.
    extended->HapticType = HapticKind::HeavyImpact;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All four switches are written in every case, so none keeps a value from the case before.
        GameConfig::Instance()->Menus.ExtendedButtonCanDoHaptics = c.config;
        extended->CanDoHaptics = c.button;
        m_Managers->IsHapticEnabled = c.registry;
        StorageManager::Instance()->SetIsVibrationOn(c.player);
        // The recorder adds up over the cases, so each is judged by the difference and not by the
        // total.
        const std::uint64_t before = Haptics().TotalCount();
        vx::PointerEventData e;
        // Down and up are sent without a click, which ties the haptic to the press itself. Calling
        // the handlers directly also keeps the canvas and frame timing out of it.
        extended->OnPointerDown(e);
        extended->OnPointerUp(e);
        ASSERT_EQ(Haptics().TotalCount() - before, c.plays ? 1u : 0u);
        if (c.plays)
        {
            EXPECT_EQ(Haptics().Last()->kind, static_cast<int>(HapticKind::HeavyImpact));
        }
    }
}

TEST_F(SettingsScreens, OnlyAClickThatReachesTheListenersIsHeard)
{
    auto* extended = m_Gear->GetComponent<ExtendedButton>();
    vx::PointerEventData e;
    // The click is handed straight to the button, past the canvas, so the button itself has to
    // refuse it while it is not interactable.
    extended->SetInteractable(false);
    extended->OnPointerClick(e);
    EXPECT_EQ(Clicks(), 0u);
    extended->SetInteractable(true);
    extended->OnPointerClick(e);
    EXPECT_EQ(Clicks(), 1u);
}

// ---- settings -------------------------------------------------------------------------------

TEST_F(SettingsScreens, TheGearBeforeALevelSwapsWelcomeForSettingsAndTheCloseSwapsThemBack)
{
    ASSERT_TRUE(Opened(MenuManagerBase::k_ScreenWelcome));
    Press(m_Gear);
    Step(0.5f);
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenWelcome));
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenSettings));

    auto* settings = m_Menus->GetMenuScreen<Screen_Settings>();
    // The rows below are matched to the toggles by position, so the order music, sound, vibration
    // is part of what is tested.
    ASSERT_EQ(settings->Toggles().size(), 3u);
    struct Row
    {
        const char* title;
        // Sound and music are stored as mutes, so their rows negate the value to let true mean on
        // in all three.
        std::function<bool()> stored; // the switch as stored, true meaning on
    };
    const Row rows[] = {
        {"音乐",
         []
         {
             return !SoundManager::Instance()->IsMusicMuted();
         }},
        {"声音",
         []
         {
             return !SoundManager::Instance()->IsSFXMuted();
         }},
        {"振动",
         []
         {
             return StorageManager::Instance()->IsVibrationOn();
         }},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(rows[i].title);
        ToggleButton2* toggle = settings->Toggles()[i];
        EXPECT_EQ(toggle->title()->text(), rows[i].title);
        // Starting from on makes the press below a real change; a toggle already off would flip
        // the other way.
        ASSERT_TRUE(toggle->IsOn());
        Press(toggle->gameObject());
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_FALSE(rows[i].stored());
        EXPECT_EQ(toggle->DumpOn(), std::optional<bool>(false));
        Step(0.3f);
    }
    // Rows one and two switched off music and sound, so the sources themselves must be muted by
    // now, not just the stored values.
    EXPECT_TRUE(m_Sound->SFXUIAudioSource->IsMuted()) << "applied at once";
    EXPECT_TRUE(m_Sound->MusicSource->IsMuted());

    Press(Find("Screen_Settings/Canvas Group/Panel/CloseButton"));
    Step(0.5f);
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenSettings));
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenWelcome));
}

TEST_F(SettingsScreens, TheGearDuringALevelLeavesTheWelcomeScreenAndTheCloseOpensNothingElse)
{
    // Puts the screens in the state of a running level by hand, as the fixture starts with the
    // welcome screen open.
    m_Menus->CloseMenuScreen(MenuManagerBase::k_ScreenWelcome, false);
    m_Level.started = true;
    Step(0.1f);
    // Taken as a baseline because the history already holds the opening from the setup.
    const std::size_t welcomeOpens = Opens(MenuManagerBase::k_ScreenWelcome);
    Press(m_Gear);
    Step(0.5f);
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenSettings));
    Press(Find("Screen_Settings/Canvas Group/Panel/CloseButton"));
    Step(0.5f);
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenSettings));
    EXPECT_EQ(Opens(MenuManagerBase::k_ScreenWelcome), welcomeOpens);
}

TEST_F(SettingsScreens, ReopenedSettingsShowTheSwitchAsStoredNotAsLastShown)
{
    // This first showing displays the switch as on, so a screen that kept its old picture would be
    // caught at the second showing.
    m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenSettings, false);
    Step(0.1f);
    m_Menus->CloseMenuScreen(MenuManagerBase::k_ScreenSettings, false);
    Step(0.1f);
    // The vibration button changes the switch while the settings screen is hidden.
    StorageManager::Instance()->SetIsVibrationOn(false);
    m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenSettings, false);
    Step(0.1f);
    // Index 2 is the vibration row, after music and sound.
    ToggleButton2* vibration = m_Menus->GetMenuScreen<Screen_Settings>()->Toggles()[2];
    EXPECT_FALSE(vibration->IsOn());
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn()) << "showing the screen must not write it back";
}

// ---- new item -------------------------------------------------------------------------------

TEST_F(SettingsScreens, NewItemShowsTheFigureAndOnlyTheDelayedNoThanksLeadsOut)
{
    m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, true);
    Step(0.5f);
    auto* screen = m_Menus->GetMenuScreen<Screen_NewItemUnlocked>();
    ASSERT_TRUE(Opened(MenuManagerBase::k_ScreenNewItemUnlocked));
    // The sprite name comes from the figure's kind, not from Huggy, the kind being unlocked.
    EXPECT_EQ(screen->TargetImage()->sprite(), "ItemImages/BurgerConstructionTarget");
    EXPECT_TRUE(screen->TargetImage()->Enabled());

    // No video is loaded: the claim button shows its unavailable look and does nothing.
    EXPECT_FALSE(screen->ClaimItemButton()->IsInteractable());
    Press(Find("Screen_NewItemUnlocked/Canvas Group/Panel/Claim RV Button"));
    Step(0.2f);
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenNewItemUnlocked));

    // Before its delay the no-thanks button has not grown in and takes no click.
    vx::GameObject* noThanks = Find("Screen_NewItemUnlocked/Canvas Group/No Thanks Button");
    // About 0.73 s have passed by now (30 + 2 + 12 frames), well short of the two-second delay.
    EXPECT_FALSE(screen->NoThanksButton()->IsInteractable());
    // Called directly because a button that has not grown in has no area to press; a miss through
    // the canvas would prove nothing about the button.
    screen->NoThanksButton()->OnPointerClick(vx::PointerEventData{});
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenNewItemUnlocked));
    EXPECT_EQ(m_Level.moveOuts, 0);

    // Another 120 frames bring the total to about 2.73 s, past the delay and the growing-in that
    // follows it.
    Step(2.0f);
    EXPECT_FLOAT_EQ(noThanks->transform()->LocalScale().x, 1.0f);
    Press(noThanks);
    Step(0.5f);
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenNewItemUnlocked));
    EXPECT_TRUE(Opened(MenuManagerBase::k_ScreenGameplay));
    // On this way out the screen itself sends the figure off through the level link, and does so
    // once.
    EXPECT_EQ(m_Level.moveOuts, 1);
}

TEST_F(SettingsScreens, OnlyASuccessfulUnlockVideoWhileShownUnlocksAndClosesOnce)
{
    // Shown and closed several times: only the showing one listens.
    for (int i = 0; i < 3; ++i)
    {
        m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, false);
        Step(0.1f);
        m_Menus->CloseMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, false);
        Step(0.1f);
    }
    // The fourth showing, and the only one still open when the events below are raised.
    m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, false);
    Step(0.1f);
    const std::size_t gameplay = Opens(MenuManagerBase::k_ScreenGameplay);
    // The tests raise the global close event themselves in place of a real video; its arguments
    // are the placement and whether the video succeeded.
    const auto& close = AdsManagerBase::RewardVideoEventsGlobal.CloseEvent;
    // First a success for another placement, then a failure for the right one. Neither may store
    // the unlock or open gameplay.
    close.Invoke("LevelCompleted_ClaimRV", true);
    close.Invoke(Screen_NewItemUnlocked::k_Placement, false);
    EXPECT_FALSE(vx::PrefsService::Current().HasKey("Huggy"));
    EXPECT_EQ(Opens(MenuManagerBase::k_ScreenGameplay), gameplay);

    close.Invoke(Screen_NewItemUnlocked::k_Placement, true);
    Step(0.1f);
    EXPECT_EQ(vx::PrefsService::Current().GetInt("Huggy"), 0) << "the unlocked kind";
    // Exactly one more opening: a listener left over from the three earlier showings could open
    // gameplay again.
    EXPECT_EQ(Opens(MenuManagerBase::k_ScreenGameplay), gameplay + 1);
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenNewItemUnlocked));
    EXPECT_EQ(m_Level.moveOuts, 0) << "the level's own video handler sends the figure off";
}

TEST_F(SettingsScreens, AMissingPictureLeavesTheItemImageEmpty)
{
    struct Case
    {
        const char* name;
        bool hasFigure;
        ePoolType figure;
    };
    // Every shipped figure has its picture; an effect kind stands for one that has none.
    const Case cases[] = {
        {"no figure", false, ePoolType::BurgerConstructionTarget},
        {"no picture", true, ePoolType::HitVFX},
    };
    // The same screen object serves both cases, so the image has to be worked out afresh at each
    // showing.
    auto* screen = m_Menus->GetMenuScreen<Screen_NewItemUnlocked>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Level.hasFigure = c.hasFigure;
        m_Level.figure = c.figure;
        m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, false);
        Step(0.1f);
        EXPECT_FALSE(screen->TargetImage()->Enabled());
        m_Menus->CloseMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked, false);
        Step(0.1f);
    }
    // The message reads front() only when the check fails, which means the list has an entry; on
    // success the streamed part is not evaluated.
    EXPECT_TRUE(m_Canvases.SpriteProblems().empty()) << m_Canvases.SpriteProblems().front();
}

// ---- consent --------------------------------------------------------------------------------

TEST_F(SettingsScreens, ConsentShowsTheConfiguredTextsOpensTheLinksAndStoresTheAccept)
{
    // A reference into the shared configuration, filled before the screen opens so that its texts
    // and links are there to be shown.
    GDPRData& gdpr = GameConfig::Instance()->Menus.GDPR;
    gdpr.Text = {"标题", "用户协议", "隐私政策", "同意条款", "同意"};
    gdpr.TermsOfServiceURL = "https://example.com/terms";
    gdpr.PrivacyPolicyURL = "https://example.com/privacy";
    int accepted = 0;
    Screen_GDPR::OnAcceptButtonPressed.AddFn([&] { ++accepted; });

    m_Menus->OpenMenuScreen(MenuManagerBase::k_ScreenGDPR, true);
    Step(0.5f);
    const struct
    {
        const char* path;
        const char* text;
    } texts[] = {
        {"Panel/Title", "标题"},
        {"Panel/TermsOfServiceButton/TermsOfService", "用户协议"},
        {"Panel/PrivacyPolicyButton/PrivacyPolicy", "隐私政策"},
        {"Panel/AgreeCondition", "同意条款"},
        {"Panel/AcceptButton/Accept", "同意"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Find(std::string("Screen_GDPR/Canvas Group/") + t.path)->GetComponent<vx::Text>()->text(),
                  t.text)
            << t.path;

    Press(Find("Screen_GDPR/Canvas Group/Panel/TermsOfServiceButton"));
    Step(0.3f);
    Press(Find("Screen_GDPR/Canvas Group/Panel/PrivacyPolicyButton"));
    // The whole list is compared, so each link must be requested once and in the order pressed.
    EXPECT_EQ(vx::SystemOpener::Current().Requests(),
              (std::vector<std::string>{"https://example.com/terms", "https://example.com/privacy"}));
    // Reading the terms is not consent; only the accept button may store it.
    EXPECT_FALSE(StorageManager::Instance()->IsGDPRConsentGiven());

    Step(0.3f);
    Press(Find("Screen_GDPR/Canvas Group/Panel/AcceptButton"));
    Step(0.5f);
    EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven());
    EXPECT_FALSE(Opened(MenuManagerBase::k_ScreenGDPR));
    EXPECT_EQ(accepted, 1);
}

} // namespace
