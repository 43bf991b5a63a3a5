#include "sdk/core/ConfigurationCheck.h"

#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"

namespace TavroGamesSDKSlim
{

void ValidateAllConfiguration()
{
    GameConfig::Instance();
    GameSettings::Instance();
}

} // namespace TavroGamesSDKSlim
