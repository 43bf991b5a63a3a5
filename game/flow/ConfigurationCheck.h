// The game's start-up check of its configuration: the SDK's assets (GameConfig, GameSettings),
// the level list and every level configuration it names, with the checks that span assets.
// Throws vx::AssetError on the first mistake, so that a mistake in the twelfth level shows at
// launch rather than when the player gets there. It reads through the running world's caches
// (GameConfig::Instance(), LevelConfig::Get), so what it checked is what the game then plays.
// Depends on: sdk/core (GameConfig, ConfigurationCheck), game/flow/LevelConfig.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Voxloop
{

// Level numbers past the end of the list cycle through entries 3 to 14.
inline constexpr std::size_t k_MinLevelListLength = 15;

// Checks the running world's configuration, loading it into the world's caches.
void ValidateAllConfiguration();

// Every asset the level configurations name (level templates, reveal models), each once, in
// the order first named; the content check loads them all.
std::vector<std::string> ConfigurationAssetNames();

} // namespace Voxloop
