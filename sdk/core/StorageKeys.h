// Every key of the persistent preference store, in one table, so that no two writers collide.
// All keys share one flat namespace with two families of names taken from enumerations: the
// collectable balances (eCollectableType names, "Coin") and the figure locks (ePoolType names
// of riding figures, 1 = locked). A new key must not reuse any name here or in those lists.
// Depends on: the standard library only.
#pragma once

#include <array>

namespace TavroGamesSDKSlim::StorageKeys
{

// ---- storage manager -------------------------------------------------------------------
inline constexpr const char* k_GameLaunchCount = "GameLaunchCount";
inline constexpr const char* k_IsGDPRConsentGiven = "IsGDPRConsentGiven";
inline constexpr const char* k_InstallationID = "InstallationID";
inline constexpr const char* k_CurrentLevelAttempts = "CurrentLevelAttempts";
inline constexpr const char* k_TotalAttempts = "TotalAttempts";
inline constexpr const char* k_TotalGameWins = "TotalGameWins";
inline constexpr const char* k_HighScore = "HighScore";
inline constexpr const char* k_HighScoreLevel = "HighScoreLevel";
inline constexpr const char* k_CoinsAmount = "CoinsAmount";
inline constexpr const char* k_IsSFXMuted = "IsSFXMuted";
inline constexpr const char* k_IsMusicMuted = "IsMusicMuted";
inline constexpr const char* k_IsVibrationOn = "IsVibrationOn";
inline constexpr const char* k_TotalVideosWatched = "TotalVideosWatched";
inline constexpr const char* k_TotalInterstitialsWatched = "TotalInterstitialsWatched";
inline constexpr const char* k_ExtendedVariablePersistent = "ExtendedVariablePersistent";
inline constexpr const char* k_TutorialHandShown = "TutorialHandShown";
// Money sent to a counter that has not landed yet (the coin family's; the collectables' per type
// below), paid at the next launch when a run ended mid-flight.
inline constexpr const char* k_CoinsAmountInFlight = "CoinsAmountInFlight";
// Indexed by eCollectableType.
inline constexpr std::array<const char*, 1> k_CollectableInFlight = {"CoinInFlight"};

// ---- rate-us popup -------------------------------------------------------------------------
inline constexpr const char* k_RateUsLevelsBlackList = "RateUsLevelsBlackList"; // string, ""
inline constexpr const char* k_IsAllowedToShow = "IsAllowedToShow";             // int 0/1, 1

// ---- remote configuration (last received values) -------------------------------------------
inline constexpr const char* k_FlushDeviceConfig = "FlushDeviceConfig"; // string, "-1"
inline constexpr const char* k_ConfigVersion = "ConfigVersion";
inline constexpr const char* k_ABTestVersion = "ABTestVersion";
inline constexpr const char* k_MaxContinueAmount = "MaxContinueAmount";
inline constexpr const char* k_InterstitialLevelCompleteCounter = "InterstitialLevelCompleteCounter";
inline constexpr const char* k_InterstitialLevelFailedCounter = "InterstitialLevelFailedCounter";
inline constexpr const char* k_InterstitialMinLevel = "InterstitialMinLevel";
inline constexpr const char* k_RewardVideoCoolDown = "RewardVideoCoolDown";
inline constexpr const char* k_InterstitialCoolDown = "InterstitialCoolDown";
inline constexpr const char* k_IsAdsEnabled = "IsAdsEnabled";
inline constexpr const char* k_IsBannerEnabled = "IsBannerEnabled";
inline constexpr const char* k_IsInterstitialEnabled = "IsInterstitialEnabled";
inline constexpr const char* k_IsRewardVideosEnabled = "IsRewardVideosEnabled";
inline constexpr const char* k_InterstitalSessionStartEnabled = "InterstitalSessionStartEnabled";
inline constexpr const char* k_IsTestSuiteEnabled = "IsTestSuiteEnabled";
inline constexpr const char* k_IsRateUsEnabled = "IsRateUsEnabled";

// Every fixed key above (the enumeration-named families are listed with their enumerations).
inline constexpr std::array<const char*, 36> k_FixedKeys = {
    k_GameLaunchCount,
    k_IsGDPRConsentGiven,
    k_InstallationID,
    k_CurrentLevelAttempts,
    k_TotalAttempts,
    k_TotalGameWins,
    k_HighScore,
    k_HighScoreLevel,
    k_CoinsAmount,
    k_IsSFXMuted,
    k_IsMusicMuted,
    k_IsVibrationOn,
    k_TotalVideosWatched,
    k_TotalInterstitialsWatched,
    k_ExtendedVariablePersistent,
    k_TutorialHandShown,
    k_CoinsAmountInFlight,
    k_CollectableInFlight[0],
    k_RateUsLevelsBlackList,
    k_IsAllowedToShow,
    k_FlushDeviceConfig,
    k_ConfigVersion,
    k_ABTestVersion,
    k_MaxContinueAmount,
    k_InterstitialLevelCompleteCounter,
    k_InterstitialLevelFailedCounter,
    k_InterstitialMinLevel,
    k_RewardVideoCoolDown,
    k_InterstitialCoolDown,
    k_IsAdsEnabled,
    k_IsBannerEnabled,
    k_IsInterstitialEnabled,
    k_IsRewardVideosEnabled,
    k_InterstitalSessionStartEnabled,
    k_IsTestSuiteEnabled,
    k_IsRateUsEnabled,
};

} // namespace TavroGamesSDKSlim::StorageKeys
