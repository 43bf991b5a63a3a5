/*
 * Forces configuration and animation assets to load at startup by calling their accessors and
 * ignoring the results. The main configuration comes first, because it names the animation assets
 * to load next.
 */
#include "sdk/core/ConfigurationCheck.h"

#include "platform/assets/AssetStore.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"
#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/EarnObjectUIAnimData.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"

namespace TavroGamesSDKSlim
{

void ValidateAllConfiguration()
{
    const GameConfig& config = *GameConfig::Instance();
    GameSettings::Instance();
    // The money animations load now too, so a broken one stops the start, not the first reward.
    const HUDVariablesEditor& hud = config.HUD;
    // An empty name skips this load.
    if (!hud.AnimationData.empty())
        AnimationData::Get(hud.AnimationData);
    // The error path is spelled out by hand, as the check runs on the loaded config, which has no
    // JSON position.
    if (!hud.EarnObject.DefaultEarnObjectUIAnimData())
        WorldAssets()
            .Json(GameConfig::k_ResourceName)
            .Root()
            .Child("HUD")
            .Child("EarnObject")
            .Child("EarnObjectUIAnimData")
            .Child("keyData")
            .Fail("an entry for Default (the fallback of every coin sender)", "none");
    // Covers every listed sender kind, beyond Default.
    for (const auto& entry : hud.EarnObject.EarnObjectUIAnimData)
        EarnObjectUIAnimData::Get(entry.second);
}

} // namespace TavroGamesSDKSlim
