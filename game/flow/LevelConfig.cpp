/*
 * Turns a level's JSON resource into a checked configuration and keeps one copy per name in the
 * running world. Get looks in that cache and calls Load on a miss; Load fetches the document and
 * has Parse read and check it. The checks uphold what the level relies on, such as non-empty kind
 * lists and an ordered delay range, and each is tied to the JSON node at fault.
 */
#include "game/flow/LevelConfig.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigJson.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace Voxloop
{

namespace
{

// The running world's level configurations, one per resource name.
struct LevelConfigCache : vx::IWorldService
{
    // Each configuration has its own heap allocation, so references handed out by Get stay valid
    // while further levels are added.
    std::unordered_map<std::string, std::unique_ptr<LevelConfig>> configs;
};

} // namespace

std::string LevelConfig::RevealModelName(ePoolType i_Kind)
{
    // The model's path is built from the kind's name alone, so renaming a kind also changes which
    // resource is looked up.
    return std::string("RevealModels/") + TavroGamesSDKSlim::ToString(i_Kind);
}

// All fields are read before any value is checked, because some rules compare two fields.
LevelConfig LevelConfig::Parse(const vx::JsonValue& i_Root)
{
    LevelConfig c;
    vx::JsonObject o(i_Root);
    o.Need("LevelTemplate", c.LevelTemplate);
    o.Need("LoopModelName", c.LoopModelName);
    o.Need("TargetTypesInTheLevel", c.TargetTypesInTheLevel);
    o.Need("MinDurationBetweenEachTargetSpawn", c.MinDurationBetweenEachTargetSpawn);
    o.Need("MaxDurationBetweenEachTargetSpawn", c.MaxDurationBetweenEachTargetSpawn);
    o.Need("MaxTargetsAtTheSameTime", c.MaxTargetsAtTheSameTime);
    o.Need("RevealTypes", c.RevealTypes);
    // The one field read with Get instead of Need. Whatever value it ends up with still has to
    // pass the damage check below.
    o.Get("DamageForEachVoxel", c.DamageForEachVoxel);
    o.Need("InitialLoopPartCount", c.InitialLoopPartCount);
    o.Need("StartingCoinAmount", c.StartingCoinAmount);
    o.Need("CoinForEachVoxel", c.CoinForEachVoxel);
    o.Finish();

    std::string why;
    if (!vx::AssetStore::IsValidName(c.LevelTemplate, &why))
        i_Root.Child("LevelTemplate").Fail("a resource name inside the assets folder", why);

    // The level keeps one counter per kind; a second counter for the same kind cannot exist.
    const vx::JsonValue kinds = i_Root.Child("TargetTypesInTheLevel");
    vx::Check(!c.TargetTypesInTheLevel.empty(), kinds, "at least one riding figure kind");
    for (std::size_t i = 0; i < c.TargetTypesInTheLevel.size(); ++i)
    {
        const ePoolType kind = c.TargetTypesInTheLevel[i];
        vx::Check(TavroGamesSDKSlim::IsRidingFigure(kind), kinds.At(i), "a riding figure kind");
        // Finds the first place the kind occurs; any other index than i means a repeat. For kinds
        // A, B, A, index 2 finds index 0 and fails, and the message points to both places.
        const auto first = std::find(c.TargetTypesInTheLevel.begin(), c.TargetTypesInTheLevel.end(), kind);
        if (static_cast<std::size_t>(first - c.TargetTypesInTheLevel.begin()) != i)
            kinds.At(i).Fail(
                "each kind once",
                std::string(TavroGamesSDKSlim::ToString(kind)) + " again (also at " +
                    kinds.At(static_cast<std::size_t>(first - c.TargetTypesInTheLevel.begin())).Pointer() +
                    ")");
    }

    const vx::JsonValue minSpawn = i_Root.Child("MinDurationBetweenEachTargetSpawn");
    vx::Check(c.MinDurationBetweenEachTargetSpawn >= 0.0f, minSpawn, "seconds of at least 0");
    // Equal values are allowed and give a constant delay. A maximum below the minimum would hand
    // the level's random draw a reversed range.
    vx::Check(c.MaxDurationBetweenEachTargetSpawn >= c.MinDurationBetweenEachTargetSpawn,
              i_Root.Child("MaxDurationBetweenEachTargetSpawn"),
              "seconds of at least MinDurationBetweenEachTargetSpawn");

    // The level has no first reveal figure to build without one, and never completes.
    const vx::JsonValue reveals = i_Root.Child("RevealTypes");
    vx::Check(!c.RevealTypes.empty(), reveals, "at least one reveal figure kind");
    for (std::size_t i = 0; i < c.RevealTypes.size(); ++i)
        vx::Check(TavroGamesSDKSlim::IsRevealFigure(c.RevealTypes[i]), reveals.At(i), "a reveal figure kind");

    // Zero damage would never complete a reveal figure, so the level would never end.
    vx::Check(c.DamageForEachVoxel > 0.0f || c.DamageForEachVoxel == -1.0f,
              i_Root.Child("DamageForEachVoxel"), "number above 0, or -1 for the global value");
    // There is no upper limit here, since the number of segments is not part of this document; the
    // level cuts a larger count down to the segments it has.
    vx::Check(c.InitialLoopPartCount >= 1, i_Root.Child("InitialLoopPartCount"), "integer of at least 1");
    vx::Check(c.StartingCoinAmount >= 0, i_Root.Child("StartingCoinAmount"), "integer of at least 0");
    // Zero is a valid amount, and -1 is the only negative number accepted: -0.5 fails.
    vx::Check(c.CoinForEachVoxel >= 0.0f || c.CoinForEachVoxel == -1.0f, i_Root.Child("CoinForEachVoxel"),
              "number of at least 0, or -1 for the global amount");
    return c;
}

LevelConfig LevelConfig::Load(vx::AssetStore& i_Store, std::string_view i_Name)
{
    LevelConfig c = Parse(i_Store.Json(i_Name).Root());
    // The name is not read from the JSON, so it is filled in after parsing. A configuration made
    // by Parse alone does not get it.
    c.ResourceName = std::string(i_Name);
    return c;
}

// Reads and checks a level on its first request in a world; later requests return the same object.
// The reference lasts as long as that world's cache, which suits Level::SetLevelConfig, as it
// keeps only the address.
const LevelConfig& LevelConfig::Get(std::string_view i_Name)
{
    vx::World& world = vx::World::Current();
    auto& configs = world.Service<LevelConfigCache>().configs;
    const std::string key(i_Name);
    auto it = configs.find(key);
    if (it == configs.end())
        it =
            configs.emplace(key, std::make_unique<LevelConfig>(Load(world.Service<vx::AssetStore>(), i_Name)))
                .first;
    return *it->second;
}

// Lists the level template first, then the reveal models in order of first use.
std::vector<std::string> LevelConfig::ReferencedAssetNames() const
{
    std::vector<std::string> names;
    names.push_back(LevelTemplate);
    for (ePoolType kind : RevealTypes)
    {
        std::string name = RevealModelName(kind);
        // Parse lets a reveal kind repeat, so repeated names are dropped here: kinds X, Y, X give
        // the template and two models.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace Voxloop
