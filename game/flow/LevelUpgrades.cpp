// The level's upgrade and power-up operations and its pauses around ads: turrets added front
// to back, the lowest-ranked turret upgraded, income raised, the two timed power-ups granted
// by rewarded videos, the counters the upgrade buttons price by, and the game paused while a
// video or an interstitial shows.
#include "game/economy/ConstructionTarget.h"
#include "game/flow/Level.h"
#include "game/track/LoopPart.h"
#include "game/track/TurretSpot.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/RewardVideoPlacementIDs.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"

namespace Voxloop
{

using TavroGamesSDKSlim::AdsManagerBase;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::GameManagerBase;
using TavroGamesSDKSlim::RewardVideoPlacementIDs;

namespace
{

// The state machine's pause and resume; without one (tools, tests) nothing is paused.
void PauseTheGame()
{
    if (GameManagerBase* game = GameManagerBase::BaseInstance())
        game->PauseGame();
}
void UnPauseTheGame()
{
    if (GameManagerBase* game = GameManagerBase::BaseInstance())
        game->UnPauseGame();
}

// Segment index of the reference turret of the turret upgrade.
constexpr std::size_t k_ReferenceLoopPartIndex = 2;
constexpr float k_SlowDownStartDelaySeconds = 0.1f;

} // namespace

// ---- event wiring -----------------------------------------------------------------------

void Level::SubscribeAdsAndReveal()
{
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Add<&Level::HandleRewardedVideoStart>(this);
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.Add<&Level::HandleRewardedVideoFinish>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Add<&Level::HandleInterstitialStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.CloseEvent.Add<&Level::HandleInterstitialEnd>(this);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent.Add<&Level::HandleInterstitialFail>(this);
    ConstructionTarget::OnTargetConstructedEvent.Add<&Level::HandleConstructionCompleted>(this);
    ConstructionTarget::OnTargetExittedScreen.Add<&Level::HandleConstructionTargetExittedScreen>(this);
}

void Level::UnsubscribeAdsAndReveal()
{
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Remove<&Level::HandleRewardedVideoStart>(this);
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.Remove<&Level::HandleRewardedVideoFinish>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Remove<&Level::HandleInterstitialStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.CloseEvent.Remove<&Level::HandleInterstitialEnd>(this);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent.Remove<&Level::HandleInterstitialFail>(this);
    ConstructionTarget::OnTargetConstructedEvent.Remove<&Level::HandleConstructionCompleted>(this);
    ConstructionTarget::OnTargetExittedScreen.Remove<&Level::HandleConstructionTargetExittedScreen>(this);
}

// ---- turrets ------------------------------------------------------------------------------

bool Level::TryAddTurret(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel)
{
    const bool added = TryAddingANewTurret(i_ShouldApplyAction);
    if (added && i_ShouldApplyAction && i_ShouldIncreaseLevel)
        CurrentAddedLevel += 1;
    return added;
}

// The lowest-levelled shown turret of the active segments, the reference turret (first
// turret of the third segment) winning ties. Only when the reference turret wins at the
// last level is nothing left to upgrade.
bool Level::TryUpgradeTheLowestRankedTurret(bool i_ShouldApplyAction)
{
    // Without a third segment carrying a turret there is no reference turret: nothing to
    // compare against, so the upgrade counts as impossible instead of reading past the chain.
    if (m_LoopParts.size() <= k_ReferenceLoopPartIndex)
        return false;
    LoopPart* referencePart = m_LoopParts[k_ReferenceLoopPartIndex].Get();
    TurretSpot* reference = referencePart ? referencePart->GetFirstTurret() : nullptr;
    if (!reference)
        return false;

    int best = reference->Level();
    TurretSpot* chosen = reference;
    for (const auto& handle : m_LoopParts)
    {
        const LoopPart* part = handle.Get();
        if (!part || !part->IsActive())
            continue;
        TurretSpot* lowest = part->GetLowestRankedTurret();
        if (lowest && lowest->Level() < best)
        {
            chosen = lowest;
            best = lowest->Level();
        }
    }

    if (chosen == reference)
    {
        const int levels = static_cast<int>(GameConfig::Instance()->GamePlay.TurretLevels.size());
        if (reference->Level() >= levels - 1)
            return false;
    }
    if (i_ShouldApplyAction)
        chosen->Upgrade();
    return true;
}

bool Level::TryUpgradeTurrets(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel)
{
    const bool upgraded = TryUpgradeTheLowestRankedTurret(i_ShouldApplyAction);
    if (upgraded && i_ShouldApplyAction && i_ShouldIncreaseLevel)
        CurrentTurretLevel += 1;
    return upgraded;
}

void Level::UpgradeIncomeLevel()
{
    CurrentIncomeLevel += 1;
}

// ---- the counters the buttons price by ---------------------------------------------------------------

int Level::UpgradeCounter(eUpgradeKind i_Kind) const
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        return CurrentLoopLevel;
    case eUpgradeKind::AddTurret:
        return CurrentAddedLevel;
    case eUpgradeKind::Turrets:
        return CurrentTurretLevel;
    case eUpgradeKind::Income:
        return CurrentIncomeLevel;
    }
    return 1;
}

void Level::SetUpgradeCounter(eUpgradeKind i_Kind, int i_Value)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        CurrentLoopLevel = i_Value;
        break;
    case eUpgradeKind::AddTurret:
        CurrentAddedLevel = i_Value;
        break;
    case eUpgradeKind::Turrets:
        CurrentTurretLevel = i_Value;
        break;
    case eUpgradeKind::Income:
        CurrentIncomeLevel = i_Value;
        break;
    }
}

// ---- power-ups ------------------------------------------------------------------------------
//
// Both timers count game time whole second by whole second down to 0. Started while the game
// is paused (coming from a rewarded video it still is) they start paused, and the resume's
// toggle starts them. A second activation while one runs starts a second timer; the first
// still ends the effect when it completes.

void Level::ActivateFireRatePowerUp()
{
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    CurrentFireRatePowerUpValue = gameplay.FireRateMultiplierWithPowerup;
    const int seconds = gameplay.EffectTimeForFireRate;
    m_FireRatePowerupCountDown = seconds;
    m_FireRateCoolDownTween = vx::TweenEngine::Current()
                                  .Int(seconds, 0, static_cast<float>(seconds),
                                       [this](int i_Value) { m_FireRatePowerupCountDown = i_Value; })
                                  .SetEase(vx::EaseType::Linear)
                                  .SetTarget(this)
                                  .OnComplete(
                                      [this]()
                                      {
                                          CurrentFireRatePowerUpValue = 1.0f;
                                          RaiseFireRatePowerupEnded();
                                      });
    if (IsGamePaused)
        m_FireRateCoolDownTween.Pause();
}

void Level::ActivateSlowDownVoxelsPowerUp()
{
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    CurrentSlowDownPowerUpValue = gameplay.SlowDownWithPowerup;
    const int seconds = gameplay.EffectTimeForSlowDown;
    m_SlowDownPowerupCountDown = seconds;
    m_SlowDownCoolDownTween = vx::TweenEngine::Current()
                                  .Int(seconds, 0, static_cast<float>(seconds),
                                       [this](int i_Value) { m_SlowDownPowerupCountDown = i_Value; })
                                  .SetEase(vx::EaseType::Linear)
                                  .SetTarget(this)
                                  .OnComplete(
                                      [this]()
                                      {
                                          CurrentSlowDownPowerUpValue = 0.0f;
                                          RaiseSlowDownPowerupEnded();
                                          UpdateVoxelTargetSpeeds();
                                      });
    if (IsGamePaused)
        m_SlowDownCoolDownTween.Pause();
}

// ---- ad pauses ------------------------------------------------------------------------------

void Level::HandleRewardedVideoStart(const std::string& i_Placement)
{
    (void)i_Placement;
    PauseTheGame();
}

void Level::HandleRewardedVideoFinish(const std::string& i_Placement, bool i_IsRVSuccess)
{
    if (i_IsRVSuccess)
    {
        if (i_Placement == RewardVideoPlacementIDs::SlowDownPowerup)
            vx::TweenEngine::Current()
                .DelayedCall(
                    k_SlowDownStartDelaySeconds, [this]() { ActivateSlowDownVoxelsPowerUp(); }, true)
                .SetTarget(this);
        else if (i_Placement == RewardVideoPlacementIDs::FireRatePowerup)
            ActivateFireRatePowerUp();
        else if (i_Placement == RewardVideoPlacementIDs::UnlockNewVoxelTarget)
        {
            if (ConstructionTarget* figure = CurrentRevealFigure())
                figure->MoveOut(false);
        }
    }
    UnPauseTheGame();
}

void Level::HandleInterstitialStart(const std::string& i_Placement)
{
    (void)i_Placement;
    PauseTheGame();
}

void Level::HandleInterstitialEnd(const std::string& i_Placement)
{
    (void)i_Placement;
    UnPauseTheGame();
}

void Level::HandleInterstitialFail(const std::string& i_Placement,
                                   const TavroGamesSDKSlim::IAdNetworkError& i_AdNetworkError)
{
    (void)i_Placement;
    (void)i_AdNetworkError;
    UnPauseTheGame();
}

} // namespace Voxloop
