// The ads manager as the state machine sees it: told when a level loads (the moment an
// interstitial may show between levels), how the last level ended, and when a developer
// shortcut was used. The mediation, placements and pacing build on this class.
// Game code subscribes to the three global callback hubs here. Until a mediation network is
// started no video or interstitial is ever available, so reward buttons show their
// unavailable state and requests answer that the mediation is not initialised.
// Depends on: sdk/core/Singleton, sdk/ads (callback hubs), platform/core (Event); the storage
// (cool-down) and the configuration's remote minimum level in the .cpp.
#pragma once

#include "platform/core/Event.h"
#include "sdk/ads/BannerEvents.h"
#include "sdk/ads/InterstitialEvents.h"
#include "sdk/ads/RewardVideoCallResult.h"
#include "sdk/ads/RewardVideoEvents.h"
#include "sdk/core/Singleton.h"

#include <functional>
#include <string>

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
    // Raised whenever a rewarded video becomes available or stops being available.
    inline static vx::StaticEvent<bool> OnRewardVideoAvailabilityChange;
    static void RaiseOnRewardVideoAvailabilityChange(bool i_IsAvailable)
    {
        OnRewardVideoAvailabilityChange.Raise(i_IsAvailable);
    }

    // A rewarded video / an interstitial can be shown now.
    virtual bool IsRewardVideoLoaded() const { return false; }
    virtual bool IsInterstitialLoaded() const { return false; }
    // Asks for a rewarded video for the placement; the close calls the first action when it
    // reports the reward and the second otherwise (either may be empty). Answers at once.
    virtual eRewardVideoCallResult ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                                   std::function<void()> i_CloseWithFailCallback,
                                                   const std::string& i_PlacementName);

    // Asks for an interstitial for the placement. A network that shows one raises the global
    // open from inside this call and the close when it is dismissed; with none nothing is
    // shown and nothing is raised.
    virtual void ShowInterstitial(const std::string& i_Placement);
    // The pause between interstitials is over (the storage's count-down reached 0).
    bool IsInterstitialCoolDownSatisfied() const;
    // The first level number an interstitial may be shown at (remote "InterstitialMinLevel").
    int InterstitialMinLevel() const;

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
