// The ads manager as the state machine sees it: told when a level loads (the moment an
// interstitial may show between levels), how the last level ended, and when a developer
// shortcut was used. The mediation, placements and pacing build on this class.
// Game code subscribes to the three global callback hubs here.
// Depends on: sdk/core/Singleton, sdk/ads (callback hubs).
#pragma once

#include "sdk/ads/BannerEvents.h"
#include "sdk/ads/InterstitialEvents.h"
#include "sdk/ads/RewardVideoEvents.h"
#include "sdk/core/Singleton.h"

namespace TavroGamesSDKSlim
{

class AdsManager;

enum class eLevelOutcome
{
    None,
    Completed,
    Failed,
};

class AdsManagerBase : public Singleton<AdsManager>
{
public:
    // Every request of a format starts from these listeners, in their subscription order.
    inline static ClassWideHub<RewardVideoEvents> RewardVideoEventsGlobal;
    inline static ClassWideHub<InterstitialEvents> InterstitialEventsGlobal;
    inline static ClassWideHub<BannerEvents> BannerEventsGlobal;

    virtual void LevelLoaded();
    virtual void LevelCompleted();
    virtual void LevelFailed();
    virtual void SetShortcutKeyPress();

    eLevelOutcome LastLevelOutcome() const { return m_LastLevelOutcome; }
    int LevelLoadedCount() const { return m_LevelLoadedCount; }
    bool WasShortcutKeyPressed() const { return m_ShortcutKeyPressed; }

protected:
    eLevelOutcome m_LastLevelOutcome = eLevelOutcome::None;
    int m_LevelLoadedCount = 0;
    bool m_ShortcutKeyPressed = false;
};

class AdsManager : public AdsManagerBase
{
};

} // namespace TavroGamesSDKSlim
