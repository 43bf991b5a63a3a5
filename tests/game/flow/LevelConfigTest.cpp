/*
 * Checks that level and game configuration loads from asset files, is cached, and is rejected with
 * a precise message when wrong. The first test reads the shipped assets; the others work on a
 * temporary copy, so they can edit or delete files freely. Each creates its own world and points
 * the asset store at a folder before anything is read. The tests for mistakes go through
 * ValidationError, which makes one edit, runs the full validation and hands back the message
 * without its file path.
 */
#include "game/flow/LevelConfig.h"

#include "game/flow/ConfigurationCheck.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"
#include "tests/platform/assets/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace
{

using namespace Voxloop;
using TavroGamesSDKSlim::ePoolType;

// Turns a thrown AssetError into its text, so callers can compare messages. An empty result means
// nothing was thrown; an exception of another type passes through and fails the test.
template <class Fn>
std::string ErrorOf(Fn&& i_Fn)
{
    try
    {
        i_Fn();
    }
    catch (const vx::AssetError& e)
    {
        // Copied into a string here because the text what() points to belongs to the exception,
        // which is gone after the handler.
        return e.what();
    }
    return "";
}

TEST(LevelConfigAssets, EveryShippedLevelLoadsAndTheWholeConfigurationValidates)
{
    vx::World world;
    vx::AssetStore& store = vx::AssetStore::Current();
    EXPECT_NO_THROW(ValidateAllConfiguration());

    const auto& levels = TavroGamesSDKSlim::GameConfig::Instance()->Levels.Levels;
    // Fatal, unlike the checks around it, because entries 0 and 1 are indexed further down.
    ASSERT_GE(levels.size(), k_MinLevelListLength);
    for (const std::string& name : levels)
    {
        const LevelConfig& c = LevelConfig::Get(name);
        EXPECT_EQ(c.ResourceName, name);
        EXPECT_EQ(c.LevelTemplate, "LevelTemplates/Level_Default") << name;
        EXPECT_LE(c.MinDurationBetweenEachTargetSpawn, c.MaxDurationBetweenEachTargetSpawn) << name;
    }
    // Level numbers map straight to entries below the list length; entry 0 is the first level too.
    EXPECT_EQ(levels[0], levels[1]);
    // Compares addresses, not contents: both lookups must reach the same object.
    EXPECT_EQ(&LevelConfig::Get(levels[1]), &LevelConfig::Get("levels/Level_01")); // one copy per world

    const LevelConfig first = LevelConfig::Load(store, "levels/Level_01");
    EXPECT_EQ(first.TargetTypesInTheLevel, std::vector<ePoolType>{ePoolType::Burger});
    EXPECT_EQ(first.RevealTypes, std::vector<ePoolType>{ePoolType::BurgerConstructionTarget});
    EXPECT_EQ(
        first.ReferencedAssetNames(),
        (std::vector<std::string>{"LevelTemplates/Level_Default", "RevealModels/BurgerConstructionTarget"}));

    const std::vector<std::string> all = ConfigurationAssetNames();
    EXPECT_EQ(all.front(), "LevelTemplates/Level_Default");
    EXPECT_NE(std::find(all.begin(), all.end(), "RevealModels/SnowmanConstrcutionTarget"), all.end());
    // Level_01 refers to this model, so it must be in the list; a count of exactly 1 also rules
    // out a repeat.
    EXPECT_EQ(std::count(all.begin(), all.end(), "RevealModels/BurgerConstructionTarget"), 1);
}

// The check leaves the objects it validated in the world's caches: once the files are gone
// and the store has forgotten its documents, the game still reads the same objects.
TEST(LevelConfigAssets, TheStartUpCheckFillsTheCachesTheGameReads)
{
    // Declared before the world, so it is destroyed after it.
    vx::test::TempAssets assets;
    vx::World world;
    vx::AssetStore& store = vx::AssetStore::Current();
    // Has to come before the validation: the caches must fill from the copy, whose folders are
    // deleted below.
    store.SetRoot(assets.Root());
    ValidateAllConfiguration();
    const TavroGamesSDKSlim::GameConfig* config = TavroGamesSDKSlim::GameConfig::Instance();
    const TavroGamesSDKSlim::GameSettings* settings = TavroGamesSDKSlim::GameSettings::Instance();
    // Addresses taken while the files still exist; finding the same ones later shows that nothing
    // was loaded anew.
    std::vector<const LevelConfig*> checked;
    for (const std::string& name : config->Levels.Levels)
        checked.push_back(&LevelConfig::Get(name));
    const std::vector<std::string> names = ConfigurationAssetNames();

    std::filesystem::remove_all(assets.Root() + "/config");
    std::filesystem::remove_all(assets.Root() + "/levels");
    // Deleting the files is not enough, since a document still held by the store could serve a
    // second read unnoticed.
    store.ClearCache();

    EXPECT_EQ(TavroGamesSDKSlim::GameConfig::Instance(), config);
    EXPECT_EQ(TavroGamesSDKSlim::GameSettings::Instance(), settings);
    for (std::size_t i = 0; i < checked.size(); ++i)
        EXPECT_EQ(&LevelConfig::Get(config->Levels.Levels[i]), checked[i]) << config->Levels.Levels[i];
    // The list is compared by value, so equal names in the same order are enough here.
    EXPECT_EQ(ConfigurationAssetNames(), names);
}

// The message ValidateAllConfiguration gives after i_Change to a copy of i_Asset.
std::string ValidationError(const std::string& i_Asset, const std::function<void(nlohmann::json&)>& i_Change)
{
    // A new copy for every call, so mistakes from different cases never add up. The edit is made
    // before the store is given this root.
    vx::test::TempAssets assets;
    assets.Edit(i_Asset, i_Change);
    vx::World world;
    vx::AssetStore::Current().SetRoot(assets.Root());
    const std::string msg = ErrorOf([] { ValidateAllConfiguration(); });
    const std::string prefix = assets.PathOf(i_Asset) + ": ";
    // rfind with position 0 matches only at the start. An unexpected success also ends here: the
    // empty message lacks the prefix, and the result is "wrong file: " with nothing after it.
    if (msg.rfind(prefix, 0) != 0)
        return "wrong file: " + msg;
    // Cuts off the temporary path, so that expected texts can be plain literals starting at the
    // JSON pointer, such as "/StartingCoinAmount: expected integer, found string".
    return msg.substr(prefix.size());
}

TEST(LevelConfigAssets, AMistakeInALaterLevelShowsAtLaunchWithFileAndPointer)
{
    struct Case
    {
        const char* name;
        // Edits the parsed document of the level in place.
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"kind twice",
         [](nlohmann::json& j) {
             // Index 2 repeats index 0: the message points at the later entry and names the
             // earlier one as the first place.
             j["TargetTypesInTheLevel"] = {"Burger", "Donut", "Burger"};
         },
         "/TargetTypesInTheLevel/2: expected each kind once, found Burger again (also at "
         "/TargetTypesInTheLevel/0)"},
        {"wrong type", [](nlohmann::json& j) { j["StartingCoinAmount"] = "80"; },
         "/StartingCoinAmount: expected integer, found string"},
        {"missing field", [](nlohmann::json& j) { j.erase("LoopModelName"); },
         "/LoopModelName: expected string, found nothing"},
        {"reveal kind riding",
         [](nlohmann::json& j) { j["TargetTypesInTheLevel"][1] = "DonutConstructionTarget"; },
         "/TargetTypesInTheLevel/1: expected a riding figure kind, found string \"DonutConstructionTarget\""},
        {"no reveal", [](nlohmann::json& j) { j["RevealTypes"] = nlohmann::json::array(); },
         "/RevealTypes: expected at least one reveal figure kind, found array"},
        {"swapped spawn range", [](nlohmann::json& j) { j["MaxDurationBetweenEachTargetSpawn"] = 0.5; },
         "/MaxDurationBetweenEachTargetSpawn: expected seconds of at least "
         "MinDurationBetweenEachTargetSpawn, "
         "found number 0.5"},
        {"zero damage", [](nlohmann::json& j) { j["DamageForEachVoxel"] = 0; },
         "/DamageForEachVoxel: expected number above 0, or -1 for the global value, found number 0"},
        {"no loop part", [](nlohmann::json& j) { j["InitialLoopPartCount"] = 0; },
         "/InitialLoopPartCount: expected integer of at least 1, found number 0"},
        {"template escaping", [](nlohmann::json& j) { j["LevelTemplate"] = "/LevelTemplates/Level_Default"; },
         "/LevelTemplate: expected a resource name inside the assets folder, found an absolute path"},
        {"only locked kinds",
         [](nlohmann::json& j) {
             j["TargetTypesInTheLevel"] = {"Huggy", "Rocket"};
         },
         "/TargetTypesInTheLevel: expected at least one kind that GamePlay.LockedTargets does not lock, "
         "found only "
         "locked kinds"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidationError("levels/Level_12", c.change), c.message) << c.name;
}

TEST(LevelConfigAssets, LevelListMustCoverTheCycle)
{
    EXPECT_EQ(
        ValidationError("config/GameConfig",
                        [](nlohmann::json& j)
                        {
                            // Must be a reference; a copy would be shortened and the document left
                            // as it was.
                            auto& list = j["Levels"]["Levels"];
                            // Keeps indices 0 to 9, hence "found 10". The cycle reaches index 14,
                            // which is why 15 entries are needed.
                            list.erase(list.begin() + 10, list.end());
                        }),
        "/Levels/Levels: expected at least 15 entries (levels past the end cycle through entries 3 to 14), "
        "found 10");
    // The list keeps its length and only entry 9 names a level without a file.
    const std::string missing = ValidationError("config/GameConfig", [](nlohmann::json& j)
                                                { j["Levels"]["Levels"][9] = "levels/Level_99"; });
    // Searches instead of comparing whole texts, because the complaint concerns a file other than
    // the edited one and other text can stand before this part.
    EXPECT_NE(missing.find("levels/Level_99.json: expected an asset file, found nothing"), std::string::npos)
        << missing;
}

} // namespace
