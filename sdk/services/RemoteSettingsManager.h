// Remote values: the switches and limits a publisher changes without a new build. Each is a
// typed value with a store key and a default; reading reads the preference store (falling back
// to the default), writing writes it, so a value is right from any manager's wake on. Our
// remote-configuration client (platform/vendor/remoteconfig) fetches fresh values into the
// store once the analytics manager signals that it started; the update is then announced once
// per run, by the fetch or by the time-out, whichever comes first.
// Depends on: sdk/core/Singleton, platform/core/Event, platform/vendor/remoteconfig (in the .cpp).
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/Singleton.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace TavroGamesSDKSlim
{

// ---- typed values -------------------------------------------------------------------------

template <class T>
class FirebaseGenericValueType
{
public:
    // The store key, also the name under which the remote service delivers the value.
    std::string Key;

    FirebaseGenericValueType(std::string i_Key, T i_DefaultValue)
        : Key(std::move(i_Key)), m_DefaultValue(i_DefaultValue), m_Value(std::move(i_DefaultValue))
    {
    }
    virtual ~FirebaseGenericValueType() = default;
    FirebaseGenericValueType(const FirebaseGenericValueType&) = default;
    FirebaseGenericValueType& operator=(const FirebaseGenericValueType&) = default;

    virtual T Value() const { return m_Value; }
    virtual void SetValue(const T& i_Value) { m_Value = i_Value; }

    const T& DefaultValue() const { return m_DefaultValue; }
    // The default becomes i_DefaultValue; with i_UpdateValue it is also written as the value.
    void SetToDefaultValue(T i_DefaultValue, bool i_UpdateValue)
    {
        m_DefaultValue = i_DefaultValue;
        if (i_UpdateValue)
            SetValue(m_DefaultValue);
    }

protected:
    T m_DefaultValue;

private:
    T m_Value;
};

// Stored as the int 1 or 0; any other stored int reads as false.
class FirebaseBoolValue : public FirebaseGenericValueType<bool>
{
public:
    using FirebaseGenericValueType<bool>::FirebaseGenericValueType;
    bool Value() const override;
    void SetValue(const bool& i_Value) override;
};

class FirebaseIntValue : public FirebaseGenericValueType<int>
{
public:
    using FirebaseGenericValueType<int>::FirebaseGenericValueType;
    int Value() const override;
    void SetValue(const int& i_Value) override;
};

class FirebaseFloatValue : public FirebaseGenericValueType<float>
{
public:
    using FirebaseGenericValueType<float>::FirebaseGenericValueType;
    float Value() const override;
    void SetValue(const float& i_Value) override;
};

class FirebaseStringValue : public FirebaseGenericValueType<std::string>
{
public:
    using FirebaseGenericValueType<std::string>::FirebaseGenericValueType;
    std::string Value() const override;
    void SetValue(const std::string& i_Value) override;
};

// ---- the values object --------------------------------------------------------------------

using FirebaseRemoteConfigUpdatedEvent = std::function<void(bool i_IsUpdated)>;
using RemoteDefaultValue = std::variant<bool, int, float, std::string>;

// Keys with their current values, in the order they were added; a key is held once.
class ConfigDefaultsMap
{
public:
    // False (and nothing added) when the key is held already.
    bool Add(const std::string& i_Key, RemoteDefaultValue i_Value);
    bool Contains(const std::string& i_Key) const;
    const RemoteDefaultValue* Find(const std::string& i_Key) const;
    void Clear() { m_Entries.clear(); }
    std::size_t Count() const { return m_Entries.size(); }
    const std::vector<std::pair<std::string, RemoteDefaultValue>>& Entries() const { return m_Entries; }

private:
    std::vector<std::pair<std::string, RemoteDefaultValue>> m_Entries;
};

class FirebaseRemoteConfigBase
{
public:
    virtual ~FirebaseRemoteConfigBase() = default;

    // The least time between two network fetches; a run fetches once, at its start.
    int FetchTimeSpanHours = 6;
    // When it differs from the marker stored at the last run, every stored remote value is
    // wiped once.
    std::string FlushDeviceConfig = "1";

    // Declaration order; the keys are spelled as the service delivers them.
    FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
    FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
    FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
    FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
    FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
    FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
    FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
    FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
    FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0};
    FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0};
    // The first level number an interstitial may be shown at.
    FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0};
    FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0};   // seconds
    FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0}; // seconds
    FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
    FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};

    // The keys and current values of the remote values: the client's in-app defaults.
    ConfigDefaultsMap ConfigDefaults;

    // Interstitials are paced by time once either cool-down is set.
    bool IsInterstitialTimeBased() const
    {
        return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0;
    }

    // ---- virtual operations, in slot order --------------------------------------------------
    // Run as the remote settings wake: the defaults, then the flush check.
    virtual void Init();
    virtual void SetDefaults();
    virtual void OnFirebaseInitialized() {}
    virtual void RefrectPropertiesSafe() {}

    // Asks the client for fresh values; the handler gets true once they are in the store, false
    // when nothing came. It runs on the frame thread, at a later frame.
    void Fetch(FirebaseRemoteConfigUpdatedEvent i_CompletionHandler);
};

class FirebaseRemoteConfig : public FirebaseRemoteConfigBase
{
public:
    void SetDefaults() override { FirebaseRemoteConfigBase::SetDefaults(); }
    void RefrectPropertiesSafe() override {}
};

// ---- the manager --------------------------------------------------------------------------

class RemoteSettingsManager : public Singleton<RemoteSettingsManager>
{
public:
    RemoteSettingsManager() { SetUpdatePhases(vx::k_PhaseUpdate); }

    // Raised once per run: true when fetched values arrived, false when the time-out came first.
    inline static vx::StaticEvent<bool> OnFirebaseRemotConfigUpdated;
    static void RaiseOnFirebaseRemotConfigUpdated(bool i_IsUpdated)
    {
        OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
    }

    // Seconds of game time after the service's start-up at which the update is announced anyway.
    float FirebaseRemoteConfigTimeout = 3.0f;
    // Inside an authoring editor, do not fetch (this game never runs inside one).
    bool IgnoreRemoteConfigInEditor = false;
    TavroGamesSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    // Hands a finished fetch over and runs the time-out, on the frame thread.
    void Update() override;

    // The service started: fetch, and announce by the time-out if the fetch is late.
    void OnFirebaseInitialized();
    bool IsFirebaseRemoteCalled() const { return m_IsFirebaseRemoteCalled; }

    // ---- developer operations -----------------------------------------------------------------
    void SetProductionMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 6; }
    void SetTestMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 0; }
    // Deletes every key of the store, all game progress included.
    void ClearPrefs();

private:
    void OnFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated);
    void onFirebaseRemotConfigUpdatedCompletionDelayed();

    bool m_IsFirebaseRemoteCalled = false;
    // Game seconds left until the delayed announcement; negative while none is scheduled.
    float m_CompletionDelayedIn = -1.0f;
};

} // namespace TavroGamesSDKSlim
