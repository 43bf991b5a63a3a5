// The rewarded-video placements: the string travels with a request to the network and back
// in every callback, and listeners compare it to know which reward to grant.
// Depends on: nothing.
#pragma once

namespace TavroGamesSDKSlim
{

struct RewardVideoPlacementIDs
{
    static constexpr const char* None = "None";
    static constexpr const char* LevelFailedRevive_ReviveRV = "LevelFailedRevive_ReviveRV";
    static constexpr const char* LevelCompleted_ClaimRV = "LevelCompleted_ClaimRV";
    static constexpr const char* SlowDownPowerup = "SlowDownPowerup";
    static constexpr const char* FireRatePowerup = "FireRatePowerup";
    static constexpr const char* UnlockNewVoxelTarget = "UnlockNewVoxelTarget";
    // Developer tools only.
    static constexpr const char* Debug = "Debug";
    static constexpr const char* TestPlacement = "TestPlacement";
};

} // namespace TavroGamesSDKSlim
