#include "sdk/core/ConfigurationCheck.h"

#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"

namespace TavroGamesSDKSlim
{

void ValidateAllConfiguration(vx::AssetStore& i_Store)
{
    GameConfig::Load(i_Store);
    GameSettings::Load(i_Store);
}

} // namespace TavroGamesSDKSlim
