/*
 * Checks how remotely configured values pass from built-in defaults through the prefs store to the
 * code that reads them, and when the outcome of a fetch is announced. The first tests work on the
 * store alone: what a wake writes, when a changed marker wipes it, and how values and
 * configuration getters read it. The later ones share a fixture, point the remote config client at
 * a file or a silent server, give a start-up signal and step frames until an announcement is due.
 * The manager has to be awake before that signal to act on it.
 */
#include "sdk/services/RemoteSettingsManager.h"

#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/vendor/remoteconfig/RemoteConfigClient.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;
namespace Keys = StorageKeys;

// Fixed step, so frame counts below read as world time: 50 frames are about 0.83 s and 4 * 60
// frames are 4 s.
constexpr float k_Frame = 1.0f / 60.0f;

// Compared as a whole with ConfigDefaults.Entries(), so key spelling, order, type and value all
// have to agree with the code under test. A default that is added or changed there must be changed
// here too.
const std::vector<std::pair<std::string, RemoteDefaultValue>> k_Defaults = {
    {"ConfigVersion", std::string("0.1")},
    {"MaxContinueAmount", 1},
    {"ABTestVersion", std::string()},
    {"IsAdsEnabled", true},
    {"IsBannerEnabled", false},
    {"IsInterstitialEnabled", false},
    {"InterstitalSessionStartEnabled", false},
    {"InterstitialLevelCompleteCounter", 0},
    {"InterstitialLevelFailedCounter", 0},
    {"InterstitialMinLevel", 0},
    {"IsRewardVideosEnabled", true},
    {"RewardVideoCoolDown", 0},
    {"InterstitialCoolDown", 0},
    {"IsTestSuiteEnabled", false},
    {"IsRateUsEnabled", true},
};

vx::PrefsStore& Store()
{
    return vx::PrefsService::Current();
}

// A remote settings object whose fields are set before it wakes, as a scene would set them.
template <class T, class Setup>
T* AddAsleep(vx::World& io_World, const char* i_Name, Setup i_Setup)
{
    vx::GameObject* go = io_World.CreateObject(i_Name);
    // Switching the object off first keeps the component from waking inside AddComponent, so the
    // fields written by i_Setup are already in place when SetActive(true) wakes it.
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    i_Setup(*c);
    go->SetActive(true);
    return c;
}

// Every announcement of a world, in order.
struct Announcements
{
    Announcements()
    {
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddFn([this](bool i_Up)
                                                                  { seen.push_back(i_Up); });
    }
    std::vector<bool> seen;
};

// ---- values in the store ------------------------------------------------------------------

TEST(RemoteValues, FirstRunStoresOnlyTheMarkerAndEveryValueReadsItsDefault)
{
    vx::World world;
    RemoteSettingsManager* rs = RemoteSettingsManager::Instance();
    EXPECT_EQ(Store().GetString(Keys::k_FlushDeviceConfig), "1");
    EXPECT_EQ(rs->FirebaseRemoteConfig.ConfigDefaults.Entries(), k_Defaults);
    for (const auto& [key, value] : k_Defaults)
        EXPECT_FALSE(Store().HasKey(key)) << key;
}

// Four runs share one prefs directory with the markers 1, 1, 2, 2. The second finds the 5 stored
// by the first, the third sees another marker and wipes it, and the fourth still finds the 4
// written after that wipe, so an unchanged marker wipes nothing.
TEST(RemoteValues, ChangedMarkerWipesEveryStoredRemoteValueOnceAndNothingElse)
{
    vx::test::TempDir dir;
    auto run = [&](const char* i_Marker, auto i_Body)
    {
        vx::World world;
        // The service goes in before the manager is created, as its wake compares the marker with
        // the one in the store.
        world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
        RemoteSettingsManager* rs = AddAsleep<RemoteSettingsManager>(
            world, "RemoteSettings",
            [&](RemoteSettingsManager& r) { r.FirebaseRemoteConfig.FlushDeviceConfig = i_Marker; });
        i_Body(*rs);
    };
    run("1",
        [](RemoteSettingsManager& i_Rs)
        {
            FirebaseRemoteConfig& rc = i_Rs.FirebaseRemoteConfig;
            // Puts something under every remote key, whatever its type, so the wipe in the third
            // run has each of them to remove.
            for (const auto& [key, value] : k_Defaults)
                Store().SetInt(key, 7);
            rc.MaxContinueAmount.SetValue(5);
            rc.ConfigVersion.SetValue("0.9");
            // Not a remote value: its survival shows that the wipe goes by the remote keys and
            // does not clear the whole store.
            Store().SetInt(Keys::k_CoinsAmount, 30);
        });
    run("1", [](RemoteSettingsManager& i_Rs)
        { EXPECT_EQ(i_Rs.FirebaseRemoteConfig.MaxContinueAmount.Value(), 5); });
    run("2",
        [](RemoteSettingsManager& i_Rs)
        {
            for (const auto& [key, value] : k_Defaults)
                EXPECT_FALSE(Store().HasKey(key)) << key;
            EXPECT_EQ(Store().GetString(Keys::k_FlushDeviceConfig), "2");
            EXPECT_EQ(Store().GetInt(Keys::k_CoinsAmount), 30);
            EXPECT_EQ(i_Rs.FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
            EXPECT_EQ(i_Rs.FirebaseRemoteConfig.ConfigDefaults.Entries(), k_Defaults);
            i_Rs.FirebaseRemoteConfig.MaxContinueAmount.SetValue(4);
        });
    run("2", [](RemoteSettingsManager& i_Rs)
        { EXPECT_EQ(i_Rs.FirebaseRemoteConfig.MaxContinueAmount.Value(), 4); });
}

TEST(RemoteValues, ReadTheStoreAndFallBackToTheirDefault)
{
    vx::World world;
    FirebaseRemoteConfig& rc = RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
    EXPECT_TRUE(rc.IsAdsEnabled.Value());
    rc.IsAdsEnabled.SetValue(false);
    // Booleans are stored as the integers 0 and 1. The fallback of -1 tells a stored 0 from a
    // missing key.
    EXPECT_EQ(Store().GetInt("IsAdsEnabled", -1), 0);
    EXPECT_FALSE(rc.IsAdsEnabled.Value());
    // Only 1 is on.
    Store().SetInt("IsAdsEnabled", 2);
    EXPECT_FALSE(rc.IsAdsEnabled.Value());

    FirebaseFloatValue ratio("Ratio", 0.5f);
    EXPECT_FLOAT_EQ(ratio.Value(), 0.5f);
    ratio.SetValue(0.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("Ratio"), 0.25f);

    // A new default shows only while nothing is stored; with the update flag it is stored.
    rc.InterstitialCoolDown.SetToDefaultValue(9, false);
    EXPECT_EQ(rc.InterstitialCoolDown.Value(), 9);
    EXPECT_FALSE(Store().HasKey("InterstitialCoolDown"));
    rc.InterstitialCoolDown.SetToDefaultValue(12, true);
    EXPECT_EQ(Store().GetInt("InterstitialCoolDown"), 12);
}

TEST(RemoteValues, ConfigurationPassThroughsReadAndWriteTheRemoteValues)
{
    vx::World world;
    FirebaseRemoteConfig& rc = RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
    AdsMediation ads;
    // This setter changes both the default and the stored value, unlike the rate-us one at the
    // end, which leaves the store alone.
    ads.SetIsInterstitialEnabled(true);
    EXPECT_TRUE(rc.IsInterstitialEnabled.DefaultValue());
    EXPECT_EQ(Store().GetInt("IsInterstitialEnabled", -1), 1);
    Store().SetInt("IsAdsEnabled", 0);
    Store().SetInt("InterstitialCoolDown", 45);
    Store().SetInt("InterstitialMinLevel", 3);
    EXPECT_FALSE(ads.IsAdsEnabled());
    EXPECT_EQ(ads.InterstitialCoolDown(), 45);
    EXPECT_EQ(ads.InterstitialMinLevel(), 3);

    // The rate-us switch sets only the default.
    RateUsEditor rateUs;
    rateUs.SetIsRateUsEnabled(false);
    EXPECT_FALSE(rateUs.IsRateUsEnabled());
    EXPECT_FALSE(Store().HasKey("IsRateUsEnabled"));
}

TEST(RemoteValues, InterstitialsArePacedByTimeOnceEitherCoolDownIsSet)
{
    struct Case
    {
        int rewardVideoCoolDown, interstitialCoolDown;
        bool timeBased;
    };
    // Zero in both is the one case here that is not time based; a cool-down of 1 in either place
    // is enough, and the two need not agree.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{30, 45, true}})
    {
        vx::World world;
        FirebaseRemoteConfig& rc = RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
        rc.RewardVideoCoolDown.SetValue(c.rewardVideoCoolDown);
        rc.InterstitialCoolDown.SetValue(c.interstitialCoolDown);
        EXPECT_EQ(rc.IsInterstitialTimeBased(), c.timeBased)
            << c.rewardVideoCoolDown << " " << c.interstitialCoolDown;
    }
}

// ---- fetch and announcement ---------------------------------------------------------------

class RemoteAnnouncement : public ::testing::Test
{
protected:
    void UseFile(const std::string& i_Text)
    {
        vx::test::TempDir::WriteAll(m_Dir.File("cfg.json"), i_Text);
        vx::RemoteConfigSettings settings;
        settings.file = m_Dir.File("cfg.json");
        vx::RemoteConfigClient::Of(m_World).Configure(settings);
    }
    void Frames(int i_Count)
    {
        for (int i = 0; i < i_Count; ++i)
            m_World.Frame(k_Frame);
    }

    // Built in this order: the world exists before m_Announced subscribes, and the subscription is
    // in place before a test body can start a fetch.
    vx::World m_World;
    vx::test::TempDir m_Dir;
    Announcements m_Announced;
};

TEST_F(RemoteAnnouncement, FileValuesAreStoredBeforeTheFirstFrameAndAnnouncedAtIt)
{
    UseFile(R"({"IsAdsEnabled": false, "InterstitialCoolDown": 45, "ConfigVersion": "0.2"})");
    // Created before the analytics object so that it is listening when that one's start-up signal
    // arrives.
    RemoteSettingsManager::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance(); // its start-up releases the fetch
    EXPECT_TRUE(analytics->IsFirebaseInitialized());
    AdsMediation ads;
    EXPECT_FALSE(ads.IsAdsEnabled());
    EXPECT_EQ(ads.InterstitialCoolDown(), 45);
    EXPECT_TRUE(m_Announced.seen.empty());
    Frames(1);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{true});
    // The time-out that follows says nothing more.
    Frames(4 * 60);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{true});
    const auto& reported = analytics->Reported();
    // The version reported is the fetched 0.2, not the default 0.1, and it goes out once however
    // many frames pass.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ConfigVersion_0.2"), 1);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "LogAppLaunchEvent"), 1);
}

TEST_F(RemoteAnnouncement, BadFileKeepsTheStoredValuesAndIsAnnouncedAsNotUpdated)
{
    // Stores the marker the manager expects, or its wake would take this for a changed marker and
    // wipe the 0 seeded on the next line.
    Store().SetString(Keys::k_FlushDeviceConfig, "1");
    Store().SetInt("IsAdsEnabled", 0);
    // The text breaks off inside its second key. The first pair is complete, yet its true must not
    // replace the stored 0: a file that does not parse is refused as a whole.
    UseFile(R"({"IsAdsEnabled": true, "InterstitialCool)");
    RemoteSettingsManager::Instance();
    AnalyticsManager::Instance();
    Frames(1);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{false});
    EXPECT_FALSE(AdsMediation().IsAdsEnabled());
}

TEST_F(RemoteAnnouncement, ALateFetchIsCoveredByTheTimeOutOnce)
{
    RemoteSettingsManager* rs = AddAsleep<RemoteSettingsManager>(
        m_World, "RemoteSettings", [](RemoteSettingsManager& r) { r.FirebaseRemoteConfigTimeout = 1.0f; });
    // A server that never answers, and a long bound on the fetch.
    vx::test::LoopbackServer server(vx::test::LoopbackServer::eMode::NeverAnswer);
    vx::RemoteConfigSettings settings;
    settings.url = server.Url();
    // Sixty seconds, far beyond the one second time-out, so the fetch cannot give up first and
    // cause the announcement itself.
    settings.http.timeoutMs = 60000;
    vx::RemoteConfigClient::Of(m_World).Configure(settings);
    AnalyticsManagerBase::RaiseOnFirebaseInitializedEvent();
    // Counted from the signal, 50 frames are 0.83 s, short of the 1.0 s limit, and 20 more make
    // 1.17 s, past it.
    Frames(50);
    EXPECT_TRUE(m_Announced.seen.empty());
    Frames(20);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{false});
    EXPECT_TRUE(rs->IsFirebaseRemoteCalled());
    Frames(120);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{false});
}

TEST_F(RemoteAnnouncement, TwoCompletionsAnnounceOnce)
{
    UseFile(R"({"IsAdsEnabled": false})");
    RemoteSettingsManager* rs = RemoteSettingsManager::Instance();
    rs->OnFirebaseInitialized();
    rs->OnFirebaseInitialized(); // a second start-up signal asks again
    Frames(1);
    EXPECT_EQ(m_Announced.seen, std::vector<bool>{true});
}

TEST_F(RemoteAnnouncement, WithoutTheFirebaseFlagTheLaunchEventGoesOutAndNothingIsFetched)
{
    UseFile(R"({"IsAdsEnabled": false})");
    RemoteSettingsManager::Instance();
    AnalyticsManager* analytics = AddAsleep<AnalyticsManager>(
        m_World, "Analytics",
        [](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::GameAnalytics; });
    // Five seconds bring neither a fetch result nor the false of a time-out, so without Firebase
    // no announcement is owed.
    Frames(5 * 60);
    EXPECT_TRUE(m_Announced.seen.empty());
    EXPECT_TRUE(AdsMediation().IsAdsEnabled());
    const auto& reported = analytics->Reported();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "LogAppLaunchEvent"), 1);
}

} // namespace
