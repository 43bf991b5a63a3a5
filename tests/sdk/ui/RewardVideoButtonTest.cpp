// The rewarded-video button over a stand-in ads manager: following availability, the request
// and both ways a video can close, and the fading set-up that follows only after its delay.
#include "sdk/ui/ExtendedButton_RV.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/AdsManagerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// Answers requests as told and keeps the closes for the test to run.
class FakeAds : public AdsManager
{
public:
    // What the button finds when it asks. It is independent of the availability event, which the
    // tests raise by hand without changing this field.
    bool loaded = false;
    // Returned by the next request, so a test sets it before Click.
    eRewardVideoCallResult answer = eRewardVideoCallResult::Success;
    std::string placement;
    // Both callbacks are stored even when the answer is a refusal. They are empty until the first
    // request, and calling an empty std::function throws, so a test clicks before it runs either.
    std::function<void()> success;
    std::function<void()> fail;

    bool IsRewardVideoLoaded() const override { return loaded; }
    eRewardVideoCallResult ShowRewardVideo(std::function<void()> i_Success, std::function<void()> i_Fail,
                                           const std::string& i_Placement) override
    {
        placement = i_Placement;
        success = std::move(i_Success);
        fail = std::move(i_Fail);
        return answer;
    }
};

struct RewardVideoButtonTest : ::testing::Test
{
    vx::World world;
    FakeAds* ads = nullptr;
    ExtendedButton_RV* button = nullptr;
    // Holds the callbacks in the order they ran, so one comparison checks both which were called
    // and when.
    std::vector<std::string> log;

    void SetUp() override
    {
        ads = world.CreateObject("Ads")->AddComponent<FakeAds>();
        vx::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<vx::RectTransform>();
        canvas->AddComponent<vx::Canvas>();
        vx::GameObject* go = world.CreateObject("Claim", canvas->transform());
        go->AddComponent<vx::RectTransform>();
        button = go->AddComponent<ExtendedButton_RV>();
    }
    void SetupButton()
    {
        // Results are logged as the enum's number: a refusal for an unavailable video reads
        // "result 4" and a success "result 0".
        button->Setup([this](eRewardVideoCallResult i_R)
                      { log.push_back("result " + std::to_string(int(i_R))); },
                      [this] { log.push_back("success"); }, [this] { log.push_back("fail"); }, "Placement_A");
    }
    // Calls the three pointer handlers directly in the order of a real press, so no frame, hit
    // test or event system is needed.
    void Click()
    {
        vx::PointerEventData e;
        button->OnPointerDown(e);
        button->OnPointerUp(e);
        button->OnPointerClick(e);
    }
};

TEST_F(RewardVideoButtonTest, ItFollowsAvailabilityUntilReset)
{
    SetupButton();
    EXPECT_FALSE(button->IsInteractable()) << "no video loaded: the disabled look";
    EXPECT_EQ(button->CurrState(), eButtonState::Disabled);
    // The loaded field stays false throughout this test, so it is the event's argument that
    // switches the button.
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    EXPECT_TRUE(button->IsInteractable());
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(false);
    EXPECT_FALSE(button->IsInteractable());

    button->ResetState();
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    EXPECT_FALSE(button->IsInteractable()) << "a reset button no longer follows";
    EXPECT_FALSE(button->IsFollowingAvailability());
}

TEST_F(RewardVideoButtonTest, ARequestReportsItsResultAndEachCloseItsOutcome)
{
    // Set before the set-up, which takes its first state from it: the button is interactive with
    // no event raised.
    ads->loaded = true;
    SetupButton();
    ASSERT_TRUE(button->IsInteractable());

    // Refused: reported, the button off until availability says otherwise.
    ads->answer = eRewardVideoCallResult::RewardVideoIsNotAvailable;
    Click();
    EXPECT_EQ(ads->placement, "Placement_A");
    EXPECT_FALSE(button->IsShowingAd());
    EXPECT_FALSE(button->IsInteractable());
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    ASSERT_TRUE(button->IsInteractable());

    // Closed without the reward: back to what availability says.
    ads->answer = eRewardVideoCallResult::Success;
    Click();
    EXPECT_TRUE(button->IsShowingAd());
    // The test plays the ads manager's part and closes the video. The last availability raised was
    // true, so the button comes back on.
    ads->fail();
    EXPECT_FALSE(button->IsShowingAd());
    EXPECT_TRUE(button->IsInteractable());

    // Closed with the reward: off for good.
    Click();
    ads->success();
    // This same event revived the button after the refusal above; after a reward it must not.
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    EXPECT_FALSE(button->IsInteractable());
    // Three clicks give five entries. The refused one logs its result alone; the other two log the
    // result first and then how the video closed.
    EXPECT_EQ(log, (std::vector<std::string>{"result 4", "result 0", "fail", "result 0", "success"}));
}

TEST_F(RewardVideoButtonTest, AFadingSetupFollowsOnlyOnceItsDelayHasPassed)
{
    ads->loaded = true;
    button->Setup(TweenData(1.0f, 0.5f, EaseType::Linear, 0), {}, {}, {}, "Placement_B");
    AdsManagerBase::RaiseOnRewardVideoAvailabilityChange(true);
    EXPECT_FALSE(button->IsInteractable()) << "still waiting unseen";
    // 70 frames are about 1.17 s. No event is raised after the wait, so the button has to come up
    // interactive without a new one.
    for (int i = 0; i < 70; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(button->IsFollowingAvailability());
    EXPECT_TRUE(button->IsInteractable());
    // The callbacks are empty in both set-ups, so the click below also covers a request with
    // nobody to report to. The placement shows which set-up the button kept.
    button->Setup({}, {}, {}, "Other");
    Click();
    EXPECT_EQ(ads->placement, "Placement_B") << "a second set-up changes nothing";
}

} // namespace
