// The gameplay screen's four upgrade buttons as a player meets them: every purchase is a press at
// the button's window centre through the pointer input path, on the real game scene. The test
// acts as the bank (it sets the balance) and, for the free badges, as an ad network that has an
// interstitial.
#include "tests/game/flow/FlowFixture.h"

#include "game/economy/FreeButton.h"
#include "game/economy/LevelUpButtons.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/track/LoopPart.h"
#include "game/track/TurretSpot.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/Singleton.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreenBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;
using Voxloop::eUpgradeKind;
using Voxloop::LevelUpButton;

namespace
{

constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr float k_Frame = 1.0f / 60.0f;

// An ad network with an interstitial always ready. A show opens it from inside the call, or,
// like a network whose callbacks reach the main thread through a queue, leaves the open to the
// test; the test closes it when it likes.
class ScriptedAds : public AdsManager
{
public:
    std::vector<std::string> shown;
    bool opensInsideShow = true;

    bool IsInterstitialLoaded() const override { return true; }
    void ShowInterstitial(const std::string& i_Placement) override
    {
        shown.push_back(i_Placement);
        if (opensInsideShow)
            Open();
    }
    static void Open() { InterstitialEventsGlobal.OpenEvent.Invoke("None"); }
    static void Close() { InterstitialEventsGlobal.CloseEvent.Invoke("None"); }
};

// Notes every fall of the balance: a free upgrade must never cause one.
class Spending : public vx::ComponentT<Spending>
{
public:
    void OnEnable() override
    {
        // One of the two is raised for a change, as the configuration stores coins as a
        // collectable or not.
        StorageManagerBase::OnCoinsAmountChanged.Add<&Spending::Coins>(this);
        StorageManager::OnCoinsAmountChanged.Add<&Spending::Coins>(this);
        m_Balance = StorageManager::Instance()->CoinsAmount();
    }
    void OnDisable() override
    {
        StorageManagerBase::OnCoinsAmountChanged.Remove<&Spending::Coins>(this);
        StorageManager::OnCoinsAmountChanged.Remove<&Spending::Coins>(this);
    }
    void Coins(int i_Balance)
    {
        if (i_Balance < m_Balance)
            spent += m_Balance - i_Balance;
        m_Balance = i_Balance;
    }
    int spent = 0;

private:
    int m_Balance = 0;
};

class UpgradeButtonsScenario : public FlowFixture
{
protected:
    // Level 1 with known prices: loops 100 (x1.0), turrets 100 (x0.35), income 60 (x0.8). The
    // test sets the balance itself, so the grinder's income is kept out of the way where it
    // would blur a price.
    void Start(const std::function<void()>& i_Configure = {})
    {
        Launch(
            [&]
            {
                auto& g = Config().GamePlay;
                g.CostPerLeveUpgrade = 100;
                g.LevelUpgradeCostMultiplier = 1.0f;
                g.CostPerTurretUpgrade = 100;
                g.TurretUpgradeCostMultiplier = 0.35f;
                g.CostPerIncomeUpgrade = 60;
                g.IncomeUpgradeCostMultiplier = 0.8f;
                Config().Menus.BypassWelcomeScreen = false;
                if (i_Configure)
                    i_Configure();
            });
        m_World->screen().width = k_Width;
        m_World->screen().height = k_Height;
        Step(1);
    }
    void PressStart()
    {
        vx::GameObject* start =
            Menus()->FindScreen(MenuManager::k_ScreenWelcome)->gameObject()->FindChild("Tap To Start Button");
        ASSERT_TRUE(StepUntil([&] { return Pressable(start); }, 10.0));
        Click(Centre(*start));
        ASSERT_TRUE(StepUntil([] { return Menus()->IsScreenOpened(MenuManager::k_ScreenGameplay); }, 2.0));
    }

    static Voxloop::Level* TheLevel() { return Voxloop::LevelManager::Instance()->CurrentLevel(); }
    LevelUpButton* Button(eUpgradeKind i_Kind)
    {
        std::vector<LevelUpButton*> buttons;
        Menus()
            ->FindScreen(MenuManager::k_ScreenGameplay)
            ->gameObject()
            ->GetComponentsInChildren(buttons, true);
        for (LevelUpButton* b : buttons)
            if (b->Kind() == i_Kind)
                return b;
        ADD_FAILURE() << "no upgrade button of kind " << static_cast<int>(i_Kind);
        return nullptr;
    }
    static vx::GameObject* Part(LevelUpButton* i_Button, const char* i_Path)
    {
        return i_Button->gameObject()->FindChild(i_Path);
    }
    static std::string CostText(LevelUpButton* i_Button)
    {
        return Part(i_Button, "Cost/Price")->GetComponent<vx::Text>()->text();
    }
    static std::string LevelText(LevelUpButton* i_Button)
    {
        return Part(i_Button, "Level")->GetComponent<vx::Text>()->text();
    }
    static std::string BaseSprite(LevelUpButton* i_Button)
    {
        return Part(i_Button, "Base")->GetComponent<vx::Image>()->sprite();
    }
    static bool MarkerShown(LevelUpButton* i_Button)
    {
        return Part(i_Button, "Upgradeable")->ActiveInHierarchy();
    }

    static vx::Canvas* CanvasAbove(vx::GameObject& i_Object)
    {
        for (vx::Transform* t = i_Object.transform(); t; t = t->Parent())
            if (vx::Canvas* canvas = t->gameObject()->GetComponent<vx::Canvas>())
                return canvas;
        return nullptr;
    }
    glm::vec2 Centre(vx::GameObject& i_Object)
    {
        vx::CanvasSystem& canvases = vx::CanvasSystem::Of(*m_World);
        canvases.Layout();
        const vx::RectF r = canvases.ToWindow(*CanvasAbove(i_Object),
                                              i_Object.GetComponent<vx::RectTransform>()->CanvasRect());
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Shown, interactable, drawn, and the top-most taker of a press at its centre.
    bool Pressable(vx::GameObject* i_Object)
    {
        if (!i_Object || !i_Object->ActiveInHierarchy())
            return false;
        vx::Button* button = i_Object->GetComponent<vx::Button>();
        if (!button || !button->IsInteractable() || vx::CanvasSystem::GroupAlpha(*i_Object) < 0.5f ||
            i_Object->transform()->LocalScale().x < 0.5f)
            return false;
        return vx::CanvasSystem::Of(*m_World).Raycast(Centre(*i_Object)) ==
               static_cast<vx::IPointerHandler*>(button);
    }
    bool Pressable(LevelUpButton* i_Button) { return Pressable(i_Button->gameObject()); }
    // Down and up in separate frames, as a mouse click; pressed whether or not it would take it.
    void Click(glm::vec2 i_At)
    {
        vx::InputSystem& input = vx::InputSystem::Of(*m_World);
        input.InjectMouseDown(i_At);
        Step(1);
        input.InjectMouseUp(i_At);
        Step(1);
    }
    void Press(LevelUpButton* i_Button) { Click(Centre(*i_Button->gameObject())); }
    bool StepUntil(const std::function<bool()>& i_Done, double i_Seconds)
    {
        for (int i = 0; i < static_cast<int>(i_Seconds / k_Frame); ++i)
        {
            if (i_Done())
                return true;
            Step(1);
        }
        return i_Done();
    }

    static int ActiveLoops()
    {
        int n = 0;
        for (const auto& part : TheLevel()->LoopParts())
            n += part.Get() && part.Get()->IsActive();
        return n;
    }
    static int ActiveTurrets(int* o_LevelSum = nullptr)
    {
        int n = 0, levels = 0;
        for (const auto& part : TheLevel()->LoopParts())
            for (const auto& spot : part.Get()->Turrets())
                if (Voxloop::TurretSpot* t = spot.Get(); t && t->IsActive())
                {
                    ++n;
                    levels += t->Level();
                }
        if (o_LevelSum)
            *o_LevelSum = levels;
        return n;
    }
    // The level's state an upgrade changes, per kind.
    static int Effect(eUpgradeKind i_Kind)
    {
        int levels = 0;
        switch (i_Kind)
        {
        case eUpgradeKind::Loops:
            return ActiveLoops();
        case eUpgradeKind::AddTurret:
            return ActiveTurrets();
        case eUpgradeKind::Turrets:
            ActiveTurrets(&levels);
            return levels;
        case eUpgradeKind::Income:
            return TheLevel()->CurrentIncomeLevel;
        }
        return 0;
    }

    // Level 1 in play with the scripted network, no interstitial cool-down left and badges that
    // hide after 4 s and come back 2 s after.
    ScriptedAds* StartWithScriptedAds()
    {
        Start(
            []
            {
                Config().Menus.DelayForHidingFreeButton = 4.0f;
                Config().Menus.DelayForShowingFreeButtonsAgain = 2.0f;
            });
        ScriptedAds* ads = UseScriptedAds();
        Storage()->InterstitialCoolDownCounter = 0;
        PressStart();
        return ads;
    }
    // The badges a player could press now.
    std::vector<Voxloop::FreeButton*> ShowingBadges()
    {
        std::vector<Voxloop::FreeButton*> out;
        for (eUpgradeKind kind :
             {eUpgradeKind::Loops, eUpgradeKind::AddTurret, eUpgradeKind::Turrets, eUpgradeKind::Income})
            if (Voxloop::FreeButton* badge = Button(kind)->WatchAdIcon.Get();
                badge && Pressable(badge->gameObject()))
                out.push_back(badge);
        return out;
    }

    // Swaps the scene's ads manager for the scripted one (the singleton slot takes the newer).
    ScriptedAds* UseScriptedAds()
    {
        vx::Handle<vx::Component>& slot =
            m_World->SingletonSlot(std::type_index(typeid(Singleton<AdsManager>)));
        vx::Component* old = slot.Get();
        slot.Reset();
        ScriptedAds* ads = m_World->CreateObject("ScriptedAds")->AddComponent<ScriptedAds>();
        if (old)
            m_World->Destroy(old->gameObject());
        return ads;
    }
};

// Each button, pressed with the coins for two purchases, buys its upgrade twice: the coins go,
// the level changes, the counter and the price rise by the formula, and "等级 N" follows.
TEST_F(UpgradeButtonsScenario, EachButtonBuysItsUpgradeAndItsPriceRises)
{
    struct Case
    {
        eUpgradeKind kind;
        std::vector<int> prices; // at counters 1, 2, 3
    };
    const std::vector<Case> cases = {
        {eUpgradeKind::Loops, {100, 200, 300}},
        {eUpgradeKind::AddTurret, {100, 135, 170}},
        {eUpgradeKind::Turrets, {100, 135, 170}},
        {eUpgradeKind::Income, {60, 108, 156}},
    };
    Start();
    PressStart();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        LevelUpButton* button = Button(c.kind);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(CostText(button), std::to_string(c.prices[0])) << "every level starts at the base price";
        EXPECT_EQ(LevelText(button), "等级 1");
        for (int bought = 0; bought < 2; ++bought)
        {
            // Exactly the price: a balance equal to it buys.
            Storage()->SetCoinsAmount(c.prices[bought]);
            Voxloop::LevelUpButton::OnLevelUp.Raise(); // what any purchase does: every button redraws
            ASSERT_TRUE(Pressable(button)) << "affordable at exactly its price";
            EXPECT_TRUE(MarkerShown(button));
            EXPECT_EQ(BaseSprite(button), "UI/Sprites/UpgradeBase");
            const int before = Effect(c.kind);
            Press(button);
            EXPECT_LE(Storage()->CoinsAmount(), 10)
                << "the price was taken (the grinder may have paid a little)";
            EXPECT_GT(Effect(c.kind), before) << "the level applied it";
            EXPECT_EQ(TheLevel()->UpgradeCounter(c.kind), bought + 2);
            EXPECT_EQ(CostText(button), std::to_string(c.prices[bought + 1]));
            EXPECT_EQ(LevelText(button), "等级 " + std::to_string(bought + 2));
            EXPECT_FALSE(Pressable(button)) << "the rest of the coins cannot pay the next one";
        }
    }
}

// Short of the price the button is grey and unpressable with its marker hidden, and a press on
// it takes nothing; the grinder's coins arriving make it buyable again at the next coin point.
// With the shipped ads manager (no network) no free badge ever shows.
TEST_F(UpgradeButtonsScenario, AButtonGreysWhenCoinsFallShortAndUngreysWhenTheyArrive)
{
    Start();
    PressStart();
    LevelUpButton* income = Button(eUpgradeKind::Income);
    ASSERT_NE(income, nullptr);
    Storage()->SetCoinsAmount(0);
    ASSERT_TRUE(StepUntil([&] { return !Pressable(income); }, 30.0)) << "a coin point redraws the buttons";
    EXPECT_FALSE(MarkerShown(income));
    EXPECT_EQ(BaseSprite(income), "UI/Sprites/UpgradeBaseGray");
    EXPECT_EQ(CostText(income), "60") << "a grey button still shows its price";
    const int balance = Storage()->CoinsAmount();
    Press(income);
    EXPECT_GE(Storage()->CoinsAmount(), balance) << "a grey button takes nothing";
    EXPECT_EQ(TheLevel()->CurrentIncomeLevel, 1);

    // The turrets knock voxels off by themselves; their coins arrive through the grinder.
    ASSERT_TRUE(StepUntil([&] { return Pressable(income); }, 120.0)) << "never became buyable";
    EXPECT_GE(Storage()->CoinsAmount(), 60);
    EXPECT_TRUE(MarkerShown(income));
    EXPECT_EQ(BaseSprite(income), "UI/Sprites/UpgradeBase");
    for (eUpgradeKind kind :
         {eUpgradeKind::Loops, eUpgradeKind::AddTurret, eUpgradeKind::Turrets, eUpgradeKind::Income})
        EXPECT_FALSE(Part(Button(kind), "WatchAdIcon")->ActiveInHierarchy()) << "no interstitial, no badge";
}

// Buying what is left of the track shows "最大" and greys the loops button however rich the
// player is; a press on it then buys nothing. Filling every turret spot maxes the add-turret
// button until a new segment brings spots of its own.
TEST_F(UpgradeButtonsScenario, AMaxedButtonShowsMaxAndCannotBePressed)
{
    Start();
    PressStart();
    LevelUpButton* loops = Button(eUpgradeKind::Loops);
    LevelUpButton* add = Button(eUpgradeKind::AddTurret);
    ASSERT_TRUE(loops && add);
    const int rich = 1000000;

    // Every free spot of the active segments first.
    int turrets = ActiveTurrets();
    for (int i = 0; i < 40 && CostText(add) != "最大"; ++i)
    {
        Storage()->SetCoinsAmount(rich);
        LevelUpButton::OnLevelUp.Raise();
        ASSERT_TRUE(Pressable(add)) << "after " << i << " turrets";
        Press(add);
    }
    ASSERT_EQ(CostText(add), "最大");
    EXPECT_FALSE(Pressable(add));
    EXPECT_GT(ActiveTurrets(), turrets);
    turrets = ActiveTurrets();

    // The next segment brings free spots: the add-turret button is for sale again.
    Storage()->SetCoinsAmount(rich);
    LevelUpButton::OnLevelUp.Raise();
    ASSERT_TRUE(Pressable(loops));
    Press(loops);
    EXPECT_NE(CostText(add), "最大") << "a new segment clears the maxed flag";
    EXPECT_TRUE(Pressable(add));

    for (int i = 0; i < 20 && CostText(loops) != "最大"; ++i)
    {
        Storage()->SetCoinsAmount(rich);
        LevelUpButton::OnLevelUp.Raise();
        ASSERT_TRUE(Pressable(loops)) << "after " << i << " segments";
        Press(loops);
    }
    ASSERT_EQ(CostText(loops), "最大") << "the last segment bought";
    const int segments = ActiveLoops();
    EXPECT_EQ(segments, static_cast<int>(TheLevel()->LoopParts().size()));
    EXPECT_FALSE(Pressable(loops)) << "grey although the player could pay";
    EXPECT_FALSE(MarkerShown(loops));
    EXPECT_FALSE(Part(loops, "Cost/Coin")->ActiveInHierarchy()) << "no coin beside \"最大\"";
    EXPECT_EQ(BaseSprite(loops), "UI/Sprites/UpgradeBaseGray");
    const int balance = Storage()->CoinsAmount();
    Press(loops);
    EXPECT_GE(Storage()->CoinsAmount(), balance);
    EXPECT_EQ(ActiveLoops(), segments);
}

// What was bought belongs to the level: the next level's buttons start at base prices.
TEST_F(UpgradeButtonsScenario, TheNextLevelStartsAtBasePrices)
{
    Start();
    PressStart();
    for (eUpgradeKind kind :
         {eUpgradeKind::Loops, eUpgradeKind::AddTurret, eUpgradeKind::Turrets, eUpgradeKind::Income})
    {
        Storage()->SetCoinsAmount(1000);
        LevelUpButton::OnLevelUp.Raise();
        ASSERT_TRUE(Pressable(Button(kind)));
        Press(Button(kind));
        EXPECT_EQ(LevelText(Button(kind)), "等级 2");
    }
    GM()->SimulateLevelCompleted();
    vx::GameObject* noThanks =
        Menus()->FindScreen(MenuManager::k_ScreenLevelCompleted)->gameObject()->FindChild("No Thanks Button");
    ASSERT_TRUE(StepUntil([&] { return Pressable(noThanks); }, 10.0));
    Click(Centre(*noThanks));
    PressStart();
    EXPECT_EQ(Storage()->CurrentLevel(), 2);
    const std::pair<eUpgradeKind, const char*> bases[] = {
        {eUpgradeKind::Loops, "100"},
        {eUpgradeKind::AddTurret, "100"},
        {eUpgradeKind::Turrets, "100"},
        {eUpgradeKind::Income, "60"},
    };
    for (const auto& [kind, price] : bases)
    {
        EXPECT_EQ(CostText(Button(kind)), price);
        EXPECT_EQ(LevelText(Button(kind)), "等级 1");
    }
}

// With an interstitial to be had and no coins, exactly one badge shows at a time across the four
// unaffordable buttons, through its hiding by itself and the others' checks after it.
TEST_F(UpgradeButtonsScenario, AnInterstitialShowsOneBadgeAtATimeOnUnaffordableButtons)
{
    StartWithScriptedAds();
    int most = 0, appearances = 0;
    Voxloop::FreeButton* last = nullptr;
    for (int frame = 0; frame < static_cast<int>(20.0f / k_Frame); ++frame)
    {
        Storage()->SetCoinsAmount(0); // every button stays unaffordable
        const std::vector<Voxloop::FreeButton*> now = ShowingBadges();
        most = std::max(most, static_cast<int>(now.size()));
        if (now.size() == 1 && now[0] != last)
            ++appearances;
        last = now.empty() ? nullptr : now[0];
        Step(1);
    }
    EXPECT_EQ(most, 1) << "never two badges at once";
    EXPECT_GE(appearances, 2) << "a badge hides by itself and one shows again";
}

// Pressing the badge asks for an interstitial and, once it has closed, grants that upgrade
// once without taking a coin, whether the network opens the interstitial inside the show call
// or a frame later.
TEST_F(UpgradeButtonsScenario, PressingTheBadgeGrantsTheUpgradeUnpaidAfterTheInterstitial)
{
    for (bool opensInsideShow : {true, false})
    {
        SCOPED_TRACE(opensInsideShow ? "opened inside the show" : "opened a frame later");
        ScriptedAds* ads = StartWithScriptedAds();
        ads->opensInsideShow = opensInsideShow;
        ASSERT_TRUE(StepUntil(
            [&]
            {
                Storage()->SetCoinsAmount(0);
                return ShowingBadges().size() == 1;
            },
            20.0));
        Voxloop::FreeButton* badge = ShowingBadges()[0];
        LevelUpButton* owner = badge->LevelUpButton.Get();
        const eUpgradeKind kind = owner->Kind();
        const int counter = TheLevel()->UpgradeCounter(kind);
        const int effect = Effect(kind);
        // Just short of the price: a charge would show as a fall of the balance.
        Storage()->SetCoinsAmount(owner->CurrentCost() - 1);
        Spending* spending = m_World->CreateObject("Spending")->AddComponent<Spending>();
        Click(Centre(*badge->gameObject()));
        ASSERT_EQ(ads->shown, std::vector<std::string>{"None"});
        if (!opensInsideShow)
            ScriptedAds::Open();
        EXPECT_TRUE(owner->IsWaitingForVideoEnd());
        EXPECT_TRUE(GM()->GameState == eGameState::Paused) << "the interstitial pauses the game";
        Step(static_cast<int>(3.0f / k_Frame));
        EXPECT_EQ(TheLevel()->UpgradeCounter(kind), counter) << "nothing is granted while the ad shows";

        ScriptedAds::Close();
        ASSERT_TRUE(StepUntil([&] { return TheLevel()->UpgradeCounter(kind) == counter + 1; }, 2.0))
            << "the upgrade comes once the interstitial has closed";
        EXPECT_GT(Effect(kind), effect);
        Step(static_cast<int>(3.0f / k_Frame));
        EXPECT_EQ(TheLevel()->UpgradeCounter(kind), counter + 1) << "granted once";
        EXPECT_EQ(LevelText(owner), "等级 " + std::to_string(counter + 1));
        EXPECT_EQ(spending->spent, 0) << "a free upgrade takes no coin";
    }
}

} // namespace
