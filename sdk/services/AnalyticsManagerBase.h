// The analytics manager: turns level progress, ad outcomes, the rate-us answer, the launch and
// every pause into events for the four outside services (GameAnalytics design and progression
// events, AppsFlyer attribution events, AppMetrica product events, Facebook activation), reached
// through the world's analytics clients. With the Firebase service flag set (the default), the
// launch event waits for the Firebase-initialised signal, which the linked remote-configuration
// client gives at the end of its start-up; the remote settings start their fetch from it too.
// Depends on: sdk/core/Singleton, platform/core/Event, platform/vendor/analytics.
#pragma once

#include "platform/core/Event.h"
#include "platform/vendor/analytics/AnalyticsRecord.h"
#include "platform/vendor/analytics/AppsFlyerConversionListener.h"
#include "sdk/core/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx
{
class AnalyticsClients;
}

namespace TavroGamesSDKSlim
{

class AnalyticsManager;
class IAdNetworkError;
enum class ePopupMode : int;

// Service flags; there is no flag of value 1 or 2.
enum eAnalyticsServices : int
{
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};

// One event parameter: a key and exactly one of a string, a long or a double.
class kv
{
public:
    std::string key;
    bool IsString = false;
    std::string valueString;
    bool IsLong = false;
    std::int64_t valueLong = 0;
    bool IsDouble = false;
    double valueDouble = 0.0;

    kv() = default;
    kv(std::string i_Key, int i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
    kv(std::string i_Key, std::int64_t i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
    kv(std::string i_Key, float i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
    kv(std::string i_Key, std::string i_Value) : key(std::move(i_Key)) { SetValueString(std::move(i_Value)); }
    // Without it a literal would pick the bool overload.
    kv(std::string i_Key, const char* i_Value) : key(std::move(i_Key)) { SetValueString(i_Value); }
    kv(std::string i_Key, bool i_Value) : key(std::move(i_Key))
    {
        SetValueString(i_Value ? "True" : "False");
    }

    void ClearValues();
    void SetValueString(std::string i_Value);
    void SetValueLong(std::int64_t i_Value);
    void SetValueDouble(double i_Value);

    vx::AnalyticsParam ToParam() const;
    bool operator==(const kv& i_Other) const = default;
};

// One LogEvent call that passed its checks, kept (the latest few) so the parameters, which
// GameAnalytics design events do not carry, can still be inspected.
struct LoggedEvent
{
    std::string category;
    std::string action;
    std::string label;
    std::int64_t value = 0;
    std::vector<kv> parameters;
};

class AnalyticsManagerBase : public Singleton<AnalyticsManager>, public vx::IAppsFlyerConversionListener
{
public:
    AnalyticsManagerBase() { SetUpdatePhases(vx::k_PhaseUpdate); }
    ~AnalyticsManagerBase() override;

    bool SendGameLaunchEvent = true;
    bool SendGameLaunchEventAppsFlyer = false;
    bool SendAdsBannersEvents = false;
    bool SendAdsEventsAppsFlyer = false;
    int AnalyticsServices = eAnalyticsServices::ALL;
    // Storage levels count from 0: every reported level is one more.
    bool IsCurrentLevelZeroBased = true;

    // ---- derived --------------------------------------------------------------------------
    int CurrentLevel() const;
    int HighScoreLevel() const;
    // CurrentLevel with at least two digits ("01", "10", "123").
    std::string LevelLabel() const;
    static std::string LevelLabel(int i_Level);

    bool IsGoogleAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::GoogleAnalytics) != 0;
    }
    bool IsFirebaseAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::Firebase) != 0;
    }
    bool IsGameAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::GameAnalytics) != 0;
    }
    bool IsFacebookAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::Facebook) != 0;
    }
    // Whether a key is configured; nothing here depends on them.
    bool IsAppsFlyerEnabled() const;
    bool IsAdjustEnabled() const;
    bool IsAppMetricaEnabled() const;

    // Raised by OnFirebaseInitialized; starts with no listener.
    inline static vx::StaticEvent<> OnFirebaseInitializedEvent;
    static void RaiseOnFirebaseInitializedEvent() { OnFirebaseInitializedEvent.Raise(); }

    void OnAwakeEvent() override;
    void Start() override;
    void OnDestroy() override;
    // Runs the scheduled start-up steps and the Facebook client's completions.
    void Update() override;

    // ---- attribution listener (the client's thread; they only read the answer) --------------
    void onConversionDataSuccess(const std::string& i_Conversion) override;
    void onConversionDataFail(const std::string& i_Error) override;
    void onAppOpenAttribution(const std::string& i_Attribution) override;
    void onAppOpenAttributionFailure(const std::string& i_Error) override;

    virtual void InitAppsFlyer();
    virtual void InitAnalyticServices();
    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}
    virtual void LogAppLaunchEvent();
    virtual void LevelLoaded();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    virtual void LevelFailed();
    virtual void LevelContinued();
    virtual void LogRateUsEvent(std::string i_RateUsResult, int i_NumberOfStars);
    virtual void LogRateUsEvent(std::string i_RateUsResult);
    virtual void LogOpenUrlEvent();
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value,
                          const std::vector<kv>& i_FirebaseEventTypes = {});
    // Null action or label: the name stops before it ("None" counts as given).
    virtual void LogGameAnalyticsEvent(const std::string& i_EventCategory,
                                       const std::optional<std::string>& i_EventAction,
                                       const std::optional<std::string>& i_EventLabel, float i_Value,
                                       const std::vector<kv>& i_Params = {});
    virtual void LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                const std::string& i_StackTrace);
    virtual void LogAppMetricaEvent(const std::string& i_EventName, const std::vector<kv>& i_KeyPairs);
    virtual void LogBannerShownSuccess(const std::string& i_Placement);
    virtual void LogBannerShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    virtual void LogInterstitialShownSuccess(const std::string& i_Placement);
    virtual void LogInterstitialShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    virtual void LogRewardVideoShownSuccess(const std::string& i_Placement);
    virtual void LogRewardVideoShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);

    void LogAppsFlyerEvent(const std::string& i_EventName,
                           const std::map<std::string, std::string>& i_EventValue);
    void LogLevelProgress(const std::vector<kv>& i_Params);
    void LogOpenFromNotification(const std::string& i_Name);

    // The engine reports the application paused (true) or resumed (false).
    void OnApplicationPause(bool i_IsPaused);

    // The end of the Firebase service's start-up: releases the launch event and the remote
    // configuration's fetch.
    void OnFirebaseInitialized();
    bool IsFirebaseInitialized() const { return m_IsFirebaseInitialized; }
    bool IsAppsFlyerInitialized() const { return m_IsAppsFlyerInitialized; }
    bool IsFacebookAnalyticsInitialized() const { return m_IsFacebookAnalyticsInitialized; }

    // The triggers handled, in order, since the manager woke (the latest k_KeptRecords).
    const std::vector<std::string>& Reported() const { return m_Reported; }
    // The LogEvent calls that passed their checks (the latest k_KeptRecords).
    const std::vector<LoggedEvent>& LoggedEvents() const { return m_Logged; }
    static constexpr std::size_t k_KeptRecords = 256;

protected:
    // The linked remote-configuration client has no start-up work of its own, so its start-up
    // ends here at once.
    virtual void InitFirebase() { OnFirebaseInitialized(); }
    virtual void Report(const std::string& i_Event);
    vx::AnalyticsClients& Clients() const;

    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;
    bool m_IsFacebookAnalyticsInitialized = false;
    bool m_IsAppsFlyerInitialized = false;
    vx::AnalyticsParams m_AppMetricaParams;

private:
    void OnFirebaseInitializedDelayedLaunch();
    void ScheduleLaunchEvent();
    void AddAdListeners();
    void RemoveAdListeners();
    // Where the rate-us popup hooks in; nothing to offer until the popup exists.
    void OfferRateUs(int i_Level, ePopupMode i_Mode);
    std::vector<kv> LevelParams() const;
    void LogAdEvent(const std::string& i_Action, const std::string& i_Label, std::vector<kv> i_Params);

    // Game seconds until the launch event; negative while none is scheduled.
    float m_LaunchEventIn = -1.0f;
    bool m_IsLaunchEventSent = false;
    bool m_IsAppsFlyerScheduled = false;
    bool m_AreAdListenersAdded = false;
    bool m_AreBannerListenersAdded = false;
    // Lets a Facebook completion arriving after this manager is gone do nothing.
    std::shared_ptr<AnalyticsManagerBase*> m_Alive;
    std::vector<std::string> m_Reported;
    std::vector<LoggedEvent> m_Logged;
};

class AnalyticsManager : public AnalyticsManagerBase
{
};

} // namespace TavroGamesSDKSlim
