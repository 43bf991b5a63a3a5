/*
 * Checks the hubs that carry ad results to game code, and the reading of ad network error codes. A
 * hub is armed by ResetCallbacks, which puts the global listeners ahead of one request's own
 * callbacks, or by InjectCallBacks, which takes over another hub's listeners; OnClosed then passes
 * the hub's placement to them. The global hubs are static, so the tests that touch them hold a
 * vx::World, whose end empties them.
 */
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/ads/RewardVideoEvents.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{
namespace
{

class Listener : public vx::ComponentT<Listener>
{
public:
    // Borrowed from the test body; it has to be set before the first Closed, which writes through
    // it directly.
    std::vector<std::string>* log = nullptr;
    void Closed(const std::string& i_Placement, bool i_Success)
    {
        log->push_back("listener " + i_Placement + (i_Success ? " ok" : " no"));
    }
};

TEST(AdHubs, PerRequestHubRunsGlobalListenersFirstThenTheCallersCallback)
{
    vx::World world;
    std::vector<std::string> log;
    auto& global = AdsManagerBase::RewardVideoEventsGlobal;
    global.CloseEvent.Add([&](const std::string& p, bool) { log.push_back("global1 " + p); });
    global.CloseEvent.Add([&](const std::string& p, bool) { log.push_back("global2 " + p); });

    RewardVideoEvents hub;
    EXPECT_EQ(hub.PlacementId, "None");
    hub.ResetCallbacks(
        global, {}, {},
        [&](const std::string& p, bool s) { log.push_back("call " + p + (s ? " ok" : " no")); }, {},
        "SlowDownPowerup");
    hub.OnClosed(false);
    EXPECT_EQ(log, (std::vector<std::string>{"global1 SlowDownPowerup", "global2 SlowDownPowerup",
                                             "call SlowDownPowerup no"}));

    // A request with "None" keeps the previous placement; re-arming drops the old callback.
    log.clear();
    hub.ResetCallbacks(global, {}, {}, {}, {}, "None");
    hub.OnClosed(true);
    EXPECT_EQ(log, (std::vector<std::string>{"global1 SlowDownPowerup", "global2 SlowDownPowerup"}));
}

TEST(AdHubs, InjectAppendsOrReplacesAndSkipsDestroyedListeners)
{
    vx::World world;
    std::vector<std::string> log;
    RewardVideoEvents source;
    Listener* listener = world.CreateObject("L")->AddComponent<Listener>();
    listener->log = &log;
    source.CloseEvent.Add<&Listener::Closed>(listener);

    RewardVideoEvents hub;
    hub.PlacementId = "FireRatePowerup";
    hub.CloseEvent.Add([&](const std::string&, bool) { log.push_back("own"); });
    // With true the source's listeners join behind the hub's own, so "own" is logged first; with
    // false, further down, they replace it. Either way they receive the placement of this hub and
    // not that of the source.
    hub.InjectCallBacks(source, true);
    hub.OnClosed(true);
    EXPECT_EQ(log, (std::vector<std::string>{"own", "listener FireRatePowerup ok"}));

    log.clear();
    hub.InjectCallBacks(source, false);
    hub.OnClosed(true);
    EXPECT_EQ(log, (std::vector<std::string>{"listener FireRatePowerup ok"}));

    log.clear();
    world.Destroy(listener->gameObject());
    hub.OnClosed(true);
    EXPECT_TRUE(log.empty()) << "a hub armed before the listener went never calls into it";

    source.CloseEvent.Remove<&Listener::Closed>(listener);
    EXPECT_TRUE(source.CloseEvent.IsEmpty());
}

TEST(AdHubs, WorldTeardownEmptiesTheGlobalHubs)
{
    {
        // This world ends with the block. The checks run under a second world, so a listener or
        // placement that outlived the teardown would show there.
        vx::World world;
        AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Add([](const std::string&) {});
        AdsManagerBase::InterstitialEventsGlobal.PlacementId = "X";
    }
    vx::World world;
    EXPECT_TRUE(AdsManagerBase::InterstitialEventsGlobal.OpenEvent.IsEmpty());
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal.PlacementId, "None");
}

TEST(AdNetworkError, CodeParsesAsWholeDecimalTextOrStaysZero)
{
    // A sign is accepted, but the number has to fill the whole text: "12abc" gives 0 and not 12,
    // and " 5" fails on its leading space. 99999999999 does not fit a 32-bit int and also gives 0
    // instead of a clipped value.
    const std::vector<std::pair<std::string, int>> cases = {
        {"204", 204}, {"-1", -1}, {"+7", 7}, {"", 0}, {"abc", 0}, {"12abc", 0}, {"99999999999", 0}, {" 5", 0},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(IAdNetworkError(text, "d").getCode(), code) << "'" << text << "'";
    const IAdNetworkError error(-23, "no fill");
    EXPECT_EQ(error.getErrorCode(), -23);
    EXPECT_EQ(error.getDescription(), "no fill");
    EXPECT_EQ(error.ToString(), "-23 : no fill");
}

} // namespace
} // namespace TavroGamesSDKSlim
