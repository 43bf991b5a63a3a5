// The game's start-up check of its configuration: the SDK's assets (GameConfig, GameSettings),
// the level list and every level configuration it names, with the checks that span assets.
// Throws vx::AssetError on the first mistake, so that a mistake in the twelfth level shows at
// launch rather than when the player gets there. It reads through the running world's caches
// (GameConfig::Instance(), LevelConfig::Get), so what it checked is what the game then plays.
// Depends on: sdk/core (GameConfig, ConfigurationCheck), game/flow/LevelConfig.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Voxloop
{

// Level numbers past the end of the list cycle through entries 3 to 14.
inline constexpr std::size_t k_MinLevelListLength = 15;
// Every level is loaded and checked at start: 1000 is years of content (the game ships 15,
// and cycles), and checking them all stays a fraction of a second.
inline constexpr std::size_t k_MaxLevelListLength = 1000;

// Arriving voxels a level may need to build all its reveal figures: the shipped levels need at
// most a few thousand; 100 000 is hours of play even with every turret upgraded.
inline constexpr std::int64_t k_MaxArrivingVoxelsPerLevel = 100000;

// Checks the running world's configuration, loading it into the world's caches.
void ValidateAllConfiguration();

// Every level's reveal figures can be completed: each reveal kind has a template (built now)
// with its ConstructionTarget and the damage per arriving voxel (the level's, or the global one
// for -1) fills all their voxels within k_MaxArrivingVoxelsPerLevel arrivals. Throws
// vx::AssetError on the level's list entry, the template or the damage field.
void CheckLevelsCanFinish();

// Every asset the level configurations name (level templates, reveal models), each once, in
// the order first named; the content check loads them all.
std::vector<std::string> ConfigurationAssetNames();

} // namespace Voxloop
