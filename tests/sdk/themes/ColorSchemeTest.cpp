/*
 * Checks that a themes asset read from JSON applies the right theme, that each section reaches the
 * scene, and that themes of differing structure are refused with an exact message. The helpers
 * build JSON text from a few parameters and parse it; many tests then edit the parsed entries
 * directly and apply them. Fog start stands for the whole theme: themes get their own values, and
 * the one found in the current render scene tells which was applied last. Applying needs a live
 * vx::World for its environment, lights and materials, while the load-error test only parses and
 * creates none.
 */
#include "sdk/themes/ColorSchemeAsset.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/themes/ColorSchemeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// One theme as the asset stores it; the parameters are what the tests vary.
struct ThemeSpec
{
    // Tests fill this by position as {name, id, used, fogStart}, so the order of the fields
    // matters. {"A"} alone gives a theme with id 0 that is in game.
    std::string name;
    int id = 0;
    bool used = true;
    float fogStart = 10.0f;
    std::string lightName = "Sun";
    std::string propertyName = "_Color";
    std::string groupName = "Track";
    bool extraProperty = false;
};

std::string ThemeJson(const ThemeSpec& i_Spec)
{
    // Every theme gets one light and one group with one material, "Track". The optional second
    // property serves to give a theme a different entry count.
    std::string props =
        R"({"PropertyName": ")" + i_Spec.propertyName + R"(", "PropertyType": "Color", "Value": "#FF0000"})";
    if (i_Spec.extraProperty)
        props += R"(, {"PropertyName": "_Glossiness", "PropertyType": "Float", "Value": 0.5})";
    return R"({"ColorID": )" + std::to_string(i_Spec.id) + R"(, "Name": ")" + i_Spec.name +
           R"(", "UsedDuringGame": )" + (i_Spec.used ? "true" : "false") +
           R"(, "Lighting": {"AmbientLightMode": "Flat", "AmbientColor": "#336699",
                "BackgroundTop": "#101010", "BackgroundBottom": "#202020",
                "Lights": [{"Name": ")" +
           i_Spec.lightName + R"(", "Rotation": [10, 20, 0], "Color": "#FFFFFF", "Intensity": 0.5,
                             "UseShadows": true}]},
             "Fog": {"Enabled": true, "Color": "#808080", "Start": )" +
           std::to_string(i_Spec.fogStart) + R"(, "End": 100},
             "Materials": {"MaterialGroups": [{"Name": ")" +
           i_Spec.groupName + R"(", "Materials": [{"Material": "Track", "Properties": [)" + props + "]}]}]}}";
}

std::unique_ptr<ColorSchemeAsset> Parse(const std::vector<ThemeSpec>& i_Themes)
{
    std::string text = R"({"Themes": [)";
    for (std::size_t i = 0; i < i_Themes.size(); ++i)
        text += (i ? ", " : "") + ThemeJson(i_Themes[i]);
    text += "]}";
    // The name given here heads the messages of load errors, and two of the expected texts below
    // include it.
    const vx::JsonDocument doc = vx::JsonDocument::Parse(text, "themes/Test.json");
    return ColorSchemeAsset::FromJson(doc.Root());
}

// An empty result means the themes loaded. Only AssetError is turned into text; another exception
// escapes and fails the calling test.
std::string ErrorOf(const std::vector<ThemeSpec>& i_Themes)
{
    try
    {
        Parse(i_Themes);
    }
    catch (const vx::AssetError& e)
    {
        return e.what();
    }
    return "";
}

float AppliedFogStart()
{
    return vx::RenderScene::Current().Environment().fog.start;
}

// ---- selection -----------------------------------------------------------------------

TEST(ColorSchemeSelection, WakeAppliesFirstAndLevelLoadsStepOverThemesNotInGame)
{
    vx::World world;
    auto asset = Parse({{"A", 0, true, 1.0f}, {"B", 1, false, 2.0f}, {"C", 2, true, 3.0f}});
    world.CreateObject("Themes")->AddComponent<ColorSchemeManager>(asset.get());
    EXPECT_EQ(AppliedFogStart(), 1.0f);
    std::vector<float> seen;
    // Traced from A: the step passes B, which is not in game, and lands on C (3); the next wraps
    // round to A (1); then the same again.
    for (int i = 0; i < 4; ++i)
    {
        GameManagerBase::OnLevelLoaded.Raise();
        seen.push_back(AppliedFogStart());
    }
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 1.0f, 3.0f, 1.0f}));
}

TEST(ColorSchemeSelection, StepsWithOneOrNoThemeInGame)
{
    vx::World world;
    // Only theme 0 in game: every step comes back to it.
    auto one = Parse({{"A", 0, true, 1.0f}, {"B", 1, false, 2.0f}});
    one->ApplyFirstTheme();
    one->ApplyNextTheme();
    one->ApplyPreviousTheme();
    // From 0 a step passes theme 1 and wraps back to 0, in either direction.
    EXPECT_EQ(one->SelectedThemeID, 0);
    EXPECT_EQ(AppliedFogStart(), 1.0f);

    // None in game: nothing is applied and the selection stays.
    auto none = Parse({{"A", 0, false, 5.0f}, {"B", 1, false, 6.0f}});
    // A fog start of 5 or 6 would show if one of these were applied; the 1.0 that remains comes
    // from the first asset, in the same world.
    none->ApplyFirstTheme();
    none->ApplyNextTheme();
    none->ApplyRandomTheme();
    EXPECT_EQ(none->SelectedThemeID, 0);
    EXPECT_EQ(AppliedFogStart(), 1.0f);
}

TEST(ColorSchemeSelection, PreviousWrapsAndRandomNeverRepeatsTheSelection)
{
    vx::World world;
    auto asset = Parse({{"A", 0, true, 1.0f}, {"B", 1, true, 2.0f}, {"C", 2, false, 3.0f}});
    asset->ApplyFirstTheme();
    asset->ApplyPreviousTheme(); // 0 -> 2 (not in game) -> 1
    EXPECT_EQ(asset->SelectedThemeID, 1);
    // With C out of the game only two themes remain, so each pick has to be the other one. The
    // outcome does not depend on the random numbers drawn.
    for (int i = 0; i < 6; ++i)
    {
        const int before = asset->SelectedThemeID;
        asset->ApplyRandomTheme();
        EXPECT_NE(asset->SelectedThemeID, before);
        EXPECT_NE(asset->SelectedThemeID, 2);
    }
}

TEST(ColorSchemeSelection, OnlyApplyThemeByIdRaisesTheAppliedEvent)
{
    vx::World world;
    auto asset = Parse({{"A", 0, true, 1.0f}, {"B", 1, true, 2.0f}});
    std::vector<std::string> applied;
    asset->OnThemeApplied.AddFn([&](const ColorScheme_Theme& i_Theme) { applied.push_back(i_Theme.Name); });
    asset->ApplyFirstTheme();
    asset->ApplyNextTheme();
    // The two steps before this stay silent though they do select themes; this call raises the
    // event and brings fog start back from 2 to 1.
    asset->ApplyTheme(asset->Themes[0]);
    EXPECT_EQ(applied, (std::vector<std::string>{"A"}));
    EXPECT_EQ(AppliedFogStart(), 1.0f);
}

TEST(ColorSchemeSelection, NothingIsAppliedWhileReordering)
{
    vx::World world;
    auto asset = Parse({{"A", 0, true, 7.0f}});
    // Reordering is counted, not switched: one Began is undone by one Ended. The surplus Ended
    // below has to stop at 0, since from -1 the next Began would only get back to 0 and block
    // nothing.
    asset->BeganReordering();
    asset->ApplyFirstTheme();
    EXPECT_NE(AppliedFogStart(), 7.0f);
    asset->EndedReordering();
    asset->EndedReordering(); // not below 0
    EXPECT_FALSE(asset->IsReordering());
    asset->ApplyFirstTheme();
    EXPECT_EQ(AppliedFogStart(), 7.0f);
}

// ---- sections ------------------------------------------------------------------------

TEST(ColorSchemeSections, LightingSetsAmbientBackgroundAndTheNamedLight)
{
    vx::World world;
    vx::Camera* camera = world.CreateObject("Main Camera")->AddComponent<vx::Camera>();
    vx::GameObject* sun = world.CreateObject("Sun");
    vx::Light* light = sun->AddComponent<vx::Light>();
    light->SetShadows(vx::eShadowMode::Soft);
    auto asset = Parse({{"A"}});
    // A reference into the asset's vectors, so no theme or light may be added while it is in use.
    ColorScheme_Light& entry = asset->Themes[0].Lighting.m_Lights[0];

    // Reading a soft-shadowed light gives UseShadows; applying it gives hard shadows.
    entry.UseShadows = false;
    // Takes the light's own values into the entry, so the intensity and rotation the test wants
    // are set after it.
    entry.ReadFrom(*light);
    EXPECT_TRUE(entry.UseShadows);
    entry.Intensity = 0.5f;
    entry.Rotation = {10.0f, 20.0f, 0.0f};
    asset->ApplyFirstTheme();

    EXPECT_EQ(light->Shadows(), vx::eShadowMode::Hard);
    EXPECT_FLOAT_EQ(light->Intensity(), 0.5f);
    EXPECT_NEAR(sun->transform()->Euler().y, 20.0f, 1e-3f);
    const vx::AmbientSettings& ambient = vx::RenderScene::Current().Environment().ambient;
    EXPECT_EQ(ambient.mode, vx::eAmbientMode::Flat);
    // The blue of #336699 is 0x99, and 153 / 255 = 0.6. Colours arrive as plain fractions, with no
    // gamma conversion.
    EXPECT_NEAR(ambient.flatColor.b, 0x99 / 255.0f, 1e-4f);
    EXPECT_NEAR(camera->Settings().backgroundTop.r, 0x10 / 255.0f, 1e-4f);
    EXPECT_NEAR(camera->Settings().backgroundBottom.r, 0x20 / 255.0f, 1e-4f);
}

TEST(ColorSchemeSections, ALightInactiveWhenTheCacheFillsNeverBinds)
{
    vx::World world;
    vx::GameObject* sun = world.CreateObject("Sun");
    vx::Light* light = sun->AddComponent<vx::Light>();
    // Off while the first apply fills the cache of lights. The second light, which is active,
    // gives the cache something to hold.
    sun->SetActive(false);
    world.CreateObject("Other")->AddComponent<vx::Light>();
    auto asset = Parse({{"A"}});
    asset->ApplyFirstTheme();
    sun->SetActive(true);
    asset->ApplyFirstTheme();
    // The theme asks for shadows on "Sun", but the second apply uses the cache as it is: the entry
    // stays unbound and the light keeps its shadow mode of None.
    EXPECT_EQ(asset->Themes[0].Lighting.m_Lights[0].BoundLight(), nullptr);
    EXPECT_EQ(light->Shadows(), vx::eShadowMode::None);
}

TEST(ColorSchemeSections, LightEntriesWithoutANameLeaveEveryTheme)
{
    vx::World world;
    auto asset = Parse({{"A", 0}, {"B", 1}});
    // Each theme now has two equal light entries. Passing push_back an element of the same vector
    // is well defined even when the storage grows.
    for (ColorScheme_Theme& theme : asset->Themes)
        theme.Lighting.m_Lights.push_back(theme.Lighting.m_Lights[0]);
    asset->Themes[0].Lighting.m_Lights[0].Name.clear();
    asset->Themes[1].Lighting.m_Lights[0].Name.clear();
    asset->Renumber();
    asset->ApplyFirstTheme();
    for (const ColorScheme_Theme& theme : asset->Themes)
    {
        // Once the nameless entry is gone the survivor moves from index 1 to 0, and its m_ID has
        // to follow.
        ASSERT_EQ(theme.Lighting.m_Lights.size(), 1u);
        EXPECT_EQ(theme.Lighting.m_Lights[0].m_ID, 0);
    }
}

// Each case sets one entry on the shared "Track" material and checks one property of it.
struct PropertyCase
{
    const char* label;
    eColorScheme_MaterialPropertyType type;
    const char* property;
    const char* checked;
    glm::vec4 expected;
};

TEST(ColorSchemeSections, PropertyEntriesSetSharedMaterialValues)
{
    using T = eColorScheme_MaterialPropertyType;
    const PropertyCase cases[] = {
        {"colour", T::Color, "_Color", "_Color", {0.1f, 0.2f, 0.3f, 1.0f}},
        {"float", T::Float, "_Glossiness", "_Glossiness", {0.75f, 0.0f, 0.0f, 0.0f}},
        {"vector", T::Vector4, "_MainTex_ST", "_MainTex_ST", {4.0f, 5.0f, 6.0f, 7.0f}},
        // Tiling (2, 3) and offset (0.5, 0) land in the "_ST" vector of the property.
        {"tiling", T::OffsetTilling, "_MainTex", "_MainTex_ST", {2.0f, 3.0f, 0.5f, 0.0f}},
        // A property the material lacks (its "_ST" twin exists) changes nothing.
        {"missing", T::OffsetTilling, "_Nope", "_MainTex_ST", {1.0f, 1.0f, 0.0f, 0.0f}},
        {"not set", T::NotSet, "_Color", "_Color", {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const PropertyCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        vx::World world;
        auto asset = Parse({{"A"}});
        // Looked up by the same name the theme entry uses, so this is the very material the theme
        // will change.
        vx::Material* track =
            vx::RenderResources::Current().Material(vx::RenderResources::Current().SharedMaterial("Track"));
        track->DeclareProperty("_Nope_ST", vx::eMaterialPropertyType::Vector, glm::vec4(1, 1, 0, 0));
        ColorScheme_MaterialPropertyEntry& entry =
            asset->Themes[0].Materials.MaterialGroups[0].Materials[0].Properties[0];
        entry.PropertyType = c.type;
        entry.PropertyName = c.property;
        // All value fields are filled in every case, each with different numbers, so a value taken
        // from the wrong field for the type would show in the check.
        entry.m_Color = {0.1f, 0.2f, 0.3f, 1.0f};
        entry.m_Float = 0.75f;
        entry.m_Vector4 = {4.0f, 5.0f, 6.0f, 7.0f};
        entry.m_TextureTilling = {2.0f, 3.0f};
        entry.m_TextureOffset = {0.5f, 0.0f};
        asset->Renumber();
        asset->ApplyFirstTheme();
        const vx::Material::Property* p = track->Find(c.checked);
        ASSERT_NE(p, nullptr);
        // A float property is compared by x alone, with the rest set to 0 to match its row in the
        // table. The comparison below is exact, as values are handed over unchanged.
        const glm::vec4 got =
            p->type == vx::eMaterialPropertyType::Float ? glm::vec4(p->value.x, 0, 0, 0) : p->value;
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ColorSchemeSections, AnEmptyTextureEntryClearsTheTexture)
{
    vx::World world;
    vx::RenderResources& resources = vx::RenderResources::Current();
    vx::TextureData pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {255, 255, 255, 255};
    const vx::TextureId stripes = resources.CreateTexture("Stripes", pixel);
    vx::Material* track = resources.Material(resources.SharedMaterial("Track"));
    auto asset = Parse({{"A"}});
    ColorScheme_MaterialPropertyEntry& entry =
        asset->Themes[0].Materials.MaterialGroups[0].Materials[0].Properties[0];
    entry.PropertyType = eColorScheme_MaterialPropertyType::Texture;
    entry.PropertyName = "_MainTex";
    entry.m_Texture = "Stripes";
    // Binds the texture first, so that the empty name applied next is seen to remove it; an empty
    // name means no texture, not "leave it as it is".
    asset->ApplyFirstTheme();
    EXPECT_EQ(track->GetTexture("_MainTex"), stripes);
    entry.m_Texture.clear();
    asset->ApplyFirstTheme();
    EXPECT_FALSE(track->GetTexture("_MainTex"));
}

// ---- loading -------------------------------------------------------------------------

TEST(ColorSchemeLoading, AStructureDifferenceNamesTheThemeAndTheEntry)
{
    struct Case
    {
        const char* label;
        ThemeSpec second;
        const char* expected;
    };
    // Each second theme departs from "Day" in one respect. The first theme sets the structure, so
    // the paths point at index 1. The texts are searched for within the message, which lets some
    // rows leave out the file name.
    const Case cases[] = {
        {"light name",
         {.name = "Night", .id = 1, .lightName = "Moon"},
         R"(themes/Test.json: /Themes/1/Lighting/Lights/0/Name: expected "Sun" as in theme "Day", found "Moon" in theme "Night")"},
        {"property name",
         {.name = "Night", .id = 1, .propertyName = "_Tint"},
         R"(themes/Test.json: /Themes/1/Materials/MaterialGroups/0/Materials/0/Properties/0/PropertyName: expected "_Color" as in theme "Day", found "_Tint" in theme "Night")"},
        {"group name",
         {.name = "Night", .id = 1, .groupName = "Rails"},
         R"(/Themes/1/Materials/MaterialGroups/0/Name: expected "Track" as in theme "Day", found "Rails" in theme "Night")"},
        {"entry count",
         {.name = "Night", .id = 1, .extraProperty = true},
         R"(/Themes/1/Materials/MaterialGroups/0/Materials/0/Properties: expected 1 property entries as in theme "Day", found 2 in theme "Night")"},
        {"duplicate id",
         {.name = "Night", .id = 0},
         R"(/Themes/1/ColorID: expected a ColorID no other theme uses)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_NE(ErrorOf({{.name = "Day", .id = 0}, c.second}).find(c.expected), std::string::npos)
            << ErrorOf({{.name = "Day", .id = 0}, c.second});
    }
    // Differing values such as fog start are no difference in structure and raise no error.
    EXPECT_EQ(ErrorOf({{.name = "Day", .id = 0}, {.name = "Night", .id = 1, .fogStart = 99.0f}}), "");
}

TEST(ColorSchemeLoading, ShippedThemesLoadAndDifferInLook)
{
    vx::World world;
    const ColorSchemeAsset* asset = ColorSchemeAsset::Instance();
    int inGame = 0;
    for (std::size_t i = 0; i < asset->Themes.size(); ++i)
    {
        inGame += asset->Themes[i].UsedDuringGame ? 1 : 0;
        // Starting below i compares each pair of themes once and none with itself; the top
        // background colour stands for the look.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(asset->Themes[i].Lighting.BackgroundTop, asset->Themes[j].Lighting.BackgroundTop)
                << asset->Themes[i].Name << " and " << asset->Themes[j].Name;
    }
    EXPECT_GE(inGame, 5);
}

} // namespace
