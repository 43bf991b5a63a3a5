// The menu manager and the screen base over a hand-built container of the eight screens
// (and once over the shipped container template): when a screen counts as opened, what a
// reset does, what closing does to its buttons.
#include "tests/sdk/ui/GamePieceStandIns.h"
#include "tests/sdk/ui/ScreenKit.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/ui/Button.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/SdkUiComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// The fixed time step of these tests; Step turns seconds into a whole number of these frames.
constexpr float k_Frame = 1.0f / 60.0f;

// A fresh world for each test, with the manager and the eight hand-built screens but no frame run
// yet. The manager therefore starts in a test's first Step, and the welcome screen opens there,
// not in SetUp.
struct MenuManagerTest : ::testing::Test
{
    vx::World world;
    MenuManager* menus = nullptr;
    vx::GameObject* container = nullptr;

    void SetUp() override
    {
        // The manager comes before the container, whose screens register with it as the container
        // wakes.
        menus = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
        container = ScreenKit::BuildScreens(world);
    }
    void Step(float i_Seconds)
    {
        // Adding half a frame before the cast rounds to the nearest count: 0.2 s gives 12 frames,
        // 0.1 s gives 6. Plain truncation could lose a frame when the float quotient falls just
        // under a whole number.
        const int frames = static_cast<int>(i_Seconds / k_Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(k_Frame);
    }
    // Shown and Alpha dereference the result unchecked, so they need the name of a registered
    // screen.
    MenuScreenBase* Screen(const char* i_Name) const { return menus->FindScreen(i_Name); }
    bool Shown(const char* i_Name) const { return Screen(i_Name)->gameObject()->ActiveSelf(); }
    float Alpha(const char* i_Name) const { return Screen(i_Name)->ScreenCanvasGroup()->alpha(); }
    // Counts the entries for one name, since the opened list can hold a screen twice and
    // IsScreenOpened does not tell one entry from two.
    int Count(const char* i_Name) const
    {
        int n = 0;
        for (const std::string& s : menus->OpenedScreens())
            n += s == i_Name;
        return n;
    }
    // A plain and an extended button on the settings screen, both interactive in the scene.
    std::pair<vx::Button*, ExtendedButton*> AddButtonsToSettings()
    {
        vx::GameObject* group =
            Screen(MenuManager::k_ScreenSettings)->gameObject()->FindChild("Canvas Group");
        vx::GameObject* plain = world.CreateObject("Plain", group->transform());
        plain->AddComponent<vx::RectTransform>();
        vx::Button* button = plain->AddComponent<vx::PlainButton>();
        vx::GameObject* extended = world.CreateObject("Extended", group->transform());
        extended->AddComponent<vx::RectTransform>();
        ExtendedButton* ext = extended->AddComponent<ExtendedButton>();
        // The buttons are added after the screen was built, so it gathers its references now; the
        // tests below rely on it reaching both buttons.
        Screen(MenuManager::k_ScreenSettings)->SetRefs();
        return {button, ext};
    }
};

TEST_F(MenuManagerTest, AScreenCountsAsOpenedOnlyOnceItsFadeInHasEnded)
{
    const float fadeIn = GameConfig::Instance()->Menus.ScreenFadeInDuration;
    // The steps below are chosen around this value: 12 frames (0.2 s) end before the fade does,
    // and 6 more (0.3 s in all) end after it.
    ASSERT_FLOAT_EQ(fadeIn, 0.25f);

    menus->OpenMenuScreen(MenuManager::k_ScreenSettings, true);
    EXPECT_TRUE(Shown(MenuManager::k_ScreenSettings)) << "shown at once, fading in";
    EXPECT_FALSE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
    Step(0.2f);
    EXPECT_FALSE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
    EXPECT_GT(Alpha(MenuManager::k_ScreenSettings), 0.0f);
    Step(0.1f);
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
    EXPECT_FLOAT_EQ(Alpha(MenuManager::k_ScreenSettings), 1.0f);

    // Unanimated: still not within the call, but by the next tween phase.
    menus->OpenMenuScreen(MenuManager::k_ScreenGameplay);
    EXPECT_FALSE(menus->IsScreenOpened(MenuManager::k_ScreenGameplay));
    Step(k_Frame);
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenGameplay));
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenSettings)) << "opening never closes another";
    EXPECT_TRUE(Shown(MenuManager::k_ScreenSettings));

    menus->CloseMenuScreen(MenuManager::k_ScreenSettings, true);
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenSettings)) << "listed until the fade-out ends";
    // The same 12 frames that were too short for the fade-in are enough here, so the test also
    // needs a fade-out of no more than about 0.2 s.
    Step(0.2f);
    EXPECT_FALSE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
    EXPECT_FALSE(Shown(MenuManager::k_ScreenSettings));
    EXPECT_FLOAT_EQ(Alpha(MenuManager::k_ScreenSettings), 0.0f);
}

TEST_F(MenuManagerTest, AFadeInterruptedByTheOtherKeepsTheListHonest)
{
    // Closed during its fade-in: the killed fade never records it.
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings, true);
    Step(0.1f);
    menus->CloseMenuScreen(MenuManager::k_ScreenSettings, true);
    // 30 frames outlast both fades, so a fade-in that had survived the close would have recorded
    // the screen by now.
    Step(0.5f);
    EXPECT_EQ(Count(MenuManager::k_ScreenSettings), 0);
    EXPECT_FALSE(Shown(MenuManager::k_ScreenSettings));

    // Opened during its fade-out: listed twice until two closes have ended.
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings);
    // This frame records the first opening. Without it the list would hold one entry fewer in the
    // counts below.
    Step(k_Frame);
    menus->CloseMenuScreen(MenuManager::k_ScreenSettings, true);
    // No frame runs between the close and this opening, so the fade-out is cut off before it can
    // remove its entry. The new opening then adds its own: 1 + 1 = 2.
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings);
    Step(k_Frame);
    EXPECT_EQ(Count(MenuManager::k_ScreenSettings), 2);
    EXPECT_TRUE(Shown(MenuManager::k_ScreenSettings));
    // Each close that ends takes out one entry, so the count goes 2, 1, 0. After the first close
    // the screen is already hidden while IsScreenOpened still answers true: being listed and being
    // shown are separate states.
    menus->CloseMenuScreen(MenuManager::k_ScreenSettings);
    Step(k_Frame);
    EXPECT_EQ(Count(MenuManager::k_ScreenSettings), 1);
    EXPECT_FALSE(Shown(MenuManager::k_ScreenSettings));
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
    menus->CloseMenuScreen(MenuManager::k_ScreenSettings);
    Step(k_Frame);
    EXPECT_FALSE(menus->IsScreenOpened(MenuManager::k_ScreenSettings));
}

TEST_F(MenuManagerTest, AGameResetHidesAtOnceWhatHidesOnResetAndForgetsEveryOpening)
{
    Step(k_Frame); // the manager starts: the welcome screen opens
    ASSERT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenWelcome));
    menus->OpenMenuScreen(MenuManager::k_ScreenGameplay);
    menus->OpenMenuScreen(MenuManager::k_ScreenLevelCompleted);
    // Records the two plain openings, so the reset meets finished openings as well as the settings
    // fade started next.
    Step(k_Frame);
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings, true); // still fading in

    // No frame runs between this and the checks, so the list must be emptied and the screens
    // hidden within the call itself.
    GameManagerBase::RaiseOnGameReset();
    EXPECT_TRUE(menus->OpenedScreens().empty());
    for (const auto& [name, screen] : menus->ScreensRegistry()->MenuScreenList())
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(menus->IsScreenOpened(name));
        // BuildScreens clears the flag on the welcome screen alone, and that screen is already
        // open. Another screen that stays through a reset would have to be opened above, or the
        // expected alpha of 1 would not hold.
        EXPECT_EQ(Shown(name.c_str()), !screen->HideOnReset());
        EXPECT_FLOAT_EQ(Alpha(name.c_str()), screen->HideOnReset() ? 0.0f : 1.0f);
    }
    EXPECT_TRUE(Shown(MenuManager::k_ScreenWelcome)) << "the welcome screen stays up for the next level";
    // Twice the 0.25 s fade-in, so the settings fade would have ended and listed its screen if the
    // reset had left it running.
    Step(0.5f);
    EXPECT_TRUE(menus->OpenedScreens().empty()) << "no fade left over from before the reset records anything";
    EXPECT_FALSE(Shown(MenuManager::k_ScreenSettings));
}

TEST_F(MenuManagerTest, UnknownNamesDoNothingAndTheFirstScreenOfAClassWins)
{
    // Taken before the first frame, so the welcome opening is not in it yet. The later size may
    // differ by that one entry, which shows that the unknown names left no trace in the history.
    const std::size_t opened = menus->OpenHistory().size();
    menus->OpenMenuScreen("Screen_Nothing");
    menus->OpenMenuScreen("Screen_Nothing", true);
    menus->CloseMenuScreen("Screen_Nothing");
    Step(k_Frame);
    EXPECT_EQ(menus->OpenHistory().size(), opened + 1) << "only the start's welcome";

    MenuScreensRefs* refs = menus->ScreensRegistry();
    ASSERT_EQ(refs->MenuScreenList().size(), 8u);
    // Built after the container woke, so it has to be registered by hand. Its object name is
    // different but its ScreenName is the same key, which is why the registry stays at 8.
    auto* second = ScreenKit::AddScreen<Screen_Settings>(world, container, "Second Settings");
    refs->AddScreen(second->ScreenName(), second);
    EXPECT_EQ(refs->MenuScreenList().size(), 8u);
    EXPECT_NE(menus->GetMenuScreen<Screen_Settings>(), second);
    // The object name tells the two apart: the first one registered is still the one returned.
    EXPECT_EQ(menus->GetMenuScreen<Screen_Settings>()->gameObject()->Name(), "Screen_Settings");
}

TEST_F(MenuManagerTest, ClosingBlocksTheButtonsUntilTheScreenOpensAgain)
{
    auto [plain, extended] = AddButtonsToSettings();
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings);
    Step(k_Frame);
    // Setup comes after the opening because closing undoes it, as the m_IsSetup check below shows.
    extended->Setup();
    ASSERT_TRUE(plain->interactable());
    ASSERT_TRUE(extended->interactable());

    menus->CloseMenuScreen(MenuManager::k_ScreenSettings);
    // Checked before any frame: the buttons are blocked within the close call, not when the close
    // ends.
    EXPECT_FALSE(plain->interactable());
    EXPECT_FALSE(extended->interactable());
    EXPECT_FALSE(extended->m_IsSetup());
    Step(k_Frame);
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings);
    // Again checked within the call. The extended button is left out, as it lost its set-up in the
    // close.
    EXPECT_TRUE(plain->interactable()) << "back to its interactivity in the scene";
}

TEST_F(MenuManagerTest, BlockingForAVideoLiftsItselfAfterTheBlockDuration)
{
    auto [plain, extended] = AddButtonsToSettings();
    menus->OpenMenuScreen(MenuManager::k_ScreenSettings);
    Step(k_Frame);
    extended->Setup();
    MenuScreenBase* settings = Screen(MenuManager::k_ScreenSettings);
    // The waits below straddle this value: 174 frames make 2.9 s, and 12 more make 3.1 s.
    ASSERT_FLOAT_EQ(GameConfig::Instance()->Menus.RV_ButtonBlockDuration, 3.0f);

    settings->SetButtonsInteractivityOff(true);
    EXPECT_FALSE(plain->interactable());
    EXPECT_FALSE(extended->interactable());
    Step(2.9f);
    EXPECT_FALSE(plain->interactable());
    Step(0.2f);
    EXPECT_TRUE(plain->interactable());
    // Unlike after a close, the extended button comes back without a new Setup.
    EXPECT_TRUE(extended->interactable());

    settings->SetButtonsInteractivityOff(false);
    // A second longer than the block duration, so a timer started in spite of the false argument
    // would show.
    Step(4.0f);
    EXPECT_FALSE(plain->interactable()) << "without the timer they stay blocked";
}

// The shipped container: every screen registered under its class name, hidden at alpha 0.
TEST(ScreensTemplate, RegistersTheEightScreensHidden)
{
    vx::World world;
    RegisterSdkUiComponents();
    vx::AssetStore::Current().SetRoot(VOXLOOP_ASSETS_DIR);
    ScreenKit::StandInForGamePieces();
    MenuManager* menus = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
    vx::PrefabLibrary::Current().Instantiate("UI/Screens", nullptr);
    const std::vector<const char*> names = {
        MenuManager::k_ScreenWelcome,
        MenuManager::k_ScreenGameplay,
        MenuManager::k_ScreenLevelCompleted,
        MenuManager::k_ScreenLevelFailed,
        MenuManager::k_ScreenLevelFailedWithRevive,
        MenuManager::k_ScreenNewItemUnlocked,
        MenuManager::k_ScreenSettings,
        MenuManager::k_ScreenGDPR,
    };
    // Equal sizes here and a successful lookup of each name below together mean that the registry
    // holds these eight screens and no others.
    ASSERT_EQ(menus->ScreensRegistry()->MenuScreenList().size(), names.size());
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        MenuScreenBase* screen = menus->FindScreen(name);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->gameObject()->Name(), name);
        EXPECT_FALSE(screen->gameObject()->ActiveSelf());
        ASSERT_NE(screen->ScreenCanvasGroup(), nullptr);
        EXPECT_FLOAT_EQ(screen->ScreenCanvasGroup()->alpha(), 0.0f);
    }
    // The fixture sets this flag by hand; here it has to come from the shipped template.
    EXPECT_FALSE(menus->FindScreen(MenuManager::k_ScreenWelcome)->HideOnReset());
    world.Frame(k_Frame);
    EXPECT_TRUE(menus->IsScreenOpened(MenuManager::k_ScreenWelcome));
}

} // namespace
