#include "game/flow/ConfigurationCheck.h"

#include "game/flow/LevelConfig.h"
#include "platform/assets/AssetStore.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigurationCheck.h"
#include "sdk/core/GameConfig.h"

#include <algorithm>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;

void ValidateAllConfiguration()
{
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

    const std::vector<TavroGamesSDKSlim::ePoolType>& locked = config.GamePlay.LockedTargets;
    for (const std::string& name : levels)
    {
        const LevelConfig& level = LevelConfig::Get(name);
        // A level whose kinds are all locked could never spawn a figure.
        const bool anyFree =
            std::any_of(level.TargetTypesInTheLevel.begin(), level.TargetTypesInTheLevel.end(),
                        [&](TavroGamesSDKSlim::ePoolType i_Kind)
                        { return std::find(locked.begin(), locked.end(), i_Kind) == locked.end(); });
        if (!anyFree)
            store.Json(name)
                .Root()
                .Child("TargetTypesInTheLevel")
                .Fail("at least one kind that GamePlay.LockedTargets does not lock", "only locked kinds");
    }
}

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
