/*
 * Checks the functions that edit a theme document in place, a JSON object with a Themes array and
 * a SelectedThemeID. Apart from the name cases and the shipped file, the tests work on a small
 * two-theme document whose themes share one structure but differ in values. StructureDifference
 * ties the tests together: it returns an empty string while the themes match, and structural edits
 * must keep it so. An edit that cannot be made throws EditError and must leave the document
 * unchanged.
 */
#include "tools/themeedit/lib/ThemeEdit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

using namespace Voxloop::ThemeEdit;

// Two themes of one light and one group holding one material with one colour entry.
Json TwoThemes()
{
    const Json theme = Json::parse(R"({
        "ColorID": 0, "Name": "Day", "UsedDuringGame": true,
        "Lighting": {"AmbientLightMode": "Trilight", "BackgroundTop": "#FFFFFF", "BackgroundBottom": "#FFFFFF",
                     "Lights": [{"Name": "Sun", "Description": "", "Rotation": [1, 2, 3], "Color": "#FFFFFF",
                                 "Intensity": 1, "UseShadows": true}]},
        "Fog": {"Enabled": true},
        "Materials": {"MaterialGroups": [{"Name": "Track", "Materials": [
            {"Material": "Track", "Description": "", "Properties": [
                {"PropertyName": "_Color", "PropertyType": "Color", "Value": "#112233"}]}]}]}})");
    // A copy with another id, name and colour but the same structure, so the themes match while
    // their values can still be told apart.
    Json night = theme;
    night["ColorID"] = 1;
    night["Name"] = "Night";
    night["Materials"]["MaterialGroups"][0]["Materials"][0]["Properties"][0]["Value"] = "#000000";
    // SelectedThemeID is used as a position in Themes, not as a ColorID; here 1 means Night.
    return Json{{"SelectedThemeID", 1}, {"Themes", Json::array({theme, night})}};
}

const Json& Props(const Json& i_Doc, std::size_t i_Theme)
{
    // The reference points into the document passed in, so it must not be kept across an edit.
    return i_Doc["Themes"][i_Theme]["Materials"]["MaterialGroups"][0]["Materials"][0]["Properties"];
}

TEST(ThemeEditNames, NewThemeNamesAndIds)
{
    // A trailing "copy" is dropped before the number is raised, so "Dusk 3 copy" becomes "Dusk 3"
    // and then "Dusk 4". A name without a number gets 1, and an empty one falls back to "Theme".
    const std::pair<const char*, const char*> cases[] = {{"", "Theme 1"},
                                                         {"Dusk", "Dusk 1"},
                                                         {"Dusk 3", "Dusk 4"},
                                                         {"Dusk 3 copy", "Dusk 4"},
                                                         {"Dusk copy", "Dusk 1"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NextThemeName(in), out) << in;
    Json doc = TwoThemes();
    doc["Themes"][0]["ColorID"] = 2;
    // Ids 2 and 1 are taken, so the gap at 0 is used and not the next number, 3.
    EXPECT_EQ(NextFreeColorId(doc), 0);
}

TEST(ThemeEditThemes, DuplicateRemoveAndMoveKeepTheSelectionOnItsTheme)
{
    Json doc = TwoThemes(); // "Night" selected
    DuplicateTheme(doc, "Day");
    EXPECT_EQ(doc["Themes"][1]["Name"], "Day copy");
    EXPECT_EQ(doc["Themes"][1]["ColorID"], 2);
    // The copy went in at index 1 and pushed Night to 2, so the selection must have moved from 1
    // to 2 with it.
    EXPECT_EQ(doc["Themes"][doc["SelectedThemeID"].get<int>()]["Name"], "Night");
    ReorderTheme(doc, "Night", eDirection::Up);
    EXPECT_EQ(doc["Themes"][doc["SelectedThemeID"].get<int>()]["Name"], "Night");
    ReorderTheme(doc, "Day", eDirection::Up); // already first: stays
    EXPECT_EQ(doc["Themes"][0]["Name"], "Day");
    RemoveTheme(doc, "Night");
    // The order was Day, Night, Day copy. Removing the selected Night passes the selection to the
    // theme that takes its place.
    EXPECT_EQ(doc["Themes"][doc["SelectedThemeID"].get<int>()]["Name"], "Day copy");
    RemoveTheme(doc, "Day");
    // Only one theme is left, and the last one cannot be removed.
    EXPECT_THROW(RemoveTheme(doc, "Day copy"), EditError);
    CreateTheme(doc);
    EXPECT_EQ(doc["Themes"][1]["Name"], "Day 1");
    EXPECT_EQ(StructureDifference(doc), "");
}

TEST(ThemeEditStructure, EveryEditReachesEveryThemeAndKeepsItsValues)
{
    Json doc = TwoThemes();
    AddProperty(doc, "Track", "Track",
                {{"PropertyName", "_Glossiness"}, {"PropertyType", "Float"}, {"Value", 0.4}});
    AddLight(doc, "Moon", "night fill");
    AddMaterialGroup(doc, "Effects");
    AddMaterial(doc, "Effects", "Coin", "",
                {{"PropertyName", "_Color"}, {"PropertyType", "Color"}, {"Value", "#FFCC00"}});
    // Up and then down cancel out, so the group is back at index 1 for the checks below.
    ReorderMaterialGroup(doc, "Effects", eDirection::Up);
    ReorderMaterialGroup(doc, "Effects", eDirection::Down);
    RenameMaterialGroup(doc, "Effects", "Sparkles");
    ASSERT_EQ(StructureDifference(doc), "");
    for (std::size_t t = 0; t < 2; ++t)
    {
        ASSERT_EQ(Props(doc, t).size(), 2u);
        EXPECT_EQ(Props(doc, t)[1]["PropertyName"], "_Glossiness");
        EXPECT_EQ(doc["Themes"][t]["Lighting"]["Lights"][1]["Name"], "Moon");
        EXPECT_EQ(doc["Themes"][t]["Materials"]["MaterialGroups"][1]["Name"], "Sparkles");
    }
    // Each theme's own value of the older entry is untouched.
    EXPECT_EQ(Props(doc, 1)[0]["Value"], "#000000");

    RemoveProperty(doc, "Track", "Track", "_Color");
    EXPECT_EQ(Props(doc, 1)[0]["PropertyName"], "_Glossiness");
    RemoveLight(doc, "Sun");
    RemoveMaterial(doc, "Sparkles", "Coin");
    RemoveMaterialGroup(doc, "Sparkles");
    EXPECT_EQ(StructureDifference(doc), "");
    EXPECT_EQ(doc["Themes"][1]["Lighting"]["Lights"][0]["Name"], "Moon");
}

TEST(ThemeEditStructure, RefusedEditsLeaveTheDocumentAlone)
{
    const Json original = TwoThemes();
    struct Case
    {
        const char* label;
        void (*edit)(Json&);
    };
    const Case cases[] = {
        {"last property",
         [](Json& d)
         {
             RemoveProperty(d, "Track", "Track", "_Color");
         }},
        {"last group",
         [](Json& d)
         {
             RemoveMaterialGroup(d, "Track");
         }},
        {"listed property",
         [](Json& d)
         {
             AddProperty(d, "Track", "Track",
                         {{"PropertyName", "_Color"}, {"PropertyType", "Color"}, {"Value", 1}});
         }},
        {"listed material",
         [](Json& d)
         {
             AddMaterial(d, "Track", "Track", "", {{"PropertyName", "_Color"}, {"PropertyType", "Color"}});
         }},
        {"listed light",
         [](Json& d)
         {
             AddLight(d, "Sun", "");
         }},
        {"unknown group",
         [](Json& d)
         {
             RemoveMaterialGroup(d, "Nope");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case edits a fresh copy, so one refused edit cannot affect the next.
        Json doc = original;
        EXPECT_THROW(c.edit(doc), EditError);
        // Comparing the whole document also catches an edit that changed one theme before it
        // threw.
        EXPECT_EQ(doc, original);
    }
}

TEST(ThemeEditStructure, ADifferenceNamesTheTheme)
{
    Json doc = TwoThemes();
    doc["Themes"][1]["Lighting"]["Lights"][0]["Name"] = "Moon";
    // The later theme is reported as differing, with the first as the reference.
    EXPECT_EQ(StructureDifference(doc), R"(theme "Night" differs in structure from theme "Day")");
}

TEST(ThemeEditStructure, ShippedThemesShareOneStructure)
{
    std::ifstream in(VOXLOOP_ASSETS_DIR "/themes/ColorSchemes.json");
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be read gives empty text, which makes the parse throw and the test fail.
    EXPECT_EQ(StructureDifference(Json::parse(text.str())), "");
}

} // namespace
