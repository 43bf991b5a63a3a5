#include "sdk/ads/AdsManagerBase.h"

namespace TavroGamesSDKSlim
{

void AdsManagerBase::LevelLoaded()
{
    ++m_LevelLoadedCount;
    // The outcome is consumed by the interstitial decision of this load.
    m_ShortcutKeyPressed = false;
}

void AdsManagerBase::LevelCompleted()
{
    m_LastLevelOutcome = eLevelOutcome::Completed;
}
void AdsManagerBase::LevelFailed()
{
    m_LastLevelOutcome = eLevelOutcome::Failed;
}
eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                                                       std::function<void()> i_CloseWithFailCallback,
                                                       const std::string& i_PlacementName)
{
    // No network has been started: nothing is shown and no callback will come.
    (void)i_CloseWithSuccessCallback;
    (void)i_CloseWithFailCallback;
    (void)i_PlacementName;
    return eRewardVideoCallResult::AdsMediationNotInitialized;
}

void AdsManagerBase::SetShortcutKeyPress()
{
    m_ShortcutKeyPressed = true;
}

} // namespace TavroGamesSDKSlim
