// The pools the game takes objects from, and the start-up check that each of them has a
// template: an empty pool hands out nothing, so an effect would silently never show.
// Depends on: sdk/core (PoolConfig, PoolType), platform/assets (templates).
#pragma once

#include "sdk/core/PoolConfig.h"
#include "sdk/core/PoolType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Voxloop
{

// Pools dequeued whatever the level: falling voxels, hit effects, coins, reveal smoke and the
// money icons that fly to the HUD counter.
inline constexpr TavroGamesSDKSlim::ePoolType k_AlwaysDequeuedPools[] = {
    TavroGamesSDKSlim::ePoolType::VoxelDropper, TavroGamesSDKSlim::ePoolType::HitVFX,
    TavroGamesSDKSlim::ePoolType::Coin,         TavroGamesSDKSlim::ePoolType::RevealSmokeVFX,
    TavroGamesSDKSlim::ePoolType::CoinUI,       TavroGamesSDKSlim::ePoolType::CollectableUI};

// Throws vx::AssetError naming i_ResourceName (the file i_Definitions were read from) and the
// field when a kind of i_Kinds has no entry or an entry without a template, and naming the
// template file when a falling voxel, riding or reveal figure template lacks its component.
void RequirePoolTemplates(std::string_view i_ResourceName,
                          const TavroGamesSDKSlim::DictionaryPoolTypeListPoolConfig& i_Definitions,
                          const std::vector<TavroGamesSDKSlim::ePoolType>& i_Kinds);

// Throws vx::AssetError on the "components" of the template file i_Template, saying that
// i_Component is needed and why.
void RequireComponentIn(const std::string& i_Template, const char* i_Component, const std::string& i_Why);

// RequirePoolTemplates for k_AlwaysDequeuedPools, every riding kind and every reveal kind the
// definitions list; then loads the RevealModels/<kind> template of every reveal kind they do
// not list (those pools are added at run time), so each figure kind has its template.
void CheckDequeuedPools(std::string_view i_ResourceName,
                        const TavroGamesSDKSlim::DictionaryPoolTypeListPoolConfig& i_Definitions);

} // namespace Voxloop
