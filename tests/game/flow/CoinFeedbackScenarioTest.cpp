// The completed screen's reward flying to the HUD counter in the real game scene: pressed
// through the canvas, stepped at the frame rates of slow and fast phones, relaunched and reset
// in the middle of the flight. The screen is opened from the idle state, so nothing else pays
// while the coins fly and the balance can be checked to the coin. Every level load sets the
// balance afresh; where a test looks across one, the balance is carried over whole.
#include "tests/game/flow/FlowFixture.h"

#include "game/flow/LevelConfig.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/PoolManager.h"
#include "sdk/ui/CoinContainer.h"
#include "sdk/ui/CoinSender.h"
#include "sdk/ui/CollectableManager.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/CollectableUpdater.h"
#include "sdk/ui/HUDManager.h"
#include "sdk/ui/MenuScreenBase.h"
#include "sdk/ui/Screen_LevelCompleted.h"

#include <gtest/gtest.h>

#include <string>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

// Holds the steps these tests share: launch, open the completed screen over a known balance, press
// its decline button. The helpers look objects up on each call, because a relaunch replaces the
// whole world and pointers from the old one end with it.
class CoinFeedbackTest : public FlowFixture
{
protected:
    // The configuration of these tests: i_Permanent carries the whole balance into the next
    // level load, so a reload adds the level's starting coins to it.
    static void Configure(bool i_Collectables, bool i_Permanent)
    {
        Config().HUD.IsUseCollectables = i_Collectables;
        Config().GamePlay.IsCoinPermanent = i_Permanent;
        // A multiplier of 1 carries the balance over unscaled, so expected totals are plain sums.
        Config().GamePlay.CoinMultiplierPassingToNextLevel = 1.0f;
    }
    void Open(bool i_Collectables = true, bool i_Permanent = false)
    {
        Launch([=] { Configure(i_Collectables, i_Permanent); });
        // A fixed window size, whose middle is the point {270, 480} that the world-space test
        // streams from. The frame that follows lets the scene take in the new size before anything
        // is pressed.
        m_World->screen().width = 540;
        m_World->screen().height = 960;
        Step(1);
        // Set after the launch, because loading the level sets the balance and would overwrite it.
        Storage()->SetCoinsAmount(k_Old);
        Menus()->OpenMenuScreen(MenuManager::k_ScreenLevelCompleted);
        // "No thanks" takes presses once it has faded in.
        Step(3 * 60);
        ASSERT_FLOAT_EQ(NoThanks()->GetComponent<vx::CanvasGroup>()->alpha(), 1.0f);
    }
    static vx::GameObject* NoThanks()
    {
        return Menus()
            ->FindScreen(MenuManager::k_ScreenLevelCompleted)
            ->gameObject()
            ->FindChild("No Thanks Button");
    }
    // The reward's label on the panel, which counts down as the coins leave.
    static std::string RewardLabel()
    {
        return Menus()
            ->FindScreen(MenuManager::k_ScreenLevelCompleted)
            ->gameObject()
            ->FindChild("Reward Amount")
            ->GetComponent<vx::Text>()
            ->text();
    }
    static bool ScreenOpen() { return Menus()->IsScreenOpened(MenuManager::k_ScreenLevelCompleted); }
    // Presses the button through the input system instead of calling its handler, so the canvas
    // must find the button under the pointer. Two frames of 1/60 s have passed when this returns,
    // whatever rate the test steps at afterwards.
    void TapNoThanks()
    {
        vx::GameObject* button = NoThanks();
        const vx::Canvas* canvas = nullptr;
        // Climbs from the button itself to the nearest object with a canvas. The button must sit
        // under one, because the conversion to window coordinates uses that canvas.
        for (vx::Transform* t = button->transform(); t && !canvas; t = t->Parent())
            canvas = t->gameObject()->GetComponent<vx::Canvas>();
        const vx::RectF r = vx::CanvasSystem::Of(*m_World).ToWindow(
            *canvas, button->GetComponent<vx::RectTransform>()->CanvasRect());
        const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        // Press and release get a frame each, so the input system sees the button held before it
        // sees it let go.
        vx::InputSystem::Of(*m_World).InjectMouseDown(centre);
        Step(1);
        vx::InputSystem::Of(*m_World).InjectMouseUp(centre);
        Step(1);
    }
    // Counts the objects of one pool that are handed out at the moment; an idle pool gives 0. The
    // type needs an entry in the active lists, as the lookup result is used directly.
    static std::size_t IconsOut(ePoolType i_Type)
    {
        return PoolManager::Instance()->ActiveObjects.Find(i_Type)->List.size();
    }

    // Coins that a load of the first level adds to a balance carried over. The tests with a
    // permanent balance add it once for each load after the balance was set.
    static int StartingCoins()
    {
        return Voxloop::LevelConfig::Get(Config().Levels.Levels[1]).StartingCoinAmount;
    }

    // The balance before the reward. Expected totals are built on it: 1234 + 90 is 1324 once the
    // whole reward has landed.
    static constexpr int k_Old = 1234;
};

TEST_F(CoinFeedbackTest, TheNinetyCoinsLandToTheCoinInStoreAndCounterAtThirtyAndAHundredFortyFourFps)
{
    for (const float fps : {30.0f, 144.0f})
    {
        SCOPED_TRACE(fps);
        // Launches again over the same folder in the second pass; the balance is set anew inside,
        // so the first pass does not show in these totals.
        Open();
        CollectableUpdater* counter = HUDManager::Instance()->CoinCounter();
        auto* sender = NoThanks()->GetComponent<CollectableSender>();
        EXPECT_EQ(RewardLabel(), "+90");
        TapNoThanks();
        EXPECT_GT(IconsOut(ePoolType::CollectableUI), 0u) << "coins are on their way";
        EXPECT_EQ(Storage()->CoinsAmount(), k_Old) << "nothing counts before it lands";

        int partial = 0;
        int previous = k_Old;
        // Allows five seconds of game time at either rate: 150 frames at 30 and 720 at 144.
        for (int frame = 0; frame < 5 * fps && ScreenOpen(); ++frame)
        {
            m_World->Frame(1.0f / fps);
            const int balance = Storage()->CoinsAmount();
            ASSERT_GE(balance, previous) << "the balance only rises";
            ASSERT_EQ(counter->ShownValue(), balance) << "the counter follows the store";
            // Counts the frames whose balance lies strictly between 1234 and 1324. A reward paid
            // in one lump would leave this at 0.
            partial += balance > k_Old && balance < k_Old + 90;
            previous = balance;
            // Stops on the frame of the last landing. Stepping on would use up the half second
            // before the screen closes, and the check below that it is still open would fail.
            if (sender->ReceivedCollectableAmount() == 90)
                break;
        }
        EXPECT_GT(partial, 0) << "coins count one by one as they land";
        EXPECT_EQ(RewardLabel(), "+0") << "every coin left";
        EXPECT_EQ(Storage()->CoinsAmount(), k_Old + 90);
        EXPECT_EQ(counter->ShownValue(), k_Old + 90);
        EXPECT_EQ(counter->CollectableText()->text(), std::to_string(k_Old + 90));
        EXPECT_EQ(Storage()->CollectableInFlight(eCollectableType::Coin), 0);
        EXPECT_TRUE(ScreenOpen()) << "the flow goes on half a second after the last landing";

        // The screen closes and the game resets; nothing more arrives.
        for (int frame = 0; frame < 2 * fps; ++frame)
            m_World->Frame(1.0f / fps);
        EXPECT_FALSE(ScreenOpen());
        EXPECT_EQ(IconsOut(ePoolType::CollectableUI), 0u);
        // Compared with the store and not with the old sum, because the reset has loaded a level
        // and set the balance again.
        EXPECT_EQ(counter->ShownValue(), Storage()->CoinsAmount());
    }
}

TEST_F(CoinFeedbackTest, AClaimedVideoRewardFliesItsDoubleFromTheClaimButton)
{
    Open();
    auto* screen = Menus()->GetMenuScreen<Screen_LevelCompleted>();
    vx::GameObject* claim = screen->gameObject()->FindChild("Claim RV Button");
    auto* sender = claim->GetComponent<CollectableSender>();
    // What the claim button runs once the video closed with its reward.
    screen->onRVClaimSuccess();
    // Either sign of a started flight will do: the sender still has coins to send, or icons are
    // already out of the pool.
    EXPECT_TRUE(sender->IsSending() || IconsOut(ePoolType::CollectableUI) > 0);
    // The decline button has its own sender on the same screen; it must stay idle or the reward
    // would be paid from both.
    EXPECT_EQ(NoThanks()->GetComponent<CollectableSender>()->SentCollectableAmount(), 0);
    // Double the reward is 2 x 90 = 180; the frame limit of five seconds keeps a flight that
    // stalls from hanging the test.
    for (int frame = 0; frame < 300 && sender->ReceivedCollectableAmount() < 180; ++frame)
        Step(1);
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old + 180);
    EXPECT_EQ(HUDManager::Instance()->CoinCounter()->ShownValue(), k_Old + 180);
    EXPECT_TRUE(ScreenOpen());
    // One second, longer than the half-second wait after the last landing.
    Step(60);
    EXPECT_FALSE(ScreenOpen()) << "the flow goes on after the last landing";
}

TEST_F(CoinFeedbackTest, TheCoinFamilyLandsTheSameNinetyWhenCollectablesAreOff)
{
    Open(false);
    // The button carries a sender for each family, and this test follows the coin one.
    auto* sender = NoThanks()->GetComponent<CoinSender>();
    EXPECT_EQ(RewardLabel(), "+90");
    TapNoThanks();
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old);
    EXPECT_GT(IconsOut(ePoolType::CoinUI), 0u);
    EXPECT_EQ(IconsOut(ePoolType::CollectableUI), 0u) << "only the selected family flies";
    for (int frame = 0; frame < 5 * 144 && sender->ReceivedCoins() < 90; ++frame)
        m_World->Frame(1.0f / 144.0f);
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old + 90);
    EXPECT_EQ(Storage()->CoinsInFlight(), 0);
    EXPECT_EQ(RewardLabel(), "+0");
    // This family's coin event is raised only for collectables: the counter catches up when
    // it is shown again.
    CoinUpdater* counter = HUDManager::Instance()->CoinFamilyCounter();
    ASSERT_TRUE(counter->Enabled());
    counter->SetEnabled(false);
    counter->SetEnabled(true);
    EXPECT_EQ(counter->ShownValue(), k_Old + 90);
}

TEST_F(CoinFeedbackTest, ARelaunchMidFlightKeepsWhatLandedAndPaysTheRestOnce)
{
    for (const bool collectables : {true, false})
    {
        SCOPED_TRACE(collectables ? "collectables" : "coin family");
        // Both passes share one folder. Emptying it keeps the first family's saved balance and
        // coins in flight out of the second pass.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Open(collectables, true);
        TapNoThanks();
        // Until some coins have landed and some are still in the air.
        for (int frame = 0; frame < 300 && Storage()->CoinsAmount() < k_Old + 30; ++frame)
            Step(1);
        const int landed = Storage()->CoinsAmount();
        ASSERT_GT(landed, k_Old);
        ASSERT_LT(landed, k_Old + 90);

        Launch([collectables] { Configure(collectables, true); });
        const int start = StartingCoins();
        // With 30 landed, for example, the store holds 1264 and 60 are in flight; the load pays
        // the 60 and adds the starting coins, giving start + 1324.
        EXPECT_EQ(Storage()->CoinsAmount(), start + k_Old + 90) << "what landed is kept and the rest is paid";
        EXPECT_EQ(collectables ? Storage()->CollectableInFlight(eCollectableType::Coin)
                               : Storage()->CoinsInFlight(),
                  0);
        // Gives any flight that wrongly survived the relaunch three seconds to land before the
        // total is checked again.
        Step(3 * 60);
        Launch([collectables] { Configure(collectables, true); });
        // The second load carries start + 1324 over and adds the starting coins once more, hence
        // twice the start but still a single reward.
        EXPECT_EQ(Storage()->CoinsAmount(), 2 * start + k_Old + 90) << "nothing is paid twice";
    }
}

TEST_F(CoinFeedbackTest, AResetMidFlightCreditsTheCoinsStillInTheAir)
{
    Open(true, true);
    TapNoThanks();
    Step(20);
    ASSERT_LT(Storage()->CoinsAmount(), k_Old + 90);
    // Unlike a relaunch, this reloads the level in the same world, so flights that are still
    // running have to be ended and their coins credited at once.
    GM()->ResetGame();
    Step(1);
    const int expected = StartingCoins() + k_Old + 90;
    EXPECT_EQ(Storage()->CoinsAmount(), expected);
    Step(3 * 60);
    EXPECT_EQ(Storage()->CoinsAmount(), expected) << "the killed flights never land a second time";
    EXPECT_EQ(IconsOut(ePoolType::CollectableUI), 0u);
    EXPECT_EQ(HUDManager::Instance()->CoinCounter()->ShownValue(), expected);
}

TEST_F(CoinFeedbackTest, TheCounterBurstsOnAGainAndOnlyChangesItsNumberOnASpend)
{
    Open();
    CollectableUpdater* counter = HUDManager::Instance()->CoinCounter();
    Storage()->SubtractCollectable(eCollectableType::Coin, 200);
    EXPECT_EQ(counter->ShownValue(), k_Old - 200);
    EXPECT_EQ(counter->PendingReceiveIcons(), 0);
    EXPECT_EQ(IconsOut(ePoolType::CollectableUI), 0u) << "a spend flies nothing";

    // From 1034 after the spend to 1094, which is 1234 - 140. The counter shows the new value at
    // once, before any icon has moved, since the coins are already in the store.
    Storage()->AddCollectable(eCollectableType::Coin, 60);
    EXPECT_EQ(counter->ShownValue(), k_Old - 140);
    EXPECT_GT(IconsOut(ePoolType::CollectableUI), 0u) << "a gain bursts icons from the counter";
    Step(60);
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old - 140) << "the receive burst credits nothing";
    EXPECT_EQ(IconsOut(ePoolType::CollectableUI), 0u) << "the burst's icons went back to their pool";
}

TEST_F(CoinFeedbackTest, TheWorldSpaceCallsStreamFromAPointAndRaiseAMessage)
{
    Open();
    CollectableManager* manager = CollectableManager::InstanceOrNull();
    ASSERT_NE(manager, nullptr);
    // Streams without any button's sender; the coins count when they land, as the check three
    // seconds later shows.
    manager->SendCollectables(eCollectableType::Coin, 35, eCollectableSendAnimType::Default,
                              {270.0f, 480.0f, 0.0f}, true);
    EXPECT_GT(IconsOut(ePoolType::CollectableUI), 0u);
    Step(3 * 60);
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old + 35);

    // Amounts in the thousands are shortened: 12340 is shown as 12.34k.
    manager->ShowEarnMessage(eCollectableType::Coin, 12'340, eCollectableEarnMessageAnimType::Default,
                             {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(IconsOut(ePoolType::CollectableEarnMessage), 1u);
    // The first entry exists because the assertion above has just found exactly one message out.
    vx::GameObject* message =
        PoolManager::Instance()->ActiveObjects.Find(ePoolType::CollectableEarnMessage)->List[0].Get();
    EXPECT_EQ(message->FindChild("Text")->GetComponent<vx::Text>()->text(), "+12.34k");
    EXPECT_EQ(Storage()->CoinsAmount(), k_Old + 35) << "a message pays nothing";
    Step(2 * 60);
    EXPECT_EQ(IconsOut(ePoolType::CollectableEarnMessage), 0u) << "back in its pool";
}

} // namespace
