// The rate-us looks: the shipped ones load, and a broken one is named with its file and field.
#include "sdk/services/RateUsPopupSchema.h"

#include "platform/assets/AssetStore.h"
#include "platform/json/AssetError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace TavroGamesSDKSlim;

namespace
{

TEST(RateUsPopupSchema, TheShippedLooksLoadWithDistinctStars)
{
    vx::AssetStore store;
    // The macro points at the real assets folder, so a mistake in a shipped look fails here.
    store.SetRoot(VOXLOOP_ASSETS_DIR);
    for (const char* name : {"UI/RateUs/Sunny", "UI/RateUs/Mint"})
    {
        const RateUsPopupSchema schema = RateUsPopupSchema::Load(store, name);
        EXPECT_EQ(schema.Name, name);
        EXPECT_NE(schema.StarOn, schema.StarOff);
        EXPECT_EQ(schema.TitleTextColor, glm::vec4(1.0f));
    }
}

TEST(RateUsPopupSchema, ABrokenLookNamesItsFileFieldAndWhatWasExpected)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("voxloop-rateus-schema-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "UI" / "RateUs");
    fs::create_directories(root / "UI" / "Sprites");
    // One picture under three names gives each sprite path in the good look a real file, so a case
    // fails for its own change alone.
    for (const char* sprite : {"StarOn", "StarOff", "Panel"})
        fs::copy_file(fs::path(VOXLOOP_ASSETS_DIR) / "UI/Sprites/StarOn.png",
                      root / "UI/Sprites" / (std::string(sprite) + ".png"));
    const nlohmann::json good = {{"PanelBg", "UI/Sprites/Panel"},   {"TitleBg", "UI/Sprites/Panel"},
                                 {"TitleTextColor", "#FFFFFF"},     {"StarOn", "UI/Sprites/StarOn"},
                                 {"StarOff", "UI/Sprites/StarOff"}, {"YesButtonBg", "UI/Sprites/Panel"},
                                 {"YesButtonTextColor", "#FFFFFF"}};
    struct Case
    {
        std::function<void(nlohmann::json&)> change;
        const char* message; // after "<file>: "
    };
    // The last message stops after the field's name, so the wording that follows an unknown field
    // is left open.
    const Case cases[] = {
        {[](nlohmann::json& j) { j.erase("StarOff"); },
         "/StarOff: expected the resource name of a sprite, found nothing"},
        {[](nlohmann::json& j) { j["PanelBg"] = "UI/Sprites/Gone"; },
         "/PanelBg: expected the resource name of a PNG under the assets folder, found string "
         "\"UI/Sprites/Gone\""},
        {[](nlohmann::json& j) { j["StarOff"] = "UI/Sprites/StarOn"; },
         "/StarOff: expected a sprite other than StarOn's, found \"UI/Sprites/StarOn\""},
        {[](nlohmann::json& j) { j["StarColour"] = "#FFFFFF"; }, "/StarColour"},
    };
    for (const Case& c : cases)
    {
        // Each case edits a fresh copy, so changes do not pile up.
        nlohmann::json j = good;
        c.change(j);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(root / "UI/RateUs/Bad.json") << j.dump();
        // The cases share one file name, and a new store cannot hand back what an earlier case
        // loaded.
        vx::AssetStore store;
        store.SetRoot(root.string());
        try
        {
            RateUsPopupSchema::Load(store, "UI/RateUs/Bad");
            // Reached only if Load did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted: " << c.message;
        }
        catch (const vx::AssetError& e)
        {
            const std::string what = e.what();
            // A search and not an equality, so the error may carry more text around the part that
            // is checked.
            EXPECT_NE(what.find(store.PathOf("UI/RateUs/Bad", ".json") + ": " + c.message), std::string::npos)
                << what;
        }
    }
    fs::remove_all(root);
}

} // namespace
