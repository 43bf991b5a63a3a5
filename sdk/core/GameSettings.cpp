/*
 * Builds the SDK settings by laying a JSON document over the defaults written in the classes. Load
 * takes the document from the asset store and Parse walks its root, handing each section to the
 * Read method of the matching class. Enums and shortcuts are converted by the FromJson overloads,
 * and numbers and addresses with limits are checked as they are read. The rate-us switch stands
 * apart: it is read from and written to the remote settings, not the document.
 */
#include "sdk/core/GameSettings.h"

#include "platform/assets/AssetStore.h"
#include "platform/device/SystemOpener.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigJson.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/RemoteSettingsManager.h"

namespace TavroGamesSDKSlim
{

// Nothing here calls these overloads by name; the type of the field passed to Get or Need selects
// them. A new enum or struct field needs its own overload.
static void FromJson(const vx::JsonValue& i_Value, eMediationNetworks& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ePPNetworks& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ePopupMode& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ShortcutData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ShortcutGroup& o_Value);

namespace
{

// Works for any class with a Read(vx::JsonObject&) method. Finish is called here on the section's
// behalf, so Read methods must not call it themselves.
template <class Section>
void ReadSection(vx::JsonObject& io_Root, const char* i_Key, Section& io_Section)
{
    const vx::JsonValue value = io_Root.Optional(i_Key);
    // A missing section is no error: its fields keep their code defaults.
    if (!value)
        return;
    vx::JsonObject object(value);
    io_Section.Read(object);
    object.Finish();
}

} // namespace

static void FromJson(const vx::JsonValue& i_Value, eMediationNetworks& o_Value)
{
    // The position in this list becomes the enum value, so the order must match the enumerators:
    // "MAX" is at index 2, and eMediationNetworks::MAX is 2.
    static constexpr std::array<const char*, 4> k_Names = {"None", "ironSource", "MAX", "VORSENA"};
    o_Value = static_cast<eMediationNetworks>(i_Value.AsEnumIndex(k_Names));
}

static void FromJson(const vx::JsonValue& i_Value, ePPNetworks& o_Value)
{
    // Bound to the order of ePPNetworks in the same way: "TAVROIC" at index 2 gives the value 2.
    static constexpr std::array<const char*, 3> k_Names = {"None", "DRANIC", "TAVROIC"};
    o_Value = static_cast<ePPNetworks>(i_Value.AsEnumIndex(k_Names));
}

static void FromJson(const vx::JsonValue& i_Value, ePopupMode& o_Value)
{
    // Stored by name; the numbers start at 1.
    static constexpr std::array<const char*, 2> k_Names = {"LevelLoad", "LevelComplete"};
    // "LevelLoad" at index 0 becomes 1 and "LevelComplete" at index 1 becomes 2. Without the
    // addition, "LevelComplete" would be read as LevelLoad, and "LevelLoad" as 0, which no
    // enumerator has.
    o_Value = static_cast<ePopupMode>(i_Value.AsEnumIndex(k_Names) + 1);
}

static void FromJson(const vx::JsonValue& i_Value, ShortcutData& o_Value)
{
    vx::JsonObject o(i_Value);
    // Both fields start out empty and have no meaningful default, hence Need where the sections
    // use Get.
    o.Need("Name", o_Value.Name);
    o.Need("Key", o_Value.Key);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, ShortcutGroup& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("Name", o_Value.Name);
    // Each element of the array is converted by the ShortcutData overload.
    o.Need("Shortcuts", o_Value.Shortcuts);
    o.Finish();
}

std::string GeneralEditor::StorePageAddress() const
{
    return GooglePlayId.empty() ? std::string() : "market://details?id=" + GooglePlayId;
}

void GeneralEditor::OpenAppStoreURL() const
{
    // Without an id there is no page to open, and no event is logged either.
    if (GooglePlayId.empty())
        return;
    vx::SystemOpener::Current().Open(StorePageAddress());
    // Logged after the request to open, whatever came of it, so the event counts requests and not
    // pages shown.
    AnalyticsManager::Instance()->LogEvent("OpenStoreURL", GooglePlayId, "None", 0);
}

// The key strings are the file format: changing one here means changing the asset too, even if the
// field keeps its name.
void GeneralEditor::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("SetSpecificCulture", SetSpecificCulture);
    io_Object.Get("CultureName", CultureName);
    io_Object.Get("AppsFlyerId", AppsFlyerId);
    io_Object.Get("AdjustId", AdjustId);
    io_Object.Get("AppMetricaId", AppMetricaId);
    io_Object.Get("GooglePlayId", GooglePlayId);
    io_Object.Get("AppStoreId", AppStoreId);
}

// The identifiers are taken as plain text with no check of their form; a placeholder such as
// "[Please Set]" stays until the asset supplies that key.
void AdsMediationEditor::Read(vx::JsonObject& io_Object)
{
    vx::JsonObject& o = io_Object;
    o.Get("MediationNetworks", MediationNetworks);
    o.Get("PPNetworks", PPNetworks);
    o.Get("IronSourceAppleID", IronSourceAppleID);
    o.Get("IronSourceAndroidID", IronSourceAndroidID);
    o.Get("MAXSDKKey", MAXSDKKey);
    o.Get("AdMobAppIdAndroid", AdMobAppIdAndroid);
    o.Get("AdMobAppIdIos", AdMobAppIdIos);
    o.Get("MAXBannerAdUnitIdIOS", MAXBannerAdUnitIdIOS);
    o.Get("MAXInterstitialAdUnitIdIOS", MAXInterstitialAdUnitIdIOS);
    o.Get("MAXRewardVideoAdUnitIdIOS", MAXRewardVideoAdUnitIdIOS);
    o.Get("MAXBannerAdUnitIdAndroid", MAXBannerAdUnitIdAndroid);
    o.Get("MAXInterstitialAdUnitIdAndroid", MAXInterstitialAdUnitIdAndroid);
    o.Get("MAXRewardVideoAdUnitIdAndroid", MAXRewardVideoAdUnitIdAndroid);
}

void AnalyticsEditor::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("GameAnalyticsCustomDimensions01", GameAnalyticsCustomDimensions01);
    io_Object.Get("GameAnalyticsCustomDimensions02", GameAnalyticsCustomDimensions02);
    io_Object.Get("GameAnalyticsCustomDimensions03", GameAnalyticsCustomDimensions03);
    if (const vx::JsonValue url = io_Object.Optional("CollectorUrl"))
    {
        CollectorUrl = url.AsString();
        const bool web = CollectorUrl.rfind("http://", 0) == 0 || CollectorUrl.rfind("https://", 0) == 0;
        // The empty string is let through because it is the way to switch uploading off.
        if (!CollectorUrl.empty() && !web)
            url.Fail("an http:// or https:// address, or \"\" for none", url.Describe());
    }
    // Both bounds are inclusive, and the error text is built from them, so the message follows
    // when a limit changes. A missing key leaves the default.
    auto readInt = [&](const char* i_Key, int& o_Value, int i_Min, int i_Max)
    {
        if (const vx::JsonValue v = io_Object.Optional(i_Key))
        {
            o_Value = v.AsInt();
            if (o_Value < i_Min || o_Value > i_Max)
                v.Fail("a whole number from " + std::to_string(i_Min) + " to " + std::to_string(i_Max),
                       v.Describe());
        }
    };
    auto readSeconds =
        [&](const char* i_Key, float& o_Value, float i_Min, float i_Max, const char* i_Expected)
    {
        if (const vx::JsonValue v = io_Object.Optional(i_Key))
        {
            o_Value = v.AsFloat();
            // The range test is negated so that NaN, for which every comparison is false, is
            // refused too. The second test makes a lower bound of 0 exclusive: for
            // UploadTimeoutSeconds, 0 is refused and 0.5 accepted.
            if (!(o_Value >= i_Min && o_Value <= i_Max) || o_Value <= 0.0f)
                v.Fail(i_Expected, v.Describe());
        }
    };
    readInt("UploadBatchLines", UploadBatchLines, 1, 10000);
    readInt("UploadBatchBytes", UploadBatchBytes, 1024, 16777216);
    // Must follow the UploadBatchBytes line, whose result is the lower bound here: with a batch of
    // 131072 bytes, an outbox of 100000 is refused.
    readInt("UploadMaxOutboxBytes", UploadMaxOutboxBytes, UploadBatchBytes, 1073741824);
    readSeconds("UploadIntervalSeconds", UploadIntervalSeconds, 1.0f, 3600.0f, "a number from 1 to 3600");
    readSeconds("UploadRetryMaxSeconds", UploadRetryMaxSeconds, 1.0f, 86400.0f, "a number from 1 to 86400");
    readSeconds("UploadTimeoutSeconds", UploadTimeoutSeconds, 0.0f, 60.0f, "a number above 0 up to 60");
}

void RemoteSettingsEditor::Read(vx::JsonObject& io_Object)
{
    if (const vx::JsonValue url = io_Object.Optional("RemoteConfigUrl"))
    {
        RemoteConfigUrl = url.AsString();
        const bool web =
            RemoteConfigUrl.rfind("http://", 0) == 0 || RemoteConfigUrl.rfind("https://", 0) == 0;
        if (!RemoteConfigUrl.empty() && !web)
            url.Fail("an http:// or https:// address, or \"\" for none", url.Describe());
    }
    if (const vx::JsonValue timeout = io_Object.Optional("FetchTimeoutSeconds"))
    {
        FetchTimeoutSeconds = timeout.AsFloat();
        // Negated for the same reason as in the analytics section: NaN fails it. Zero is refused
        // and exactly 60 is accepted.
        if (!(FetchTimeoutSeconds > 0.0f && FetchTimeoutSeconds <= 60.0f))
            timeout.Fail("a number above 0 up to 60", timeout.Describe());
    }
    if (const vx::JsonValue bytes = io_Object.Optional("MaxConfigBytes"))
    {
        MaxConfigBytes = bytes.AsInt();
        // Both ends are allowed; the upper one is 16 MiB.
        if (MaxConfigBytes < 1 || MaxConfigBytes > 16777216)
            bytes.Fail("a whole number from 1 to 16777216", bytes.Describe());
    }
}

bool RateUsEditor::IsRateUsEnabled() const
{
    return RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.Value();
}

void RateUsEditor::SetIsRateUsEnabled(bool i_Value)
{
    // Writes the default of the remote value, not a field of this class.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.SetToDefaultValue(i_Value, false);
}

// IsRateUsEnabled has no key here because it lives in the remote settings; only the levels and the
// popup mode come from the asset.
void RateUsEditor::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("RateUsLevels", RateUsLevels);
    io_Object.Get("RateUsPopupMode", RateUsPopupMode);
}

std::unique_ptr<GameSettings> GameSettings::Load(vx::AssetStore& i_Store)
{
    // Parse knows nothing of the store, so settings can also be built from a JSON root obtained
    // another way.
    return Parse(i_Store.Json(k_ResourceName).Root());
}

std::unique_ptr<GameSettings> GameSettings::Parse(const vx::JsonValue& i_Root)
{
    // The new object already holds every code default through its member initializers; the reads
    // below only replace values.
    auto settings = std::make_unique<GameSettings>();
    vx::JsonObject root(i_Root);
    ReadSection(root, "General", settings->General);
    ReadSection(root, "Screenshots", settings->Screenshots);
    ReadSection(root, "AdsMediation", settings->AdsMediation);
    ReadSection(root, "RemoteSettings", settings->RemoteSettings);
    ReadSection(root, "Analytics", settings->Analytics);
    ReadSection(root, "RateUs", settings->RateUs);
    // Shortcuts is a list of groups and not an object with a Read method, so it is fetched with
    // Get instead of ReadSection.
    root.Get("Shortcuts", settings->Shortcuts);
    ReadSection(root, "Sync", settings->Sync);
    ReadSection(root, "VersionsDiff", settings->VersionsDiff);
    // Comes after the last lookup on the root; a new section has to be read above this line.
    root.Finish();
    return settings;
}

} // namespace TavroGamesSDKSlim
