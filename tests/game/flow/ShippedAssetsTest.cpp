/*
 * Checks that the pool definitions in the shipped assets load, name templates that exist, and pass
 * the check made before the game starts. The first two tests read the shipped files as they stand.
 * The third builds a temporary assets folder for each row of a table, fills the empty pools with a
 * bare template, applies the row's one change and compares the resulting error text with the
 * expected one. Game component readers have to be registered before templates are loaded, and the
 * asset store is a service of the world, so a world is needed to point it at a folder.
 */
#include "game/flow/GameComponents.h"
#include "game/flow/PoolCheck.h"
#include "game/flow/Startup.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "sdk/core/PoolConfig.h"
#include "tests/platform/assets/TempAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace TavroGamesSDKSlim;

// The shipped pool definitions load with the game's component readers: every pooled template
// they name exists and is valid, the riding figures have templates, and no pool is left without
// one (an empty pool is for content still to come, and none is to come).
TEST(ShippedAssets, PoolDefinitionsAndEveryTemplateTheyNameLoad)
{
    vx::World world;
    Voxloop::RegisterGameComponents();
    DictionaryPoolTypeListPoolConfig defs;
    LoadPoolDefinitions(k_PoolDefinitionsAsset, defs);
    for (ePoolType kind : {ePoolType::VoxelDropper, ePoolType::Coin})
        EXPECT_TRUE(defs.Contains(kind)) << ToString(kind);
    // Kinds are walked as the integers from 0 to k_PoolTypeCount - 1, which also index
    // k_PoolTypeNames, so a new riding kind is covered without editing the test.
    for (int i = 0; i < k_PoolTypeCount; ++i)
    {
        if (IsRidingFigure(static_cast<ePoolType>(i)))
        {
            EXPECT_TRUE(defs.Contains(static_cast<ePoolType>(i)))
                << k_PoolTypeNames[static_cast<std::size_t>(i)];
        }
    }
    // Only the setting that UseList selects counts: with it on, the list must not be empty; with
    // it off, the single Template must be set.
    for (const auto& [kind, config] : defs)
        EXPECT_TRUE(config.UseList ? !config.TemplateList.empty() : static_cast<bool>(config.Template))
            << ToString(kind) << " has no template";
}

TEST(ShippedAssets, TheWholeStartUpCheckPasses)
{
    vx::World world;
    std::string error;
    EXPECT_TRUE(Voxloop::PrepareAssets(world, VOXLOOP_ASSETS_DIR, error)) << error;
}

// A pool the game dequeues from with no template stops the start, naming the file and field,
// and so does a riding kind no level rides yet or a reveal kind without its RevealModels
// template; pools the game does not use yet may stay empty.
TEST(ShippedAssets, APoolTheGameDequeuesFromNeedsATemplate)
{
    using Json = nlohmann::json;
    // keyData and valueData are parallel arrays, so a kind's position in the first is also the
    // position of its definition in the second. A lambda that returns a value cannot use a fatal
    // ASSERT, so a missing kind records a failure and carries on with entry 0.
    auto indexOf = [](const Json& i_Doc, const char* i_Kind)
    {
        const Json& keys = i_Doc["PoolItemsDefinition"]["keyData"];
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == i_Kind)
                return i;
        ADD_FAILURE() << i_Kind << " is not in the shipped pools";
        return std::size_t{0};
    };
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        std::string field;                          // empty: the check passes
        const char* withoutReveal = "";             // a reveal kind whose RevealModels template is left out
        std::string asset = k_PoolDefinitionsAsset; // the file field is in
    };
    // Numbers in the expected paths, such as valueData/16 for HitVFX, are positions in the shipped
    // file. The changes look theirs up with indexOf, so after reordering the pools only these
    // texts need updating.
    const Case cases[] = {
        {"every pool filled", [](Json&) {}, ""},
        {"an unused pool empty",
         [&](Json& d) {
             // By now the pool has been given the bare template, so it is emptied again here to
             // show that the check accepts it.
             d["PoolItemsDefinition"]["valueData"][indexOf(d, "CollectableEarnMessage")]["Template"] =
                 nullptr;
         },
         ""},
        {"no hit effect",
         [&](Json& d) { d["PoolItemsDefinition"]["valueData"][indexOf(d, "HitVFX")]["Template"] = nullptr; },
         "/PoolItemsDefinition/valueData/16/Template: expected the resource name of a template (the game "
         "takes HitVFX objects from this pool), found null"},
        {"no smoke entry",
         [&](Json& d)
         {
             auto& pools = d["PoolItemsDefinition"];
             const std::size_t i = indexOf(d, "RevealSmokeVFX");
             // The same index goes from both arrays. Erasing the key alone would pair every later
             // kind with its neighbour's definition.
             pools["keyData"].erase(i);
             pools["valueData"].erase(i);
         },
         "/PoolItemsDefinition/keyData: expected an entry for RevealSmokeVFX"},
        {"a riding kind no level rides",
         [&](Json& d)
         { d["PoolItemsDefinition"]["valueData"][indexOf(d, "ChristmasGiftbox")]["Template"] = nullptr; },
         "/PoolItemsDefinition/valueData/14/Template: expected the resource name of a template (the game "
         "takes ChristmasGiftbox objects from this pool), found null"},
        {"a reveal kind no level builds, without its template", [](Json&) {},
         "RevealModels/ChristmasTreeRevealTarget", "ChristmasTreeRevealTarget"},
        {"a riding kind of a level with an empty list",
         [&](Json& d)
         {
             Json& entry = d["PoolItemsDefinition"]["valueData"][indexOf(d, "Coffee")];
             entry["UseList"] = true;
             // The list has two entries but neither names a template, so the error is expected at
             // TemplateList and not at Template.
             entry["TemplateList"] = Json::array({nullptr, ""});
         },
         "/PoolItemsDefinition/valueData/1/TemplateList: expected at least one template resource name (the "
         "game takes Coffee objects from this pool)"},
        // The falling voxels and the riding figures are what fills a reveal figure.
        {"a falling voxel template without its component",
         [&](Json& d) {
             // Fx is a valid template with no components, so it loads, and the error is expected
             // in the template's own file instead of the pool definitions.
             d["PoolItemsDefinition"]["valueData"][indexOf(d, "VoxelDropper")]["Template"] =
                 "PoolTemplates/Fx";
         },
         "/components: expected a VoxelDropper component (the game takes VoxelDropper objects from this "
         "pool), "
         "found none",
         "", "PoolTemplates/Fx"},
        {"a riding figure template without its component",
         [&](Json& d)
         {
             Json& entry = d["PoolItemsDefinition"]["valueData"][indexOf(d, "Donut")];
             entry["UseList"] = true;
             // The good Donut template comes first, so the check has to look past the first entry
             // to find the one without a Target.
             entry["TemplateList"] = Json::array({"PoolTemplates/Donut", "PoolTemplates/Fx"});
         },
         "/components: expected a Target component (the game takes Donut objects from this pool)", "",
         "PoolTemplates/Fx"},
    };
    // The shipped riding and falling voxel templates name game components.
    Voxloop::RegisterGameComponents();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a new folder and a new world, so one case's change cannot reach the next.
        // The world is declared later and is therefore destroyed first.
        vx::test::TempAssets assets;
        for (const char* folder : {"PoolTemplates", "figures"})
            std::filesystem::copy(std::filesystem::path(VOXLOOP_ASSETS_DIR) / folder,
                                  std::filesystem::path(assets.Root()) / folder,
                                  std::filesystem::copy_options::recursive);
        assets.Write("PoolTemplates/Fx", R"({"name": "Fx"})");
        for (int i = 0; i < k_PoolTypeCount; ++i)
        {
            const std::string kind = k_PoolTypeNames[static_cast<std::size_t>(i)];
            // Reveal templates are written as bare files instead of copied; the kind named in
            // withoutReveal is skipped, so its file is absent from this folder.
            if (IsRevealFigure(static_cast<ePoolType>(i)) && kind != c.withoutReveal)
                assets.Write("RevealModels/" + kind, R"({"name": "Fx"})");
        }
        assets.Edit(k_PoolDefinitionsAsset,
                    [&](Json& d)
                    {
                        // Filling comes before the case's change; the other way round it would
                        // undo the cases that set Template to null. Reading a missing key through
                        // a non-const Json inserts null, so an entry without a Template is filled
                        // too.
                        for (Json& entry : d["PoolItemsDefinition"]["valueData"])
                            if (entry["Template"].is_null())
                                entry["Template"] = "PoolTemplates/Fx";
                        c.change(d);
                    });
        vx::World world;
        world.Service<vx::AssetStore>().SetRoot(assets.Root());
        std::string error;
        try
        {
            // Either the load or the check may throw, and the case does not care which. Exceptions
            // of other types are not caught here and fail the test.
            DictionaryPoolTypeListPoolConfig defs;
            LoadPoolDefinitions(k_PoolDefinitionsAsset, defs);
            Voxloop::CheckDequeuedPools(k_PoolDefinitionsAsset, defs);
        }
        catch (const vx::AssetError& e)
        {
            error = e.what();
        }
        if (c.field.empty())
        {
            EXPECT_EQ(error, "");
            continue;
        }
        // The error must contain the file's path, then ": " and the field text; a missing reveal
        // template is searched for by its name alone. It is a substring search, so more text may
        // stand on either side.
        const std::string where = *c.withoutReveal ? c.field : assets.PathOf(c.asset) + ": " + c.field;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}
