// Remote values: typed settings with a key and a default that a publisher may change
// without a new build. No remote client is linked, so the values keep their defaults
// unless the game writes them.
// Depends on: sdk/core/Singleton, platform/core/Event.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/Singleton.h"

#include <string>

namespace TavroGamesSDKSlim
{

template <class T>
class RemoteValue
{
public:
    RemoteValue(std::string i_Key, T i_Default)
        : m_Key(std::move(i_Key)), m_Default(i_Default), m_Value(i_Default)
    {
    }
    const std::string& Key() const { return m_Key; }
    const T& Default() const { return m_Default; }
    const T& Value() const { return m_Value; }
    void SetValue(const T& i_Value) { m_Value = i_Value; }

private:
    std::string m_Key;
    T m_Default;
    T m_Value;
};

class RemoteSettingsManager : public Singleton<RemoteSettingsManager>
{
public:
    RemoteValue<int> MaxContinueAmount{"MaxContinueAmount", 1};
    // The first level number an interstitial may be shown at.
    RemoteValue<int> InterstitialMinLevel{"InterstitialMinLevel", 0};

    // Raised when remote values arrive.
    inline static vx::StaticEvent<> OnRemoteSettingsUpdated;
    static void RaiseOnRemoteSettingsUpdated() { OnRemoteSettingsUpdated.Raise(); }
};

} // namespace TavroGamesSDKSlim
