#include "game/flow/Startup.h"

#include "game/flow/ConfigurationCheck.h"
#include "game/flow/GameComponents.h"
#include "game/flow/GameScene.h"
#include "game/flow/PoolCheck.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/PoolConfig.h"
#include "sdk/themes/ColorSchemeAsset.h"

#include <exception>
#include <new>
#include <string>

namespace Voxloop
{

bool PrepareAssets(vx::World& io_World, const std::string& i_AssetsDir, std::string& o_Error)
{
    // Templates name game components: their readers must be known before any template is built.
    RegisterGameComponents();
    // The check fills the running world's caches, so it must be the world being prepared.
    VX_ASSERT(&vx::World::Current() == &io_World, "PrepareAssets needs io_World to be the running world");
    try
    {
        vx::AssetStore& store = io_World.Service<vx::AssetStore>();
        if (!i_AssetsDir.empty())
        {
            VX_ASSERT(!TavroGamesSDKSlim::GameConfig::IsLoaded() &&
                          !TavroGamesSDKSlim::GameSettings::IsLoaded(),
                      "the assets folder must be chosen before anything reads the configuration");
            store.SetRoot(i_AssetsDir);
        }
        // Fills the world's configuration caches, which the game then reads.
        ValidateAllConfiguration();
        // The themes too: a theme whose structure differs from the others stops the start.
        TavroGamesSDKSlim::ColorSchemeAsset::Instance();
        // Builds the reveal templates, so a reveal kind without one is named on its level's list.
        CheckLevelsCanFinish();
        // Templates are built now too: a broken figure or level template stops the start.
        for (const std::string& name : ConfigurationAssetNames())
            vx::PrefabLibrary::Current().Template(name);
        // So is the screen container: a broken layout is reported before the scene is built.
        vx::PrefabLibrary::Current().Template(k_ScreensTemplate);
        vx::PrefabLibrary::Current().Template(k_HudTemplate);
        vx::PrefabLibrary::Current().Template(k_RateUsPopupTemplate);
        // Pool definitions and every pooled template they name.
        TavroGamesSDKSlim::DictionaryPoolTypeListPoolConfig pools;
        TavroGamesSDKSlim::LoadPoolDefinitions(TavroGamesSDKSlim::k_PoolDefinitionsAsset, pools);
        CheckDequeuedPools(TavroGamesSDKSlim::k_PoolDefinitionsAsset, pools);
        return true;
    }
    catch (const vx::AssetError& e)
    {
        o_Error = e.what();
        return false;
    }
    catch (const std::bad_alloc&)
    {
        o_Error = "not enough memory to load the assets (std::bad_alloc)";
        return false;
    }
    catch (const std::exception& e)
    {
        // Anything else a loader ran into still ends the start with one line, never an abort.
        o_Error = std::string("the assets could not be loaded: ") + e.what();
        return false;
    }
}

} // namespace Voxloop
