// One level design: the level template to build, which figures ride, how often they spawn,
// which reveal figures are built, and the level's coins. Loaded by resource name
// ("levels/Level_01") from assets/levels/ with validation; every mistake is a vx::AssetError
// naming the file and field. Get() keeps one copy per name for the running world, so the live
// level may hold a pointer to its configuration.
// Depends on: sdk/core/PoolType, platform/assets (forward declared).
#pragma once

#include "sdk/core/PoolType.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx
{
class AssetStore;
class JsonValue;
} // namespace vx

namespace Voxloop
{

struct LevelConfig
{
    using ePoolType = TavroGamesSDKSlim::ePoolType;

    // Resource name of the level template asset the level object is created from.
    std::string LevelTemplate;
    // The model variant every activated loop segment shows.
    std::string LoopModelName;
    // Riding figure kinds, one drawn at random per new figure; each kind at most once.
    std::vector<ePoolType> TargetTypesInTheLevel;
    float MinDurationBetweenEachTargetSpawn = 0.0f; // seconds
    float MaxDurationBetweenEachTargetSpawn = 0.0f; // seconds
    int MaxTargetsAtTheSameTime = 0;                // not read by the game
    // Reveal figures, built in this order; the level completes when the last has left.
    std::vector<ePoolType> RevealTypes;
    // Construction progress of one arriving voxel; -1 selects the global value.
    float DamageForEachVoxel = 1.0f;
    int InitialLoopPartCount = 0;
    int StartingCoinAmount = 0;
    // Coin credit per voxel at the grinder's coin node; -1 selects the global amount.
    float CoinForEachVoxel = -1.0f;

    // The name it was loaded by (not part of the asset).
    std::string ResourceName;

    // The resource name of a reveal kind's template: "RevealModels/" + the kind's name.
    static std::string RevealModelName(ePoolType i_Kind);

    // Parses and validates the asset i_Name of i_Store.
    static LevelConfig Load(vx::AssetStore& i_Store, std::string_view i_Name);
    static LevelConfig Parse(const vx::JsonValue& i_Root);
    // The running world's copy, loaded on first use from the world's asset store.
    static const LevelConfig& Get(std::string_view i_Name);

    // Every other asset this configuration names: its level template and the reveal models.
    std::vector<std::string> ReferencedAssetNames() const;
};

} // namespace Voxloop
