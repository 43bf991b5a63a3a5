// The start-up check of the SDK's configuration assets: loads GameConfig and GameSettings
// into the running world's slots (the objects the game then reads) and throws vx::AssetError
// on the first mistake, so that a bad asset stops the start with a message instead of failing
// in play. The game adds its own assets on top.
// Depends on: sdk/core (GameConfig, GameSettings).
#pragma once

namespace TavroGamesSDKSlim
{

void ValidateAllConfiguration();

} // namespace TavroGamesSDKSlim
