// The analytics manager as the state machine sees it: one call per level progress step, and
// the application-launch event. With the Firebase service flag set (the default), the launch
// event waits for the Firebase-initialised signal, which the linked remote-configuration client
// gives at the end of its start-up; the remote settings start their fetch from the same signal.
// The outside services (four clients writing JSON lines) plug in behind these calls.
// Depends on: sdk/core/Singleton, platform/core/Event.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/Singleton.h"

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class AnalyticsManager;

// Service flags; there is no flag of value 1 or 2.
enum eAnalyticsServices : int
{
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};

class AnalyticsManagerBase : public Singleton<AnalyticsManager>
{
public:
    AnalyticsManagerBase() { SetUpdatePhases(vx::k_PhaseUpdate); }

    bool SendGameLaunchEvent = true;
    int AnalyticsServices = eAnalyticsServices::ALL;

    bool IsFirebaseAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::Firebase) != 0;
    }
    bool IsGameAnalyticsEnabled() const
    {
        return (AnalyticsServices & eAnalyticsServices::GameAnalytics) != 0;
    }

    // Raised by OnFirebaseInitialized; starts with no listener.
    inline static vx::StaticEvent<> OnFirebaseInitializedEvent;
    static void RaiseOnFirebaseInitializedEvent() { OnFirebaseInitializedEvent.Raise(); }

    void OnAwakeEvent() override;
    void Start() override;
    void OnDestroy() override;
    // Runs the scheduled launch event.
    void Update() override;

    virtual void InitAnalyticServices();
    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    virtual void LogAppLaunchEvent();
    virtual void LevelLoaded();
    virtual void LevelStarted() { Report("LevelStarted"); }
    virtual void LevelCompleted();
    virtual void LevelFailed() { Report("LevelFailed"); }
    virtual void LevelContinued() { Report("LevelContinued"); }

    // ---- rate-us offers and answers ----------------------------------------------------------
    // When true, every level number reported is the storage's level number plus 1.
    bool IsCurrentLevelZeroBased = true;
    // The level number of analytics (and of the rate-us levels).
    int CurrentLevel() const;
    // The popup's answers: "Yes" with the stars given, "Later" and "No" alone.
    virtual void LogRateUsEvent(std::string i_RateUsResult, int i_NumberOfStars);
    virtual void LogRateUsEvent(std::string i_RateUsResult);
    // A design event category:action:label.
    virtual void LogEvent(std::string i_EventCategory, std::string i_EventAction, std::string i_EventLabel,
                          long i_Value);

    // The end of the Firebase service's start-up: releases the launch event and the remote
    // configuration's fetch.
    void OnFirebaseInitialized();
    bool IsFirebaseInitialized() const { return m_IsFirebaseInitialized; }

    // What was reported, in order, since the manager woke.
    const std::vector<std::string>& Reported() const { return m_Reported; }

protected:
    // The linked remote-configuration client has no start-up work of its own, so its start-up
    // ends here at once.
    virtual void InitFirebase() { OnFirebaseInitialized(); }
    virtual void Report(const std::string& i_Event) { m_Reported.push_back(i_Event); }
    std::vector<std::string> m_Reported;
    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;

private:
    void OnFirebaseInitializedDelayedLaunch();
    void ScheduleLaunchEvent();

    // Game seconds until the launch event; negative while none is scheduled.
    float m_LaunchEventIn = -1.0f;
    bool m_IsLaunchEventSent = false;
};

class AnalyticsManager : public AnalyticsManagerBase
{
};

} // namespace TavroGamesSDKSlim
