/*
 * Turns launches, level progress, ad outcomes, rate-us answers and pauses into analytics events.
 * OnAwakeEvent starts the clients, Start subscribes to the ad events, Update starts AppsFlyer and
 * counts down to the launch event, and OnDestroy undoes the subscriptions. LogEvent is the common
 * road to GameAnalytics; AppsFlyer and AppMetrica have sinks of their own, which the reporting
 * methods call beside it. A sink whose initialised flag is still unset drops the event instead of
 * queueing it, so the start-up order decides what arrives. Report and LogEvent also keep bounded
 * in-memory records of what passed through.
 */
#include "sdk/services/AnalyticsManagerBase.h"

#include <limits>

#include "sdk/core/InteractionManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/services/RateUsPopUp.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/vendor/analytics/AnalyticsClients.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/FPSManager.h"
#include "sdk/services/RemoteSettingsManager.h"

#include <cstdio>

namespace TavroGamesSDKSlim
{

namespace
{
// The launch event goes out this long after its release, so it carries a settled start.
constexpr float k_LaunchEventDelay = 2.0f;
// Whichever network served the ad, attribution hears this one.
constexpr const char* k_AdNetworkName = "ironSource";
// The product name the launch details carry.
constexpr const char* k_ProductName = "Voxloop";

// A name=value JSON object as the attribution client delivers it, flat; nothing reads the
// result, the parse only proves the answer well formed enough to use later.
std::map<std::string, std::string> ParseFlatObject(const std::string& i_Text)
{
    // Pairs read before the first mismatch are kept, so broken or cut-off text yields a partial or
    // empty map and no error. Values must be quoted strings: {"a":"1","b":2} returns just a=1,
    // because reading stops at the bare 2.
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    // Expects i on an opening quote and leaves it just past the closing one. False means there was
    // no opening quote or the text ran out before the closing one; o_Value may then hold a
    // fragment, which the callers discard by returning.
    auto readString = [&](std::string& o_Value)
    {
        if (i >= i_Text.size() || i_Text[i] != '"')
            return false;
        ++i;
        for (; i < i_Text.size() && i_Text[i] != '"'; ++i)
        {
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the string. The bounds test keeps a backslash at the very end of the text from
            // pushing i past it.
            if (i_Text[i] == '\\' && i + 1 < i_Text.size())
                ++i;
            o_Value += i_Text[i];
        }
        if (i >= i_Text.size())
            return false;
        ++i;
        return true;
    };
    // Tests the bound before each read, so i may end up equal to the size. That is why the code
    // after each call checks i again before indexing.
    auto skipSpace = [&]
    {
        while (i < i_Text.size() &&
               (i_Text[i] == ' ' || i_Text[i] == '\n' || i_Text[i] == '\t' || i_Text[i] == '\r'))
            ++i;
    };
    skipSpace();
    if (i >= i_Text.size() || i_Text[i] != '{')
        return out;
    ++i;
    for (;;)
    {
        skipSpace();
        std::string key, value;
        if (!readString(key))
            return out;
        skipSpace();
        if (i >= i_Text.size() || i_Text[i] != ':')
            return out;
        ++i;
        skipSpace();
        if (!readString(value))
            return out;
        // A repeated key keeps its last value.
        out[key] = value;
        skipSpace();
        // The closing brace ends the loop here just as stray characters do, and whatever follows
        // it is not looked at. After a trailing comma the next key fails to read, and the pairs so
        // far are returned.
        if (i >= i_Text.size() || i_Text[i] != ',')
            return out;
        ++i;
    }
}

// AppsFlyer maps hold strings, hence the text form; the kv lists take the code as it comes.
std::string AdErrCode(const IAdNetworkError& i_Error)
{
    return std::to_string(i_Error.getErrorCode());
}
} // namespace

// ---- kv ----------------------------------------------------------------------------------------

void kv::ClearValues()
{
    // The setters run this before storing, so after any of them exactly one flag is set and the
    // other two values are blank. The key is left alone, which lets a kv be given a new value
    // under the same name.
    IsString = IsLong = IsDouble = false;
    valueString.clear();
    valueLong = 0;
    valueDouble = 0.0;
}

// The text arrives by value, so the clear cannot wipe it, even when the caller passes this
// object's own valueString.
void kv::SetValueString(std::string i_Value)
{
    ClearValues();
    valueString = std::move(i_Value);
    IsString = true;
}

void kv::SetValueLong(std::int64_t i_Value)
{
    ClearValues();
    valueLong = i_Value;
    IsLong = true;
}

void kv::SetValueDouble(double i_Value)
{
    ClearValues();
    valueDouble = i_Value;
    IsDouble = true;
}

// The flags choose the parameter's type. String is the fallback, so a kv that was cleared and not
// set again goes out as an empty string under its key.
vx::AnalyticsParam kv::ToParam() const
{
    if (IsLong)
        return vx::AnalyticsParam::Long(key, valueLong);
    if (IsDouble)
        return vx::AnalyticsParam::Double(key, valueDouble);
    return vx::AnalyticsParam::String(key, valueString);
}

// ---- derived values ------------------------------------------------------------------------------

AnalyticsManagerBase::~AnalyticsManagerBase() = default;

namespace
{
// A stored level at the int limit stays there rather than wrapping when reported one higher.
int ReportedLevel(int i_Stored, bool i_ZeroBased)
{
    // With zero-based numbering a stored 4 is reported as 5; otherwise the stored number passes
    // through.
    return i_ZeroBased && i_Stored < std::numeric_limits<int>::max() ? i_Stored + 1 : i_Stored;
}
} // namespace

// The shift exists in reports alone; storage keeps its own numbering. Code that compares a
// reported level with a stored one must allow for the difference of one.
int AnalyticsManagerBase::CurrentLevel() const
{
    return ReportedLevel(StorageManager::Instance()->CurrentLevel(), IsCurrentLevelZeroBased);
}

int AnalyticsManagerBase::HighScoreLevel() const
{
    return ReportedLevel(StorageManager::Instance()->HighScoreLevel(), IsCurrentLevelZeroBased);
}

// Pads to two digits so labels sort in order: 3 gives "03", 12 gives "12", and 123 stays "123".
// The longest int, -2147483648, needs 12 characters with its terminator, so the 16 are enough.
std::string AnalyticsManagerBase::LevelLabel(int i_Level)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i_Level);
    return text;
}

std::string AnalyticsManagerBase::LevelLabel() const
{
    return LevelLabel(CurrentLevel());
}

// For these three services a non-empty id in the general settings is the switch; there is no
// separate flag.
bool AnalyticsManagerBase::IsAppsFlyerEnabled() const
{
    return !GameSettings::Instance()->General.AppsFlyerId.empty();
}
bool AnalyticsManagerBase::IsAdjustEnabled() const
{
    return !GameSettings::Instance()->General.AdjustId.empty();
}
bool AnalyticsManagerBase::IsAppMetricaEnabled() const
{
    return !GameSettings::Instance()->General.AppMetricaId.empty();
}

// Resolved through the current world on each call instead of from a stored reference, so a caller
// gets the clients of the world that is running now.
vx::AnalyticsClients& AnalyticsManagerBase::Clients() const
{
    return vx::AnalyticsService::Of(vx::World::Current()).clients;
}

// Sends nothing: it appends to the in-memory record. At k_KeptRecords entries the oldest is
// dropped first, so the record holds the latest ones in order.
void AnalyticsManagerBase::Report(const std::string& i_Event)
{
    if (m_Reported.size() >= k_KeptRecords)
        m_Reported.erase(m_Reported.begin());
    m_Reported.push_back(i_Event);
}

// ---- start-up ------------------------------------------------------------------------------------

void AnalyticsManagerBase::OnAwakeEvent()
{
    Singleton<AnalyticsManager>::OnAwakeEvent();
    // Must come before InitAnalyticServices, which hands out weak references to this pointer. If
    // it were still empty there, the Facebook callback would find nothing to lock and return
    // without setting its flag.
    m_Alive = std::make_shared<AnalyticsManagerBase*>(this);
    InitAnalyticServices();
}

// Each service has its own enabled test and its own initialised test, so a repeated call skips
// those already up. AppsFlyer is not started here; Start schedules it for the next Update.
void AnalyticsManagerBase::InitAnalyticServices()
{
    vx::AnalyticsClients& clients = Clients();
    if (IsFacebookAnalyticsEnabled() && !clients.facebook.IsInitialized())
    {
        // The callback may run after the manager is gone. It therefore holds a weak reference and
        // not this: OnDestroy resets m_Alive, the lock fails and the callback does nothing.
        std::weak_ptr<AnalyticsManagerBase*> alive = m_Alive;
        clients.facebook.Init(
            [alive]
            {
                const auto self = alive.lock();
                if (!self)
                    return;
                AnalyticsManagerBase* manager = *self;
                manager->m_IsFacebookAnalyticsInitialized = true;
                manager->Clients().facebook.ActivateApp();
                manager->OnFacebookAnalyticsInitialized();
            });
    }
    if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized)
    {
        // Set before the hook below runs, so events logged from OnGameAnalyticsInitialized pass
        // the test in LogEvent.
        m_IsGameAnalyticsInitialized = true;
        const AnalyticsEditor& settings = GameSettings::Instance()->Analytics;
        // GameAnalytics wants its permitted dimension values before Initialize, so these three
        // calls cannot move below it.
        clients.gameAnalytics.SetAvailableCustomDimensions(1, settings.GameAnalyticsCustomDimensions01);
        clients.gameAnalytics.SetAvailableCustomDimensions(2, settings.GameAnalyticsCustomDimensions02);
        clients.gameAnalytics.SetAvailableCustomDimensions(3, settings.GameAnalyticsCustomDimensions03);
        clients.gameAnalytics.Initialize();
        // The starting error allowance; LogGAException raises it by five for each error it sends.
        clients.gameAnalytics.SetMaxErrorCount(100);
        OnGameAnalyticsInitialized();
    }
    if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized)
    {
        // Both listeners are added before InitFirebase, so a start that completes inside that call
        // is still heard. The first one is what releases the launch event when Firebase is in use.
        OnFirebaseInitializedEvent.Add<&AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch>(this);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated
            .Add<&AnalyticsManagerBase::OnFirebaseRemotConfigUpdated>(this);
        InitFirebase();
    }
}

void AnalyticsManagerBase::Start()
{
    Singleton<AnalyticsManager>::Start();
    AddAdListeners();
    // Only a flag: the client itself is started by the next Update.
    m_IsAppsFlyerScheduled = true;
    // With Firebase enabled the launch event waits for its initialised event. Without it no
    // listener was added in InitAnalyticServices, so the countdown has to begin here or the event
    // would not go out.
    if (!IsFirebaseAnalyticsEnabled())
        ScheduleLaunchEvent();
}

void AnalyticsManagerBase::AddAdListeners()
{
    // The setting is read once and its outcome kept in m_AreBannerListenersAdded, so
    // RemoveAdListeners undoes what was really added even if the setting changes in between.
    if (SendAdsBannersEvents)
    {
        AdsManagerBase::BannerEventsGlobal.ShownEvent.Add<&AnalyticsManagerBase::LogBannerShownSuccess>(this);
        AdsManagerBase::BannerEventsGlobal.FailedEvent.Add<&AnalyticsManagerBase::LogBannerShownFailed>(this);
        m_AreBannerListenersAdded = true;
    }
    AdsManagerBase::InterstitialEventsGlobal.ShownEvent
        .Add<&AnalyticsManagerBase::LogInterstitialShownSuccess>(this);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent
        .Add<&AnalyticsManagerBase::LogInterstitialShownFailed>(this);
    AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent
        .Add<&AnalyticsManagerBase::LogRewardVideoShownSuccess>(this);
    AdsManagerBase::RewardVideoEventsGlobal.FailEvent.Add<&AnalyticsManagerBase::LogRewardVideoShownFailed>(
        this);
    m_AreAdListenersAdded = true;
}

// The two flags are independent because the banner listeners are optional. Each is cleared as its
// listeners go, so a second call does nothing. A listener added above needs its matching Remove
// here, or the event would keep calling a destroyed manager.
void AnalyticsManagerBase::RemoveAdListeners()
{
    if (m_AreBannerListenersAdded)
    {
        AdsManagerBase::BannerEventsGlobal.ShownEvent.Remove<&AnalyticsManagerBase::LogBannerShownSuccess>(
            this);
        AdsManagerBase::BannerEventsGlobal.FailedEvent.Remove<&AnalyticsManagerBase::LogBannerShownFailed>(
            this);
        m_AreBannerListenersAdded = false;
    }
    if (!m_AreAdListenersAdded)
        return;
    m_AreAdListenersAdded = false;
    AdsManagerBase::InterstitialEventsGlobal.ShownEvent
        .Remove<&AnalyticsManagerBase::LogInterstitialShownSuccess>(this);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent
        .Remove<&AnalyticsManagerBase::LogInterstitialShownFailed>(this);
    AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent
        .Remove<&AnalyticsManagerBase::LogRewardVideoShownSuccess>(this);
    AdsManagerBase::RewardVideoEventsGlobal.FailEvent
        .Remove<&AnalyticsManagerBase::LogRewardVideoShownFailed>(this);
}

void AnalyticsManagerBase::OnDestroy()
{
    Singleton<AnalyticsManager>::OnDestroy();
    // From here on a late Facebook callback finds its weak reference expired and returns.
    m_Alive.reset();
    RemoveAdListeners();
    OnFirebaseInitializedEvent.Remove<&AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch>(this);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated
        .Remove<&AnalyticsManagerBase::OnFirebaseRemotConfigUpdated>(this);
    // The attribution client's answer must not reach a listener that is gone.
    if (vx::AnalyticsService* service = vx::World::Current().FindService<vx::AnalyticsService>())
        service->clients.appsFlyer.JoinListenerThread();
}

void AnalyticsManagerBase::Update()
{
    Clients().facebook.DeliverCallbacks();
    // Cleared before the start, so AppsFlyer is started once for each time Start schedules it.
    if (m_IsAppsFlyerScheduled)
    {
        m_IsAppsFlyerScheduled = false;
        InitAppsFlyer();
    }
    // A negative value means no countdown is running; the end of the countdown puts it back to -1.
    if (m_LaunchEventIn < 0.0f)
        return;
    // With frames of 0.5 s the delay runs 2.0, 1.5, 1.0, 0.5, 0.0 and the event is sent on the
    // fourth frame, since reaching exactly zero counts as done.
    m_LaunchEventIn -= vx::Time::DeltaTime();
    if (m_LaunchEventIn <= 0.0f)
    {
        m_LaunchEventIn = -1.0f;
        LogAppLaunchEvent();
    }
}

// The application id is the store's own, so it differs between Apple platforms and the others.
void AnalyticsManagerBase::InitAppsFlyer()
{
    const GeneralEditor& general = GameSettings::Instance()->General;
#if defined(__APPLE__)
    const std::string& appId = general.AppStoreId;
#else
    const std::string& appId = general.GooglePlayId;
#endif
    vx::AppsFlyerClient& appsFlyer = Clients().appsFlyer;
    appsFlyer.SetIsDebug(false);
    // The manager registers itself as the listener for attribution answers before the client
    // starts. The client then holds a raw pointer to it, which is why OnDestroy joins the listener
    // thread.
    appsFlyer.InitSDK(general.AppsFlyerId, appId, this);
    appsFlyer.StartSDK();
    // Until this is set LogAppsFlyerEvent discards what it is given, so it comes after the client
    // has been started.
    m_IsAppsFlyerInitialized = true;
}

void AnalyticsManagerBase::OnFirebaseInitialized()
{
    // Set before the event is raised, so listeners that look at the flag already see Firebase as
    // ready.
    m_IsFirebaseInitialized = true;
    RaiseOnFirebaseInitializedEvent();
}

void AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch()
{
    ScheduleLaunchEvent();
}

void AnalyticsManagerBase::ScheduleLaunchEvent()
{
    // A second call before the event has gone out restarts the full two seconds; after it has gone
    // out, calls have no effect.
    if (!m_IsLaunchEventSent)
        m_LaunchEventIn = k_LaunchEventDelay;
}

// ---- attribution listener ------------------------------------------------------------------------

void AnalyticsManagerBase::onConversionDataSuccess(const std::string& i_Conversion)
{
    (void)ParseFlatObject(i_Conversion);
}
// The attribution callbacks leave no state behind: parsed pairs are discarded and errors ignored.
// Because the client has a listener thread, code added here that touches fields shared with Update
// would need its own synchronisation.
void AnalyticsManagerBase::onConversionDataFail(const std::string& i_Error)
{
    (void)i_Error;
}
void AnalyticsManagerBase::onAppOpenAttribution(const std::string& i_Attribution)
{
    (void)ParseFlatObject(i_Attribution);
}
void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string& i_Error)
{
    (void)i_Error;
}

// ---- sinks ---------------------------------------------------------------------------------------

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<kv>& i_FirebaseEventTypes)
{
    // Checked before recording, so m_Logged holds just the events that were passed on to
    // GameAnalytics.
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized)
        return;
    // Same bound as in Report: the oldest record makes room for the newest. The parameters are
    // kept here in full, although the design event that goes out does not carry them.
    if (m_Logged.size() >= k_KeptRecords)
        m_Logged.erase(m_Logged.begin());
    m_Logged.push_back({i_EventCategory, i_EventAction, i_EventLabel, i_Value, i_FirebaseEventTypes});
    // The launch event's action is a long details text, so a short form is sent in its place.
    // Launch 3 with 12 total attempts goes out as "LogAppLaunchEvent:GameLaunchCount:3" with value
    // 12, while the record above still has the details.
    if (i_EventCategory == "LogAppLaunchEvent")
    {
        StorageManager* storage = StorageManager::Instance();
        LogGameAnalyticsEvent("LogAppLaunchEvent", std::string("GameLaunchCount"),
                              std::to_string(storage->GameLaunchCount()),
                              static_cast<float>(storage->TotalAttempts()));
        return;
    }
    LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel, static_cast<float>(i_Value),
                          i_FirebaseEventTypes);
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_EventCategory,
                                                 const std::optional<std::string>& i_EventAction,
                                                 const std::optional<std::string>& i_EventLabel,
                                                 float i_Value, const std::vector<kv>& i_Params)
{
    (void)i_Params; // design events carry no parameters
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized)
        return;
    // GameAnalytics design events are named by colon-separated parts: "LevelStarted", "LevelId"
    // and "03" become "LevelStarted:LevelId:03". A label without an action is ignored. LogEvent
    // passes both, so its "None" labels do appear in the name.
    std::string name = i_EventCategory;
    if (i_EventAction)
    {
        name += ":" + *i_EventAction;
        if (i_EventLabel)
            name += ":" + *i_EventLabel;
    }
    Clients().gameAnalytics.NewDesignEvent(name, i_Value);
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                          const std::string& i_StackTrace)
{
    if (!IsGameAnalyticsEnabled())
        return;
    vx::GameAnalyticsClient& ga = Clients().gameAnalytics;
    // Raised before sending, so the limit grows faster than this method uses it up: from the
    // initial 100 the first call makes it 105 and sends one error.
    ga.SetMaxErrorCount(ga.MaxErrorCount() + 5);
    ga.NewErrorEvent(vx::GameAnalyticsClient::eErrorSeverity::Error, i_FuctionName + " Error: " + i_ExMessage,
                     i_StackTrace);
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName,
                                             const std::map<std::string, std::string>& i_EventValue)
{
    // Events from before the Update that starts AppsFlyer are lost, not held back.
    if (!m_IsAppsFlyerInitialized)
        return;
    Clients().appsFlyer.SendEvent(i_EventName, i_EventValue);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_EventName,
                                              const std::vector<kv>& i_KeyPairs)
{
    // The list is a member reused from call to call, so it must be emptied first or the previous
    // event's parameters would go out again.
    m_AppMetricaParams.clear();
    // Each AppMetrica event leads with the reported level, so callers need not add "level" to
    // their pairs.
    m_AppMetricaParams.push_back(vx::AnalyticsParam::Long("level", CurrentLevel()));
    for (const kv& pair : i_KeyPairs)
        m_AppMetricaParams.push_back(pair.ToParam());
    vx::AppMetricaClient& appMetrica = Clients().appMetrica;
    appMetrica.ReportEvent(i_EventName, m_AppMetricaParams);
    // Asks AppMetrica to send its stored events now instead of waiting for its own schedule.
    appMetrica.SendEventsBuffer();
}

// ---- launch, remote configuration, pause --------------------------------------------------------

void AnalyticsManagerBase::LogAppLaunchEvent()
{
    // At most one launch event goes out per manager. When SendGameLaunchEvent is off the sent mark
    // stays unset.
    if (m_IsLaunchEventSent || !SendGameLaunchEvent)
        return;
    m_IsLaunchEventSent = true;
    Report("LogAppLaunchEvent");
    StorageManager* storage = StorageManager::Instance();
    const std::vector<std::string>& fbIds = Clients().facebook.AppIds();
    // Up to two Facebook ids are used, with an empty string for each one lacking. Ids "A" and "B"
    // join to "A B"; a single id stands alone without a trailing space.
    const std::string fb0 = fbIds.size() > 0 ? fbIds[0] : std::string();
    const std::string fb1 = fbIds.size() > 1 ? fbIds[1] : std::string();
    const std::string fbJoined = fbIds.size() > 1 ? fb0 + " " + fb1 : fb0;
    const std::string launchCount = std::to_string(storage->GameLaunchCount());
    const std::string details =
        "GameLaunch: " + launchCount + " HighScoreLevel: " + std::to_string(HighScoreLevel()) +
        " TotalAttempts: " + std::to_string(storage->TotalAttempts()) +
        " TotalVideosWatched: " + std::to_string(storage->TotalVideosWatched()) + " FbIds: " + fb0 + " " +
        fb1 + " Name: " + k_ProductName +
        " Config: " + RemoteSettingsManager::Instance()->FirebaseRemoteConfig.ConfigVersion.Value();
    // The details travel as the action, but LogEvent swaps them for its short form when sending;
    // they survive in m_Logged.
    LogEvent("LogAppLaunchEvent", details, "None", 0,
             {kv("GameLaunchCount", storage->GameLaunchCount()),
              kv("HighScoreLevel", storage->HighScoreLevel()), kv("TotalAttempts", storage->TotalAttempts()),
              kv("TotalVideosWatched", storage->TotalVideosWatched()), kv("FacebookAppIds", fbJoined)});
    // Independent of GameAnalytics: this goes out even when LogEvent above returned early. Update
    // starts a scheduled AppsFlyer before it advances the countdown, so the client is normally up
    // by now.
    if (SendGameLaunchEventAppsFlyer)
        LogAppsFlyerEvent("app_launch", {{"GameLaunchCount", launchCount}});
}

// Acts the same for either value of the argument. With GameAnalytics off or not yet initialised
// the call leaves nothing, not even a record.
void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool i_IsUpdated)
{
    (void)i_IsUpdated;
    // The configuration version becomes the GameAnalytics dimension and a design event.
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized)
        return;
    const std::string name =
        "ConfigVersion_" + RemoteSettingsManager::Instance()->FirebaseRemoteConfig.ConfigVersion.Value();
    Report(name);
    vx::GameAnalyticsClient& ga = Clients().gameAnalytics;
    // GameAnalytics accepts only dimension values listed before its start, so the names built here
    // have to appear in GameAnalyticsCustomDimensions01. The dimension is set before the design
    // event so that the event already carries it.
    ga.SetCustomDimension01(name);
    ga.NewDesignEvent(name);
}

void AnalyticsManagerBase::OnApplicationPause(bool i_IsPaused)
{
    Report(i_IsPaused ? "OnApplicationPause:True" : "OnApplicationPause:False");
    LogEvent("OnApplicationPause", i_IsPaused ? "True" : "False", "None", 0);
    vx::FacebookClient& facebook = Clients().facebook;
    // Resuming counts as a new activation for Facebook. The first one comes from the Init
    // callback, so a resume before that has finished is skipped here.
    if (!i_IsPaused && facebook.IsInitialized())
        facebook.ActivateApp();
}

// ---- level progress ------------------------------------------------------------------------------

std::vector<kv> AnalyticsManagerBase::LevelParams() const
{
    // The part the level events share; callers append their own counters to the returned copy.
    // Both level numbers are the reported ones and so agree with the label.
    StorageManager* storage = StorageManager::Instance();
    return {kv("CurrentScore", storage->CurrentScore()), kv("HighScore", storage->HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel())};
}

// Sends no analytics event of its own: it records the moment and gives the rate-us popup its
// chance.
void AnalyticsManagerBase::LevelLoaded()
{
    Report("LevelLoaded");
    OfferRateUs(CurrentLevel(), ePopupMode::LevelLoad);
}

void AnalyticsManagerBase::LevelStarted()
{
    Report("LevelStarted");
    // Built once, so the design event and the progression event name the same level.
    const std::string label = LevelLabel();
    std::vector<kv> params = LevelParams();
    params.emplace_back("CurrentLevelAttempts", StorageManager::Instance()->CurrentLevelAttempts());
    LogEvent("LevelStarted", "LevelId", label, 0, params);
    Clients().gameAnalytics.NewProgressionEvent(vx::GameAnalyticsClient::eProgressionStatus::Start, label);
    // A starting level has no average of its own yet, so the latest FPS update is sent; the finish
    // events use the previous-level figures instead.
    LogAppMetricaEvent("level_start", {kv("fps", FPSManager::FPSAverageLastUpdate),
                                       kv("fps_ticks", FPSManager::FPSTicksLastUpdate)});
}

// Call this while storage still holds the level just won: the label, the parameters and the
// rate-us offer all read the current level from there.
void AnalyticsManagerBase::LevelCompleted()
{
    Report("LevelCompleted");
    const std::string label = LevelLabel();
    std::vector<kv> params = LevelParams();
    params.emplace_back("CurrentLevelAttempts", StorageManager::Instance()->CurrentLevelAttempts());
    LogEvent("LevelCompleted", "LevelId", label, 0, params);
    Clients().gameAnalytics.NewProgressionEvent(vx::GameAnalyticsClient::eProgressionStatus::Complete, label);
    // A win and a loss share the event name "level_finish"; the "result" value tells them apart.
    LogAppMetricaEvent("level_finish", {kv("result", "win"), kv("fps", FPSManager::FPSAveragePreviousLevel),
                                        kv("fps_ticks", FPSManager::FPSTickPreviousLevel)});
    // Comes last, so the level's events are already out before any popup is tried.
    OfferRateUs(CurrentLevel(), ePopupMode::LevelComplete);
}

// Counters are read as they stand. For this failure to be included, the caller must raise
// GameOverSessionAttempts first, which also raises the two stored attempt counts.
void AnalyticsManagerBase::LevelFailed()
{
    Report("LevelFailed");
    StorageManager* storage = StorageManager::Instance();
    const std::string label = LevelLabel();
    std::vector<kv> params = LevelParams();
    params.emplace_back("GameOverSessionAttempts", storage->GameOverSessionAttempts());
    params.emplace_back("TotalAttempts", storage->TotalAttempts());
    params.emplace_back("CurrentLevelAttempts", storage->CurrentLevelAttempts());
    LogEvent("LevelFailed", "LevelId", label, 0, params);
    Clients().gameAnalytics.NewProgressionEvent(vx::GameAnalyticsClient::eProgressionStatus::Fail, label);
    LogAppMetricaEvent("level_finish", {kv("result", "lose"), kv("fps", FPSManager::FPSAveragePreviousLevel),
                                        kv("fps_ticks", FPSManager::FPSTickPreviousLevel)});
}

void AnalyticsManagerBase::LevelContinued()
{
    Report("LevelContinued");
    // The remote setting supplies both the parameter's name, from its Key, and its value, so
    // renaming the key also renames the parameter.
    const auto& limit = RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount;
    const GameManagerBase* gm = GameManagerBase::BaseInstance();
    std::vector<kv> params = LevelParams();
    params.emplace_back(limit.Key, limit.Value());
    // Without a game manager the count is reported as 0 and the event still goes out.
    params.emplace_back("CurrContinueAmount", gm ? gm->CurrContinueAmount : 0);
    LogEvent("LevelContinued", "LevelId", LevelLabel(), 0, params);
}

void AnalyticsManagerBase::OfferRateUs(int i_Level, ePopupMode i_Mode)
{
    // The popup is reached through the registry; a scene without one offers nothing.
    if (Managers::IsInstanceNull())
        return;
    // Either link may be empty, the interaction manager or its popup, and then nothing is offered.
    // The popup itself judges whether this level and mode call for showing.
    InteractionManager* interaction = Managers::Instance()->InteractionManager.Get();
    if (RateUsPopUp* popup = interaction ? interaction->RateUsPopup.Get() : nullptr)
        popup->TryShowRateUsOnSpecificLevel(i_Level, i_Mode);
}

// ---- rate-us and store pages -------------------------------------------------------------------

void AnalyticsManagerBase::LogRateUsEvent(std::string i_RateUsResult, int i_NumberOfStars)
{
    // The star count reaches the record and AppMetrica; LogEvent gets a value of 0.
    Report("RateUs:" + i_RateUsResult + ":None:" + std::to_string(i_NumberOfStars));
    LogEvent("RateUs", i_RateUsResult, "None", 0);
    LogAppMetricaEvent("rate_us", {kv("rate_result", i_NumberOfStars)});
}

// For answers without stars. Here AppMetrica's "rate_result" is the answer's text, while the other
// overload sends a number under the same name.
void AnalyticsManagerBase::LogRateUsEvent(std::string i_RateUsResult)
{
    Report("RateUs:" + i_RateUsResult + ":None");
    LogEvent("RateUs", i_RateUsResult, "None", 0);
    LogAppMetricaEvent("rate_us", {kv("rate_result", i_RateUsResult)});
}

void AnalyticsManagerBase::LogOpenUrlEvent()
{
    LogEvent("OpenUrlAppPage", "None", "None", 0);
}

// The caller's parameters are used as given; LevelParams is not added.
void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Params)
{
    LogEvent("LogLevelProgress", "LevelId", LevelLabel(), 0, i_Params);
}

// The notification's name becomes the action, so each name forms a separate design event.
void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name)
{
    LogEvent("LogOpenFromNotification", i_Name, "None", 0);
}

// ---- ad outcomes ---------------------------------------------------------------------------------

void AnalyticsManagerBase::LogAdEvent(const std::string& i_Action, const std::string& i_Label,
                                      std::vector<kv> i_Params)
{
    // Shared by the banner, interstitial and reward outcomes. The action is the kind of ad and the
    // label its outcome, as in "ad_show:banner:true"; the placement is found only in the
    // parameters.
    Report("ad_show:" + i_Action + ":" + i_Label);
    LogEvent("ad_show", i_Action, i_Label, 0, i_Params);
}

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_Placement)
{
    LogAdEvent("banner", "true", {kv("Type", "banner"), kv("Placement", i_Placement), kv("Success", "true")});
    if (!SendAdsEventsAppsFlyer)
        return;
    // A success is sent to AppsFlyer twice: under a name for its kind of ad, and under "ad_show",
    // which successes and failures share.
    LogAppsFlyerEvent("ad_banner", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
    LogAppsFlyerEvent(
        "ad_show",
        {{"Network", k_AdNetworkName}, {"Type", "banner"}, {"Placement", i_Placement}, {"Success", "true"}});
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_Placement,
                                                const IAdNetworkError& i_Error)
{
    LogAdEvent("banner", "false",
               {kv("Type", "banner"), kv("Placement", i_Placement), kv("Success", "false"),
                kv("ErrCode", i_Error.getErrorCode()), kv("ErrDesc", i_Error.getDescription())});
    if (!SendAdsEventsAppsFlyer)
        return;
    // A failure sends just the shared "ad_show", with the error's code and text added.
    LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                  {"Type", "banner"},
                                  {"Placement", i_Placement},
                                  {"Success", "false"},
                                  {"ErrCode", AdErrCode(i_Error)},
                                  {"ErrDesc", i_Error.getDescription()}});
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_Placement)
{
    LogAdEvent("interstitial", "true",
               {kv("Type", "interstitial"), kv("Placement", i_Placement), kv("Success", "true")});
    // Sent besides LogAdEvent because the name built there has no placement, and design events
    // carry no parameters that could hold it.
    Clients().gameAnalytics.NewDesignEvent("ad_show:interstitial:" + i_Placement);
    if (SendAdsEventsAppsFlyer)
    {
        LogAppsFlyerEvent("ad_intersititial", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
        LogAppsFlyerEvent("ad_show",
                          {{"Network", k_AdNetworkName}, {"Placement", i_Placement}, {"Success", "true"}});
    }
    // Outside the AppsFlyer switch, so AppMetrica hears of the ad either way. Interstitials and
    // reward videos share "video_ads_watch" and differ by "ad_type"; banners do not send it.
    LogAppMetricaEvent("video_ads_watch", {kv("ad_type", "interstitial"), kv("placement", i_Placement),
                                           kv("result", "watched")});
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_Placement,
                                                      const IAdNetworkError& i_Error)
{
    LogAdEvent("interstitial", "false",
               {kv("Type", "interstitial"), kv("Placement", i_Placement), kv("Success", "false")});
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Placement", i_Placement},
                                      {"Success", "false"},
                                      {"ErrCode", AdErrCode(i_Error)},
                                      {"ErrDesc", i_Error.getDescription()}});
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "interstitial"), kv("placement", i_Placement), kv("result", "failed")});
}

void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_Placement)
{
    // The outcome is spelled "True" here but "true" in the AppsFlyer map below, and the ad is
    // "rewardVideo", "reward" or "rewarded" depending on the field. Reports match on these exact
    // texts, so changing one splits its data from what was sent before.
    LogAdEvent("rewardVideo", "True",
               {kv("Type", "reward"), kv("Placement", i_Placement), kv("Success", "True")});
    Clients().gameAnalytics.NewDesignEvent("ad_show:rewardVideo:" + i_Placement);
    if (SendAdsEventsAppsFlyer)
    {
        LogAppsFlyerEvent("ad_reward", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "reward"},
                                      {"Placement", i_Placement},
                                      {"Success", "true"}});
    }
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "watched")});
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_Placement,
                                                     const IAdNetworkError& i_Error)
{
    // The error goes into the kv list as well, so m_Logged keeps the code and description even
    // when the AppsFlyer switch is off.
    LogAdEvent("rewardVideo", "False",
               {kv("Type", "reward"), kv("Placement", i_Placement), kv("Success", "False"),
                kv("ErrCode", i_Error.getErrorCode()), kv("ErrDesc", i_Error.getDescription())});
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "reward"},
                                      {"Placement", i_Placement},
                                      {"Success", "false"},
                                      {"ErrCode", AdErrCode(i_Error)},
                                      {"ErrDesc", i_Error.getDescription()}});
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "failed")});
}

} // namespace TavroGamesSDKSlim
