// The second configuration asset: SDK and build settings (culture, store and attribution
// identifiers, ad network keys and ad units, analytics dimensions, rate-us, developer
// shortcuts), read as GameSettings::Instance()-><Section>.<Field> and loaded from
// assets/config/GameSettings.json. Every field has a code default; the asset overrides them.
// Remote-backed switches (IsRateUsEnabled and the ad switches) are remote values, not fields;
// RateUs.IsRateUsEnabled passes through to its remote value.
// Depends on: sdk/core/SingletonAsset.
#pragma once

#include "sdk/core/SingletonAsset.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vx
{
class AssetStore;
class JsonObject;
class JsonValue;
} // namespace vx

namespace TavroGamesSDKSlim
{

class GeneralEditor
{
public:
    // Format and parse numbers with one fixed culture whatever the device's language.
    bool SetSpecificCulture = true;
    std::string CultureName = "en-US";
    std::string AppsFlyerId;  // the attribution service's developer key
    std::string AdjustId;     // empty: that service is off
    std::string AppMetricaId; // empty: that service is off
    std::string GooglePlayId; // store identifier of the app on Android
    std::string AppStoreId;   // store identifier of the app on iOS

    // The store page address for GooglePlayId ("market://details?id=..."), empty without one.
    std::string StorePageAddress() const;
    // Opens the store page (on a desktop, its web form) and reports it to analytics as
    // "OpenStoreURL"; nothing without a GooglePlayId. AppStoreId is not used.
    void OpenAppStoreURL() const;

    void Read(vx::JsonObject& io_Object);
};

class ScreenshotsEditor
{
public:
    void Read(vx::JsonObject& io_Object) { (void)io_Object; }
};

enum class eMediationNetworks : int
{
    None = 0,
    ironSource = 1,
    MAX = 2,
    VORSENA = 3,
};

enum class ePPNetworks : int
{
    None = 0,
    DRANIC = 1,
    TAVROIC = 2,
};

class AdsMediationEditor
{
public:
    // The networks chosen for the build; the running game always takes the MAX adapter.
    eMediationNetworks MediationNetworks = eMediationNetworks::MAX;
    ePPNetworks PPNetworks = ePPNetworks::None;
    std::string IronSourceAppleID = "None";
    std::string IronSourceAndroidID = "None";
    std::string MAXSDKKey; // a setting of the publisher account; none is built in
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIos;
    std::string MAXBannerAdUnitIdIOS = "[Please Set]";
    std::string MAXInterstitialAdUnitIdIOS = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdIOS = "[Please Set]";
    std::string MAXBannerAdUnitIdAndroid = "[Please Set]";
    std::string MAXInterstitialAdUnitIdAndroid = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdAndroid = "[Please Set]";

    void Read(vx::JsonObject& io_Object);
};

// Where the remote-configuration client fetches from, and its bounds.
class RemoteSettingsEditor
{
public:
    // An http:// or https:// address of a flat JSON object of key -> value; empty: nothing is
    // fetched (the command line's --remote-config file is read instead when given).
    std::string RemoteConfigUrl;
    // The whole fetch, connection included, in seconds (above 0 up to 60).
    float FetchTimeoutSeconds = 5.0f;
    // A larger document, fetched or read from a file, is refused (1 to 16777216 bytes).
    int MaxConfigBytes = 1048576;

    void Read(vx::JsonObject& io_Object);
};

class AnalyticsEditor
{
public:
    // The values each GameAnalytics custom dimension may take.
    std::vector<std::string> GameAnalyticsCustomDimensions01{"ConfigVersion_0.1", "ConfigVersion_0.1.0",
                                                             "ConfigVersion_0.2", "ConfigVersion_0.2.0",
                                                             "ConfigVersion_0.3", "ConfigVersion_0.3.0"};
    std::vector<std::string> GameAnalyticsCustomDimensions02{"LevelComplete_1", "LevelComplete_2",
                                                             "LevelComplete_3", "LevelComplete_4",
                                                             "LevelComplete_5", "LevelComplete_10"};
    std::vector<std::string> GameAnalyticsCustomDimensions03;

    // Where the clients' lines are sent: an http:// or https:// address; empty (the default):
    // nothing leaves the machine.
    std::string CollectorUrl;
    // A batch is one POST of at most this many lines (1 to 10000) and bytes (1024 to 16777216).
    int UploadBatchLines = 100;
    int UploadBatchBytes = 65536;
    // Lines waiting to be sent take at most this much disk (at least a batch, up to 1073741824);
    // past it the oldest are dropped and counted.
    int UploadMaxOutboxBytes = 4194304;
    // How often new lines are looked for (1 to 3600), the longest wait between retries (1 to
    // 86400), and the bound on one attempt (above 0 up to 60), in seconds.
    float UploadIntervalSeconds = 30.0f;
    float UploadRetryMaxSeconds = 300.0f;
    float UploadTimeoutSeconds = 10.0f;

    void Read(vx::JsonObject& io_Object);
};

// When the rate-us popup may appear. There is no value 0.
enum class ePopupMode : int
{
    LevelLoad = 1,
    LevelComplete = 2,
};

class RateUsEditor
{
public:
    std::vector<int> RateUsLevels{6, 15, 25};
    ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;

    // Passes through to the remote value "IsRateUsEnabled": a read gives the remote value, a
    // write sets that value's default.
    bool IsRateUsEnabled() const;
    void SetIsRateUsEnabled(bool i_Value);

    void Read(vx::JsonObject& io_Object);
};

struct ShortcutData
{
    std::string Name; // e.g. "Level Complete"
    std::string Key;  // the key that triggers it in development builds
};

struct ShortcutGroup
{
    std::string Name;
    std::vector<ShortcutData> Shortcuts;
};

class SyncEditor
{
public:
    void Read(vx::JsonObject& io_Object) { (void)io_Object; }
};

class VersionsDiffEditor
{
public:
    void Read(vx::JsonObject& io_Object) { (void)io_Object; }
};

class GameSettings : public SingletonAsset<GameSettings>
{
public:
    static constexpr const char* k_ResourceName = "config/GameSettings";

    GeneralEditor General;
    ScreenshotsEditor Screenshots;
    AdsMediationEditor AdsMediation;
    RemoteSettingsEditor RemoteSettings;
    AnalyticsEditor Analytics;
    RateUsEditor RateUs;
    std::vector<ShortcutGroup> Shortcuts;
    SyncEditor Sync;
    VersionsDiffEditor VersionsDiff;

    // Code defaults overlaid with the asset; throws vx::AssetError on the first mistake.
    static std::unique_ptr<GameSettings> Load(vx::AssetStore& i_Store);
    static std::unique_ptr<GameSettings> Parse(const vx::JsonValue& i_Root);
};

} // namespace TavroGamesSDKSlim
