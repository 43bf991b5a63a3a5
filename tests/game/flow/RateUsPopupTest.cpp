// The rate-us popup of the shipped scene: when an offer shows it, what each answer stores and
// reports, the stars, and the store page that only a five-star "Yes" opens.
#include "tests/game/flow/FlowFixture.h"

#include "platform/core/GameObject.h"
#include "platform/device/SystemOpener.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/InteractionManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/RateUsPopUp.h"

#include <algorithm>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

// Offers the rate-us popup under different settings and stored values, answers it, and compares
// what is left in the preferences, in the analytics logs and in the list of opened pages. ShowAt
// makes an offer that must succeed, Click raises a button's event directly without going through
// the canvas, and NewEvents returns what was logged since its last call. Showing a level puts it
// on a stored list and an answer may withdraw the permission to show, so a test that shows the
// popup again needs a fresh level and, after Yes or No, the permission restored.
constexpr const char* k_StorePage = "https://play.google.com/store/apps/details?id=com.voxloop.game";

// Each test calls Launch first, because the accessors here go through the managers and settings of
// the running game.
class RateUsPopupTest : public FlowFixture
{
protected:
    static RateUsPopUp* Popup() { return Managers::Instance()->InteractionManager->RateUsPopup.Get(); }
    // Returns the live settings by reference, so a test's assignment takes effect at the next
    // offer.
    static RateUsEditor& Settings() { return GameSettings::Instance()->RateUs; }
    static vx::PrefsStore& Prefs() { return vx::PrefsService::Current(); }
    static std::string BlackList() { return Prefs().GetString(StorageKeys::k_RateUsLevelsBlackList, ""); }
    // A value that was never stored reads as 1, so the popup is allowed until an answer stores 0.
    static int Allowed() { return Prefs().GetInt(StorageKeys::k_IsAllowedToShow, 1); }
    static const std::vector<std::string>& Opened() { return vx::SystemOpener::Current().Requests(); }
    // What analytics heard about rate-us and the store since the last call.
    std::vector<std::string> NewEvents()
    {
        // The answers as the manager heard them, then the store pages as design events.
        const std::vector<std::string>& all = AnalyticsManager::Instance()->Reported();
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix "RateUs".
        for (std::size_t i = m_Seen; i < all.size(); ++i)
            if (all[i].rfind("RateUs", 0) == 0)
                out.push_back(all[i]);
        // Moves past the skipped entries as well, so the next call looks only at what is logged
        // after this one.
        m_Seen = all.size();
        const auto& logged = AnalyticsManager::Instance()->LoggedEvents();
        for (std::size_t i = m_SeenLogged; i < logged.size(); ++i)
            if (logged[i].category == "OpenStoreURL")
                out.push_back(logged[i].category + ":" + logged[i].action + ":" + logged[i].label);
        m_SeenLogged = logged.size();
        return out;
    }
    static void Click(vx::Button* i_Button) { i_Button->onClick.Raise(); }
    // A star counts as lit when it shows the selected schema's StarOn sprite, so this reads what
    // the player sees and not the stored number of stars.
    static std::vector<bool> Lit()
    {
        std::vector<bool> out;
        for (const auto& star : Popup()->Stars)
            out.push_back(star->sprite() == Popup()->SelectedSchema().StarOn);
        return out;
    }
    // Lists just this level and offers it in the mode now set, so both conditions match. The level
    // must not have been offered before, and showing must be allowed. The events are fetched and
    // dropped so that a test sees only those of its own clicks.
    void ShowAt(int i_Level)
    {
        Settings().RateUsLevels = {i_Level};
        ASSERT_TRUE(Popup()->TryShowRateUsOnSpecificLevel(i_Level, Settings().RateUsPopupMode));
        NewEvents();
    }

    std::size_t m_Seen = 0;

    std::size_t m_SeenLogged = 0;
};

TEST_F(RateUsPopupTest, AnOfferShowsOnlyAtAListedLevelAndMomentOnceAndWhileAllowed)
{
    Launch();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->IsOpen()) << "hidden until offered";
    struct Case
    {
        const char* what;
        std::vector<int> levels;
        ePopupMode mode;
        const char* storedList;
        int allowed;
        bool enabled;
        int offerLevel;
        ePopupMode offerMode;
        bool shown;
        const char* listAfter;
    };
    const ePopupMode load = ePopupMode::LevelLoad, won = ePopupMode::LevelComplete;
    // In the stored list each level stands between underscores. That is why "_15_" does not block
    // level 5: it contains no "_5_", and the new entry is appended to give "_15__5_". Refused
    // offers must leave the list as it was.
    const Case cases[] = {
        {"a listed level won", {6, 15, 25}, won, "", 1, true, 6, won, true, "_6_"},
        {"a listed level loaded in complete mode", {6, 15, 25}, won, "", 1, true, 6, load, false, ""},
        {"a listed level loaded in load mode", {6, 15, 25}, load, "", 1, true, 6, load, true, "_6_"},
        {"a listed level won in load mode", {6, 15, 25}, load, "", 1, true, 6, won, false, ""},
        {"a level not listed", {6, 15, 25}, won, "", 1, true, 7, won, false, ""},
        {"a level offered before", {6, 15, 25}, won, "_6_", 1, true, 6, won, false, "_6_"},
        {"5 is not the entry of 15", {5, 15}, won, "_15_", 1, true, 5, won, true, "_15__5_"},
        {"after No or Yes", {6}, won, "", 0, true, 6, won, false, ""},
        {"rate-us switched off remotely", {6}, won, "", 1, false, 6, won, false, ""},
    };
    // Every round sets all the inputs again and closes the popup, so no row depends on what the
    // one before it stored or showed.
    for (const Case& c : cases)
    {
        Settings().RateUsLevels = c.levels;
        Settings().RateUsPopupMode = c.mode;
        Settings().SetIsRateUsEnabled(c.enabled);
        Prefs().SetString(StorageKeys::k_RateUsLevelsBlackList, c.storedList);
        Prefs().SetInt(StorageKeys::k_IsAllowedToShow, c.allowed);
        Popup()->CloseRateUs();
        EXPECT_EQ(Popup()->TryShowRateUsOnSpecificLevel(c.offerLevel, c.offerMode), c.shown) << c.what;
        EXPECT_EQ(Popup()->IsShownRateUs(), c.shown) << c.what;
        EXPECT_EQ(Popup()->IsOpen(), c.shown) << c.what;
        EXPECT_EQ(BlackList(), c.listAfter) << c.what;
    }
}

TEST_F(RateUsPopupTest, EachAnswerClosesReportsAndStoresAndOnlyFiveStarsOpenTheStore)
{
    Launch();
    struct Case
    {
        const char* what;
        int starClicked; // 1-based; 0: none
        bool yes;
        // Neither yes nor later means the No button is clicked.
        bool later;
        std::vector<std::string> events;
        int allowed;
        bool store;
    };
    // Later leaves the permission at 1, while No and Yes set it to 0. A Yes also reports the
    // number of stars as its last part. With five stars the store event follows the answer, in the
    // order in which NewEvents puts them together.
    const Case cases[] = {
        {"Later", 0, false, true, {"RateUs:Later:None"}, 1, false},
        {"No", 0, false, false, {"RateUs:No:None"}, 0, false},
        {"Yes with four stars", 4, true, false, {"RateUs:Yes:None:4"}, 0, false},
        {"Yes with five stars",
         5,
         true,
         false,
         {"RateUs:Yes:None:5", "OpenStoreURL:com.voxloop.game:None"},
         0,
         true},
        {"Yes with one star", 1, true, false, {"RateUs:Yes:None:1"}, 0, false},
    };
    int level = 1;
    for (const Case& c : cases)
    {
        Prefs().SetInt(StorageKeys::k_IsAllowedToShow, 1);
        // The level is raised before use, so the rows are offered at 2 to 6; a repeated level
        // would be refused as already offered.
        ShowAt(++level);
        // Opened returns the live list, so its size is copied now for the comparison after the
        // click.
        const std::size_t opened = Opened().size();
        if (c.starClicked > 0)
            Click(Popup()->StarsButtons[static_cast<std::size_t>(c.starClicked - 1)].Get());
        Click(c.yes     ? Popup()->ButtonYes.Get()
              : c.later ? Popup()->ButtonLater.Get()
                        : Popup()->ButtonNo.Get());
        EXPECT_FALSE(Popup()->IsOpen()) << c.what;
        EXPECT_EQ(NewEvents(), c.events) << c.what;
        EXPECT_EQ(Allowed(), c.allowed) << c.what;
        // An ASSERT, because the last entry is read below and must be the one this row added.
        ASSERT_EQ(Opened().size(), opened + (c.store ? 1 : 0)) << c.what;
        if (c.store)
        {
            EXPECT_EQ(Opened().back(), k_StorePage);
        }
    }
}

TEST_F(RateUsPopupTest, StarsLightUpToTheClickedOneAndKeepTheChoiceBetweenShowings)
{
    Launch();
    ShowAt(2);
    EXPECT_EQ(Lit(), std::vector<bool>(5, true)) << "the shipped popup starts with every star lit";
    // Index 2 is the third star: it lights itself and the two before it. The later click on index
    // 0 must put out the second and third again.
    Click(Popup()->StarsButtons[2].Get());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Popup()->NumberOfStars(), 3);
    EXPECT_FALSE(Popup()->IsFiveStars());
    Click(Popup()->StarsButtons[0].Get());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false}));
    // Later keeps the permission, so the popup can be shown a second time without touching the
    // preferences.
    Click(Popup()->ButtonLater.Get());
    ShowAt(3);
    EXPECT_EQ(Popup()->NumberOfStars(), 1) << "the last choice stays";
}

TEST_F(RateUsPopupTest, WithoutLitStarsYesWaitsForAStar)
{
    Launch();
    RateUsPopUp* popup = Popup();
    popup->StarsOnByDefault = false;
    popup->ApplySchema(popup->SelectedSchema());
    // Enabling again, as a popup that is enabled at each showing would be.
    popup->gameObject()->SetActive(false);
    popup->gameObject()->SetActive(true);
    ShowAt(2);
    EXPECT_EQ(popup->NumberOfStars(), 0);
    EXPECT_FALSE(popup->ButtonYes->interactable());
    Click(popup->StarsButtons[4].Get());
    EXPECT_TRUE(popup->ButtonYes->interactable());
    EXPECT_TRUE(popup->IsFiveStars());
}

TEST_F(RateUsPopupTest, NoStarsCountAsFiveAndAnEmptyStoreIdOpensNothing)
{
    Launch();
    // The handles are copied before the list is cleared, so that the second half can put the same
    // stars back.
    std::vector<vx::Handle<vx::Image>> stars = Popup()->Stars;
    Popup()->Stars.clear();
    ShowAt(2);
    Click(Popup()->ButtonYes.Get());
    // The report gives the plain count of 0, yet the store opens: the number reported and the
    // decision to open the store are separate.
    EXPECT_EQ(NewEvents(),
              (std::vector<std::string>{"RateUs:Yes:None:0", "OpenStoreURL:com.voxloop.game:None"}));
    EXPECT_EQ(Opened(), std::vector<std::string>{k_StorePage});

    Popup()->Stars = stars;
    GameSettings::Instance()->General.GooglePlayId.clear();
    // The Yes above stored 0, and without this the next offer would be refused.
    Prefs().SetInt(StorageKeys::k_IsAllowedToShow, 1);
    ShowAt(3);
    Click(Popup()->ButtonYes.Get());
    EXPECT_FALSE(Popup()->IsOpen());
    // Five stars are reported, so a store page would be due; the cleared id alone keeps it shut,
    // and no store event is logged either.
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"RateUs:Yes:None:5"});
    EXPECT_EQ(Opened().size(), 1u) << "nothing more opened";
}

TEST_F(RateUsPopupTest, TheInteractionManagerShowsAndClosesThePopup)
{
    Launch();
    InteractionManager* interaction = Managers::Instance()->InteractionManager.Get();
    ASSERT_NE(interaction, nullptr);
    EXPECT_EQ(interaction->SelectedSchema, "UI/RateUs/Sunny");
    // Shows the popup without an offer, so neither the level list nor the permission is set up
    // here. The list holding just "_4_" at the end shows that such a showing records no level.
    interaction->ShowRateUsPopup();
    EXPECT_TRUE(Popup()->IsOpen());
    interaction->CloseRateUsPopup();
    EXPECT_FALSE(Popup()->IsOpen());
    // Without a canvas both do nothing, and an offer still records its level.
    Popup()->CanvasRoot = {};
    Settings().RateUsLevels = {4};
    // The offer returns true although nothing can appear, so the result tells that the offer was
    // accepted and not that the popup is visible.
    EXPECT_TRUE(Popup()->TryShowRateUsOnSpecificLevel(4, ePopupMode::LevelComplete));
    interaction->ShowRateUsPopup();
    EXPECT_EQ(BlackList(), "_4_");
}

} // namespace
