#include "sdk/ads/AdsManagerBase.h"

#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"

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

void AdsManagerBase::ShowInterstitial(const std::string& i_Placement)
{
    // No network has been started: nothing to show, so no open or close will come.
    (void)i_Placement;
}

bool AdsManagerBase::IsInterstitialCoolDownSatisfied() const
{
    return StorageManager::Instance()->InterstitialCoolDownCounter <= 0;
}

int AdsManagerBase::InterstitialMinLevel() const
{
    return GameConfig::Instance()->AdsMediation.InterstitialMinLevel();
}

void AdsManagerBase::SetShortcutKeyPress()
{
    m_ShortcutKeyPressed = true;
}

} // namespace TavroGamesSDKSlim
