/*
 * Keeps the remote values in the preference store and announces, once, whether fresh ones came. On
 * wake the manager lists the keys and their current values, wiping stored values first if the
 * flush marker has changed. When the analytics manager signals its start, the manager asks the
 * client to fetch and starts a countdown. Update drives both, and both end in the same completion
 * method, where a flag lets just the first one through. The key list must be filled before a
 * fetch, since the client is told its keys from it.
 */
#include "sdk/services/RemoteSettingsManager.h"

#include "platform/core/Time.h"
#include "platform/prefs/PrefsService.h"
#include "platform/vendor/remoteconfig/RemoteConfigClient.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/services/AnalyticsManagerBase.h"

#include <algorithm>
#include <cstdio>

namespace TavroGamesSDKSlim
{

namespace
{

// Asked for on each call, so no value object or manager holds a reference to the store.
vx::PrefsStore& Store()
{
    return vx::PrefsService::Current();
}

// The game never runs inside an authoring editor.
constexpr bool k_RunsInEditor = false;

} // namespace

// ---- typed values -------------------------------------------------------------------------

bool FirebaseBoolValue::Value() const
{
    // The default goes through the same 1 or 0 coding, so a missing key with default true gives 1
    // == 1, which is true.
    return Store().GetInt(Key, m_DefaultValue ? 1 : 0) == 1;
}
void FirebaseBoolValue::SetValue(const bool& i_Value)
{
    Store().SetInt(Key, i_Value ? 1 : 0);
}

int FirebaseIntValue::Value() const
{
    return Store().GetInt(Key, m_DefaultValue);
}
void FirebaseIntValue::SetValue(const int& i_Value)
{
    Store().SetInt(Key, i_Value);
}

float FirebaseFloatValue::Value() const
{
    return Store().GetFloat(Key, m_DefaultValue);
}
void FirebaseFloatValue::SetValue(const float& i_Value)
{
    Store().SetFloat(Key, i_Value);
}

std::string FirebaseStringValue::Value() const
{
    return Store().GetString(Key, m_DefaultValue);
}
void FirebaseStringValue::SetValue(const std::string& i_Value)
{
    Store().SetString(Key, i_Value);
}

// ---- the values object --------------------------------------------------------------------

bool ConfigDefaultsMap::Add(const std::string& i_Key, RemoteDefaultValue i_Value)
{
    if (Contains(i_Key))
        return false;
    m_Entries.emplace_back(i_Key, std::move(i_Value));
    return true;
}

bool ConfigDefaultsMap::Contains(const std::string& i_Key) const
{
    return Find(i_Key) != nullptr;
}

// A linear search. The pointer leads into the vector, so a later Add or Clear can leave it
// dangling.
const RemoteDefaultValue* ConfigDefaultsMap::Find(const std::string& i_Key) const
{
    for (const auto& [key, value] : m_Entries)
        if (key == i_Key)
            return &value;
    return nullptr;
}

// Expects an empty ConfigDefaults: SetDefaults adds to what is there, and a key already held is
// reported as a duplicate.
void FirebaseRemoteConfigBase::Init()
{
    SetDefaults();
    vx::PrefsStore& store = Store();
    // A store without a marker reads as "-1", which differs from the "1" set in the class, so a
    // first run takes the flush path too.
    if (store.GetString(StorageKeys::k_FlushDeviceConfig, "-1") == FlushDeviceConfig)
        return;
    store.SetString(StorageKeys::k_FlushDeviceConfig, FlushDeviceConfig);
    for (const auto& entry : ConfigDefaults.Entries())
        store.DeleteKey(entry.first);
    // The first SetDefaults took its values from the store before the wipe. Without this Clear,
    // Add would refuse each key and the old values would stay in the map.
    ConfigDefaults.Clear();
    SetDefaults();
}

void FirebaseRemoteConfigBase::SetDefaults()
{
    // Keys must be unique: a second value under a key already held is left out and named, so
    // the flush and the client never see it twice.
    auto add = [&](const std::string& i_Key, RemoteDefaultValue i_Value)
    {
        if (!ConfigDefaults.Add(i_Key, std::move(i_Value)))
            std::fprintf(
                stderr,
                "remote configuration: key \"%s\" is used by two remote values; the second is left out\n",
                i_Key.c_str());
    };
    // Value() and not DefaultValue(): a value still stored from an earlier run is what goes into
    // the map. Its return type also picks the variant's alternative, on which Fetch relies.
    add(ConfigVersion.Key, ConfigVersion.Value());
    add(MaxContinueAmount.Key, MaxContinueAmount.Value());
    add(ABTestVersion.Key, ABTestVersion.Value());
    add(IsAdsEnabled.Key, IsAdsEnabled.Value());
    add(IsBannerEnabled.Key, IsBannerEnabled.Value());
    add(IsInterstitialEnabled.Key, IsInterstitialEnabled.Value());
    add(InterstitalSessionStartEnabled.Key, InterstitalSessionStartEnabled.Value());
    add(InterstitialLevelCompleteCounter.Key, InterstitialLevelCompleteCounter.Value());
    add(InterstitialLevelFailedCounter.Key, InterstitialLevelFailedCounter.Value());
    add(InterstitialMinLevel.Key, InterstitialMinLevel.Value());
    add(IsRewardVideosEnabled.Key, IsRewardVideosEnabled.Value());
    add(RewardVideoCoolDown.Key, RewardVideoCoolDown.Value());
    add(InterstitialCoolDown.Key, InterstitialCoolDown.Value());
    add(IsTestSuiteEnabled.Key, IsTestSuiteEnabled.Value());
    add(IsRateUsEnabled.Key, IsRateUsEnabled.Value());
}

void FirebaseRemoteConfigBase::Fetch(FirebaseRemoteConfigUpdatedEvent i_CompletionHandler)
{
    // The client learns from the in-app defaults which keys exist and how each is stored.
    std::vector<vx::RemoteValueSpec> known;
    known.reserve(ConfigDefaults.Count());
    for (const auto& [key, value] : ConfigDefaults.Entries())
    {
        static constexpr vx::eRemoteValueKind k_Kinds[] = {
            vx::eRemoteValueKind::Bool, vx::eRemoteValueKind::Int, vx::eRemoteValueKind::Float,
            vx::eRemoteValueKind::String};
        // The kinds stand in the order of RemoteDefaultValue's alternatives, and the two must
        // change together. MaxContinueAmount holds an int, so index() is 1 and the kind is Int.
        // The value itself is not passed on.
        known.push_back({key, k_Kinds[value.index()]});
    }
    vx::RemoteConfigClient& client = vx::RemoteConfigClient::Of(vx::World::Current());
    client.SetDefaults(std::move(known));
    client.Fetch(std::move(i_CompletionHandler));
}

// ---- the manager --------------------------------------------------------------------------

void RemoteSettingsManager::OnAwakeEvent()
{
    Singleton<RemoteSettingsManager>::OnAwakeEvent();
    FirebaseRemoteConfig.Init();
}

void RemoteSettingsManager::OnEnable()
{
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Add<&RemoteSettingsManager::OnFirebaseInitialized>(this);
}

void RemoteSettingsManager::OnDisable()
{
    Singleton<RemoteSettingsManager>::OnDisable();
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Remove<&RemoteSettingsManager::OnFirebaseInitialized>(
        this);
}

void RemoteSettingsManager::Update()
{
    // Polled before the countdown, so a fetch handed over in the very frame the time runs out
    // still wins: its completion sets the countdown to -1 and the test below returns.
    if (vx::RemoteConfigClient* client = vx::World::Current().FindService<vx::RemoteConfigClient>())
        client->Poll();
    if (m_CompletionDelayedIn < 0.0f)
        return;
    m_CompletionDelayedIn -= vx::Time::DeltaTime();
    if (m_CompletionDelayedIn <= 0.0f)
    {
        // Cleared here as well as in the completion, which returns early once the announcement was
        // made. A countdown left at exactly 0 would pass the negative test again in the next
        // frame.
        m_CompletionDelayedIn = -1.0f;
        onFirebaseRemotConfigUpdatedCompletionDelayed();
    }
}

void RemoteSettingsManager::OnFirebaseInitialized()
{
    FirebaseRemoteConfig.OnFirebaseInitialized();
    // With k_RunsInEditor false the condition holds whatever IgnoreRemoteConfigInEditor says.
    if (!(k_RunsInEditor && IgnoreRemoteConfigInEditor))
    {
        // The completion may come after this manager is gone (a fetch outlives a scene).
        vx::Handle<RemoteSettingsManager> self(this);
        FirebaseRemoteConfig.Fetch(
            [self](bool i_IsUpdated)
            {
                if (RemoteSettingsManager* live = self.Get())
                    live->OnFirebaseRemotConfigUpdatedCompletion(i_IsUpdated);
            });
    }
    // Zero still waits for the next frame's update, like every scheduled step.
    m_CompletionDelayedIn = std::max(FirebaseRemoteConfigTimeout, 0.0f);
}

// Whoever comes first, fetch or time-out, is announced. A fetch ending after the time-out raises
// no second event, though what it stored is what Value() then reads.
void RemoteSettingsManager::OnFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated)
{
    if (m_IsFirebaseRemoteCalled)
        return;
    // Set before the event is raised, so a listener already sees IsFirebaseRemoteCalled() as true.
    m_IsFirebaseRemoteCalled = true;
    m_CompletionDelayedIn = -1.0f;
    RaiseOnFirebaseRemotConfigUpdated(i_IsUpdated);
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletionDelayed()
{
    OnFirebaseRemotConfigUpdatedCompletion(false);
}

void RemoteSettingsManager::ClearPrefs()
{
    // The flush marker goes too, so the next Init finds none and takes the flush path.
    Store().DeleteAll();
}

} // namespace TavroGamesSDKSlim
