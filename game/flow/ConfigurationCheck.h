// The game's start-up check of its configuration: the SDK's assets (GameConfig, GameSettings),
// the level list and every level configuration it names, with the checks that span assets.
// Throws vx::AssetError on the first mistake, so that a mistake in the twelfth level shows at
// launch rather than when the player gets there.
// Depends on: sdk/core (GameConfig, ConfigurationCheck), game/flow/LevelConfig.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vx
{
class AssetStore;
}

namespace Voxloop
{

// Level numbers past the end of the list cycle through entries 3 to 14.
inline constexpr std::size_t k_MinLevelListLength = 15;

void ValidateAllConfiguration(vx::AssetStore& i_Store);

// Every asset the level configurations name (level templates, reveal models), each once, in
// the order first named; the content check loads them all.
std::vector<std::string> ConfigurationAssetNames(vx::AssetStore& i_Store);

} // namespace Voxloop
