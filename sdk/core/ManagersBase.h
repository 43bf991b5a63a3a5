// The registry of the SDK's managers: one scene object whose references lead to the same
// manager instances as X::Instance(). It switches the engine's logging off as it wakes.
// Depends on: sdk/core/Singleton and the manager headers it names (forward declared).
#pragma once

#include "sdk/core/Singleton.h"

namespace TavroGamesSDKSlim
{

class Managers;
class AdsManager;
class AnalyticsManager;
class RemoteSettingsManager;
class StorageManager;
class GameManagerBase;
class HapticManager;
class InteractionManager;

class ManagersBase : public Singleton<Managers>
{
public:
    // Build-wide haptics switch; the player's own switch must be on as well.
    bool IsHapticEnabled = true;
    vx::Handle<AdsManager> Ads;
    vx::Handle<AnalyticsManager> Analytics;
    vx::Handle<RemoteSettingsManager> RemoteSettings;
    vx::Handle<StorageManager> Storage;
    vx::Handle<GameManagerBase> GameManager;
    // Qualified: the field takes the class's own name.
    vx::Handle<TavroGamesSDKSlim::HapticManager> HapticManager;
    vx::Handle<TavroGamesSDKSlim::InteractionManager> InteractionManager;

    void OnAwakeEvent() override;
    // The editor's reset step: fills every empty reference with the first component of its
    // type found on this object or its children; filled references stay.
    virtual void ResetReferences();
    void RemapReferences(const vx::ReferenceMap& i_Map) override;
};

class Managers : public ManagersBase
{
};

} // namespace TavroGamesSDKSlim
