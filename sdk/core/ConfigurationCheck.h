// The start-up check of the SDK's configuration assets: loads GameConfig and GameSettings
// from the store and throws vx::AssetError on the first mistake, so that a bad asset stops
// the start with a message instead of failing in play. The game adds its own assets on top.
// Depends on: platform/assets (forward declared).
#pragma once

namespace vx
{
class AssetStore;
}

namespace TavroGamesSDKSlim
{

void ValidateAllConfiguration(vx::AssetStore& i_Store);

} // namespace TavroGamesSDKSlim
