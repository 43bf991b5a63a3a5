#include "sdk/services/AnalyticsManagerBase.h"

#include "platform/core/Time.h"
#include "sdk/core/InteractionManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/RateUsPopUp.h"
#include "sdk/services/RemoteSettingsManager.h"

namespace TavroGamesSDKSlim
{

namespace
{
// The launch event goes out this long after its release, so it carries a settled start.
constexpr float k_LaunchEventDelay = 2.0f;
} // namespace

void AnalyticsManagerBase::OnAwakeEvent()
{
    Singleton<AnalyticsManager>::OnAwakeEvent();
    InitAnalyticServices();
}

void AnalyticsManagerBase::InitAnalyticServices()
{
    if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized)
        m_IsGameAnalyticsInitialized = true;
    if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized)
    {
        OnFirebaseInitializedEvent.Add<&AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch>(this);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated
            .Add<&AnalyticsManagerBase::OnFirebaseRemotConfigUpdated>(this);
        InitFirebase();
    }
}

void AnalyticsManagerBase::Start()
{
    Singleton<AnalyticsManager>::Start();
    if (!IsFirebaseAnalyticsEnabled())
        ScheduleLaunchEvent();
}

void AnalyticsManagerBase::OnDestroy()
{
    Singleton<AnalyticsManager>::OnDestroy();
    OnFirebaseInitializedEvent.Remove<&AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch>(this);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated
        .Remove<&AnalyticsManagerBase::OnFirebaseRemotConfigUpdated>(this);
}

void AnalyticsManagerBase::Update()
{
    if (m_LaunchEventIn < 0.0f)
        return;
    m_LaunchEventIn -= vx::Time::DeltaTime();
    if (m_LaunchEventIn <= 0.0f)
    {
        m_LaunchEventIn = -1.0f;
        LogAppLaunchEvent();
    }
}

void AnalyticsManagerBase::OnFirebaseInitialized()
{
    m_IsFirebaseInitialized = true;
    RaiseOnFirebaseInitializedEvent();
}

void AnalyticsManagerBase::OnFirebaseInitializedDelayedLaunch()
{
    ScheduleLaunchEvent();
}

void AnalyticsManagerBase::ScheduleLaunchEvent()
{
    if (!m_IsLaunchEventSent)
        m_LaunchEventIn = k_LaunchEventDelay;
}

void AnalyticsManagerBase::LogAppLaunchEvent()
{
    if (m_IsLaunchEventSent || !SendGameLaunchEvent)
        return;
    m_IsLaunchEventSent = true;
    Report("LogAppLaunchEvent");
}

// ---- rate-us offers and answers ----------------------------------------------------------

namespace
{
// The popup is offered at every level load and completion; it decides itself whether to show.
void OfferRateUs(int i_Level, ePopupMode i_Mode)
{
    if (Managers::IsInstanceNull())
        return;
    InteractionManager* interaction = Managers::Instance()->InteractionManager.Get();
    if (RateUsPopUp* popup = interaction ? interaction->RateUsPopup.Get() : nullptr)
        popup->TryShowRateUsOnSpecificLevel(i_Level, i_Mode);
}
} // namespace

void AnalyticsManagerBase::LevelLoaded()
{
    Report("LevelLoaded");
    OfferRateUs(CurrentLevel(), ePopupMode::LevelLoad);
}

void AnalyticsManagerBase::LevelCompleted()
{
    Report("LevelCompleted");
    OfferRateUs(CurrentLevel(), ePopupMode::LevelComplete);
}

int AnalyticsManagerBase::CurrentLevel() const
{
    return StorageManager::Instance()->CurrentLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

void AnalyticsManagerBase::LogRateUsEvent(std::string i_RateUsResult, int i_NumberOfStars)
{
    Report("RateUs:" + i_RateUsResult + ":None:" + std::to_string(i_NumberOfStars));
}

void AnalyticsManagerBase::LogRateUsEvent(std::string i_RateUsResult)
{
    Report("RateUs:" + i_RateUsResult + ":None");
}

void AnalyticsManagerBase::LogEvent(std::string i_EventCategory, std::string i_EventAction,
                                    std::string i_EventLabel, long i_Value)
{
    (void)i_Value;
    Report(i_EventCategory + ":" + i_EventAction + ":" + i_EventLabel);
}

void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool i_IsUpdated)
{
    (void)i_IsUpdated;
    // The configuration version becomes the GameAnalytics dimension and a design event.
    if (IsGameAnalyticsEnabled() && m_IsGameAnalyticsInitialized)
        Report("ConfigVersion_" +
               RemoteSettingsManager::Instance()->FirebaseRemoteConfig.ConfigVersion.Value());
}

} // namespace TavroGamesSDKSlim
