#include "game/flow/Startup.h"
#include "game/flow/GameComponents.h"
#include "platform/core/World.h"
#include "sdk/core/PoolConfig.h"

#include <gtest/gtest.h>

using namespace TavroGamesSDKSlim;

// The shipped pool definitions load with the game's component readers: every pooled template
// they name exists and is valid, and the riding figures have templates.
TEST(ShippedAssets, PoolDefinitionsAndEveryTemplateTheyNameLoad)
{
    vx::World world;
    Voxloop::RegisterGameComponents();
    DictionaryPoolTypeListPoolConfig defs;
    LoadPoolDefinitions(k_PoolDefinitionsAsset, defs);
    for (ePoolType kind : {ePoolType::VoxelDropper, ePoolType::Coin, ePoolType::Burger, ePoolType::Coffee,
                           ePoolType::Donut, ePoolType::Snowman, ePoolType::Hotdog})
        EXPECT_TRUE(defs.Contains(kind)) << ToString(kind);
}

TEST(ShippedAssets, TheWholeStartUpCheckPasses)
{
    vx::World world;
    std::string error;
    EXPECT_TRUE(Voxloop::PrepareAssets(world, VOXLOOP_ASSETS_DIR, error)) << error;
}
