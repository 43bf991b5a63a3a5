/*
 * Runs the configuration checks that need more than one asset at a time, and collects the asset
 * names the levels refer to. The level list drives it all: each name is resolved through
 * LevelConfig::Get, and what the level holds is compared with the global settings or the reveal
 * templates. A failed check is reported through the JSON document and field that hold the mistake,
 * and that error ends the run.
 */
#include "game/flow/ConfigurationCheck.h"

#include "game/economy/ConstructionTarget.h"
#include "game/economy/RevealDamage.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/PoolCheck.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigurationCheck.h"
#include "sdk/core/GameConfig.h"

#include <algorithm>
#include <cstdint>

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;

void ValidateAllConfiguration()
{
    // The SDK's own checks come first, so the level list is read only once they have passed.
    TavroGamesSDKSlim::ValidateAllConfiguration();
    const GameConfig& config = *GameConfig::Instance();
    // The documents are already parsed and cached by the store; they only place the messages.
    vx::AssetStore& store = vx::AssetStore::Current();
    const std::vector<std::string>& levels = config.Levels.Levels;
    if (levels.size() < k_MinLevelListLength)
        store.Json(GameConfig::k_ResourceName)
            .Root()
            .Child("Levels")
            .Child("Levels")
            .Fail("at least " + std::to_string(k_MinLevelListLength) +
                      " entries (levels past the end cycle through entries 3 to 14)",
                  std::to_string(levels.size()));
    // Tested before the loop below fetches the levels by name, so an overlong list is refused
    // without that work.
    if (levels.size() > k_MaxLevelListLength)
        store.Json(GameConfig::k_ResourceName)
            .Root()
            .Child("Levels")
            .Child("Levels")
            .Fail("at most " + std::to_string(k_MaxLevelListLength) + " entries",
                  std::to_string(levels.size()));

    const std::vector<TavroGamesSDKSlim::ePoolType>& locked = config.GamePlay.LockedTargets;
    for (const std::string& name : levels)
    {
        const LevelConfig& level = LevelConfig::Get(name);
        // A level whose kinds are all locked could never spawn a figure.
        const bool anyFree =
            std::any_of(level.TargetTypesInTheLevel.begin(), level.TargetTypesInTheLevel.end(),
                        [&](TavroGamesSDKSlim::ePoolType i_Kind)
                        { return std::find(locked.begin(), locked.end(), i_Kind) == locked.end(); });
        // With A and B locked, a level listing only A fails and one listing A and C passes. An
        // empty list fails too, because any_of over nothing is false.
        if (!anyFree)
            store.Json(name)
                .Root()
                .Child("TargetTypesInTheLevel")
                .Fail("at least one kind that GamePlay.LockedTargets does not lock", "only locked kinds");
    }
}

// Takes each level in three steps: its reveal templates exist, their voxels are added up, and the
// damage is played through against that total. Existence comes first so that a missing template is
// reported on the level's own list entry instead of by the template lookup.
void CheckLevelsCanFinish()
{
    const GameConfig& config = *GameConfig::Instance();
    vx::AssetStore& store = vx::AssetStore::Current();
    std::vector<std::string> checked;
    for (const std::string& name : config.Levels.Levels)
    {
        // The list may name a level more than once; its configuration is the same each time, so
        // one pass is enough.
        if (std::find(checked.begin(), checked.end(), name) != checked.end())
            continue;
        checked.push_back(name);
        const LevelConfig& level = LevelConfig::Get(name);
        // Each reveal kind is built from its own template; named here, on the level's list.
        for (std::size_t i = 0; i < level.RevealTypes.size(); ++i)
        {
            const std::string model = LevelConfig::RevealModelName(level.RevealTypes[i]);
            if (!store.Exists(model))
                store.Json(name)
                    .Root()
                    .Child("RevealTypes")
                    .At(i)
                    .Fail("a reveal kind with a template (" + model + ")",
                          std::string("\"") + TavroGamesSDKSlim::ToString(level.RevealTypes[i]) +
                              "\" (no file " + store.PathOf(model, ".json") + ")");
        }
        std::int64_t slots = 0;
        // Each list entry counts, so a kind listed twice adds its voxels twice: 300, 300 and 500
        // make 1100 slots.
        for (ePoolType kind : level.RevealTypes)
        {
            const std::string model = LevelConfig::RevealModelName(kind);
            const vx::GameObject* figure = vx::PrefabLibrary::Current().Template(model);
            const ConstructionTarget* target = figure ? figure->GetComponent<ConstructionTarget>() : nullptr;
            // This call has to throw, since target is dereferenced right after it.
            if (!target)
                RequireComponentIn(model, "ConstructionTarget",
                                   "the level builds its reveal figures from it");
            slots += static_cast<std::int64_t>(target->Voxels.size());
        }
        // Only exactly -1 selects the global damage. Any other value is taken as the level's own,
        // and zero or another negative then fails the arrival test below.
        const bool global = level.DamageForEachVoxel == -1.0f;
        const float damage = global ? config.GamePlay.DamageForEachVoxel : level.DamageForEachVoxel;
        // All figures are treated as one row of slots. The count is stepped, not divided, because
        // damage beyond the unpaid part of a slot can be lost: at 0.4 a slot goes 1, 0.6, 0.2,
        // filled, so 10 slots take 30 arrivals and not 25. A result of the limit plus one means
        // too many or never.
        const std::int64_t arrivals = RevealArrivalsToComplete(slots, damage, k_MaxArrivingVoxelsPerLevel);
        if (arrivals <= k_MaxArrivingVoxelsPerLevel)
            continue;
        // The error goes to the document that supplied the damage. A level may leave the field
        // out, hence the text for a missing value; at the default of 1 each arrival fills one
        // slot, so only a level with more than 100000 voxels gets here that way.
        const vx::JsonValue field =
            global
                ? store.Json(GameConfig::k_ResourceName).Root().Child("GamePlay").Child("DamageForEachVoxel")
                : store.Json(name).Root().Child("DamageForEachVoxel");
        field.Fail("a damage per arriving voxel with which the reveal figures of " + name + " (" +
                       std::to_string(slots) + " voxels) complete within " +
                       std::to_string(k_MaxArrivingVoxelsPerLevel) + " arriving voxels",
                   field ? field.Describe() : "nothing (the default 1)");
    }
}

// Searching the result before each insertion drops repeats within a level and across levels while
// keeping the order.
std::vector<std::string> ConfigurationAssetNames()
{
    std::vector<std::string> names;
    for (const std::string& level : GameConfig::Instance()->Levels.Levels)
        for (std::string& name : LevelConfig::Get(level).ReferencedAssetNames())
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    return names;
}

} // namespace Voxloop
