// The coin family's earn animation asset (HUD.EarnObject.EarnObjectUIAnimData names one per
// coin-sender kind): always CoinsNumber icons, a pause curve between them, and the same linear
// and burst flights as the collectable family. Loaded once per world and validated as it loads.
// Depends on: sdk/core (CollectableAnimationData's flight records, CollectableType).
#pragma once

#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/CollectableType.h"

#include <array>
#include <string>
#include <string_view>

namespace TavroGamesSDKSlim
{

enum class eEarnObjectSpawnMode : int
{
    Linear = 0,
    Burst = 1,
};
inline constexpr std::array<const char*, 2> k_EarnObjectSpawnModeNames = {"Linear", "Burst"};

class EarnObjectUIAnimData
{
public:
    eEarnObjectSpawnMode SpawnMode = eEarnObjectSpawnMode::Burst;
    LinearFlightData LinearMode;
    BurstFlightData BurstMode;
    int CoinsNumber = 10; // at least 1
    float DelayBetweenCoins = 0.05f;
    AnimationCurve DelayBetweenCoinsCurve;
    std::string ResourceName;

    static const EarnObjectUIAnimData& Get(std::string_view i_ResourceName);
    // HUD.EarnObject's entry for the kind, else its Default entry.
    static const EarnObjectUIAnimData& Configured(eCoinSenderType i_Type);
    static EarnObjectUIAnimData Parse(const vx::JsonValue& i_Root);
};

} // namespace TavroGamesSDKSlim
