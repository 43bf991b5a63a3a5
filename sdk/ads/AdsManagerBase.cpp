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
void AdsManagerBase::SetShortcutKeyPress()
{
    m_ShortcutKeyPressed = true;
}

} // namespace TavroGamesSDKSlim
