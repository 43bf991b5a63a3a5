/*
 * Fetches the current asset store out of line, so the header can forward declare its type.
 */
#include "sdk/core/SingletonAsset.h"

#include "platform/assets/AssetStore.h"

namespace TavroGamesSDKSlim
{

vx::AssetStore& WorldAssets()
{
    return vx::AssetStore::Current();
}

} // namespace TavroGamesSDKSlim
