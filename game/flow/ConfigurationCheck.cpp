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

void ValidateAllConfiguration(vx::AssetStore& i_Store)
{
    TavroGamesSDKSlim::ValidateAllConfiguration(i_Store);
    const std::unique_ptr<GameConfig> config = GameConfig::Load(i_Store);
    const std::vector<std::string>& levels = config->Levels.Levels;
    const vx::JsonValue list =
        i_Store.Json(GameConfig::k_ResourceName).Root().Child("Levels").Child("Levels");
    if (levels.size() < k_MinLevelListLength)
        list.Fail("at least " + std::to_string(k_MinLevelListLength) +
                      " entries (levels past the end cycle through entries 3 to 14)",
                  std::to_string(levels.size()));

    const std::vector<TavroGamesSDKSlim::ePoolType>& locked = config->GamePlay.LockedTargets;
    for (const std::string& name : levels)
    {
        const LevelConfig level = LevelConfig::Load(i_Store, name);
        // A level whose kinds are all locked could never spawn a figure.
        const bool anyFree =
            std::any_of(level.TargetTypesInTheLevel.begin(), level.TargetTypesInTheLevel.end(),
                        [&](TavroGamesSDKSlim::ePoolType i_Kind)
                        { return std::find(locked.begin(), locked.end(), i_Kind) == locked.end(); });
        if (!anyFree)
            i_Store.Json(name)
                .Root()
                .Child("TargetTypesInTheLevel")
                .Fail("at least one kind that GamePlay.LockedTargets does not lock", "only locked kinds");
    }
}

std::vector<std::string> ConfigurationAssetNames(vx::AssetStore& i_Store)
{
    const std::unique_ptr<GameConfig> config = GameConfig::Load(i_Store);
    std::vector<std::string> names;
    for (const std::string& level : config->Levels.Levels)
        for (std::string& name : LevelConfig::Load(i_Store, level).ReferencedAssetNames())
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    return names;
}

} // namespace Voxloop
