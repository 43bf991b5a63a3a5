// The keys of the object pools: every riding figure, reveal figure, effect and UI icon kind.
// The names are the names of holder objects, the prefixes of pooled objects' names, figure
// lock keys in storage and parts of reveal model resource names, so they are written exactly
// as stored (ChrismnasGingerMan, SnowmanConstrcutionTarget included).
// Depends on: the standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace TavroGamesSDKSlim
{

enum class ePoolType : int
{
    CoinUI = 0,
    CollectableUI = 1,
    CollectableEarnMessage = 2,
    Bullet = 3,
    HitVFX = 4,
    Coin = 5,
    Burger = 6,
    Coffee = 7,
    Donut = 8,
    Snowman = 9,
    Hotdog = 10,
    BurgerConstructionTarget = 11,
    CoffeeConstructionTarget = 12,
    DonutConstructionTarget = 13,
    SnowmanConstrcutionTarget = 14,
    HotDogConstructionTarget = 15,
    VoxelDropper = 16,
    Huggy = 17,
    AmongUs = 18,
    RainbowMonster = 19,
    Scarecrow = 20,
    RevealSmokeVFX = 21,
    Rocket = 22,
    ChristmasDeer = 23,
    ChrismnasGingerMan = 24,
    ChristmasSanta = 25,
    ChristmasTree = 26,
    ChristmasGiftbox = 27,
    ChristmasDeerRevealTarget = 28,
    ChrismnasGingerManRevealTarget = 29,
    ChristmasSantaRevealTarget = 30,
    ChristmasTreeRevealTarget = 31,
    ChristmasGiftboxRevealTarget = 32,
};

inline constexpr int k_PoolTypeCount = 33;

// Indexed by the enumeration's value.
inline constexpr std::array<const char*, k_PoolTypeCount> k_PoolTypeNames = {
    "CoinUI",
    "CollectableUI",
    "CollectableEarnMessage",
    "Bullet",
    "HitVFX",
    "Coin",
    "Burger",
    "Coffee",
    "Donut",
    "Snowman",
    "Hotdog",
    "BurgerConstructionTarget",
    "CoffeeConstructionTarget",
    "DonutConstructionTarget",
    "SnowmanConstrcutionTarget",
    "HotDogConstructionTarget",
    "VoxelDropper",
    "Huggy",
    "AmongUs",
    "RainbowMonster",
    "Scarecrow",
    "RevealSmokeVFX",
    "Rocket",
    "ChristmasDeer",
    "ChrismnasGingerMan",
    "ChristmasSanta",
    "ChristmasTree",
    "ChristmasGiftbox",
    "ChristmasDeerRevealTarget",
    "ChrismnasGingerManRevealTarget",
    "ChristmasSantaRevealTarget",
    "ChristmasTreeRevealTarget",
    "ChristmasGiftboxRevealTarget",
};

// The stored name ("Burger"); "?" for a value outside the enumeration.
inline const char* ToString(ePoolType i_Type)
{
    const int i = static_cast<int>(i_Type);
    return i >= 0 && i < k_PoolTypeCount ? k_PoolTypeNames[static_cast<std::size_t>(i)] : "?";
}

// Exact, case-sensitive match of a stored name.
inline bool TryParsePoolType(std::string_view i_Name, ePoolType& o_Type)
{
    for (int i = 0; i < k_PoolTypeCount; ++i)
    {
        if (i_Name == k_PoolTypeNames[static_cast<std::size_t>(i)])
        {
            o_Type = static_cast<ePoolType>(i);
            return true;
        }
    }
    return false;
}

// Kinds that ride the track (spawned by the level, locked and unlocked by reveal figures).
inline constexpr bool IsRidingFigure(ePoolType i_Type)
{
    switch (i_Type)
    {
    case ePoolType::Burger:
    case ePoolType::Coffee:
    case ePoolType::Donut:
    case ePoolType::Snowman:
    case ePoolType::Hotdog:
    case ePoolType::Huggy:
    case ePoolType::AmongUs:
    case ePoolType::RainbowMonster:
    case ePoolType::Scarecrow:
    case ePoolType::Rocket:
    case ePoolType::ChristmasDeer:
    case ePoolType::ChrismnasGingerMan:
    case ePoolType::ChristmasSanta:
    case ePoolType::ChristmasTree:
    case ePoolType::ChristmasGiftbox:
        return true;
    default:
        return false;
    }
}

// Kinds built beside the grinder from fallen voxels (templates under "RevealModels/").
inline constexpr bool IsRevealFigure(ePoolType i_Type)
{
    switch (i_Type)
    {
    case ePoolType::BurgerConstructionTarget:
    case ePoolType::CoffeeConstructionTarget:
    case ePoolType::DonutConstructionTarget:
    case ePoolType::SnowmanConstrcutionTarget:
    case ePoolType::HotDogConstructionTarget:
    case ePoolType::ChristmasDeerRevealTarget:
    case ePoolType::ChrismnasGingerManRevealTarget:
    case ePoolType::ChristmasSantaRevealTarget:
    case ePoolType::ChristmasTreeRevealTarget:
    case ePoolType::ChristmasGiftboxRevealTarget:
        return true;
    default:
        return false;
    }
}

} // namespace TavroGamesSDKSlim
