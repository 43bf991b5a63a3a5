/*
 * Reads the colour themes from JSON, checks them and switches between them. There is one reader
 * per level, from theme down to material property, each filling a struct its caller has already
 * made room for. Every later theme is then compared with the first, position by position, so that
 * the same light, group, material and property indices mean the same thing in each theme. Renumber
 * runs last and writes those indices and the owner pointer into the tree, where MaterialOf uses
 * them to find a material again. The selection is an index into Themes, not a ColorID, and the
 * stepping methods stop only at themes marked UsedDuringGame.
 */
#include "sdk/themes/ColorSchemeAsset.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"
#include "platform/render/Light.h"
#include "platform/render/RenderScene.h"

#include <array>
#include <set>

namespace TavroGamesSDKSlim
{

// ---- [SECTION] reading --------------------------------------------------------------

namespace
{

// Names and values are parallel arrays, because the enum's numbers have a gap: "Flat" is at index
// 2 here but its number is 3, so an index cannot simply be cast.
constexpr std::array<const char*, 4> k_AmbientNames = {"Skybox", "Trilight", "Flat", "Custom"};
constexpr std::array<eAmbientLightMode, 4> k_AmbientValues = {
    eAmbientLightMode::Skybox, eAmbientLightMode::Trilight, eAmbientLightMode::Flat,
    eAmbientLightMode::Custom};
// Must keep the order of eColorScheme_MaterialPropertyType: ReadProperty casts an index into this
// array to the enum, and StructureCheck uses the enum as an index to get the name back.
constexpr std::array<const char*, 6> k_PropertyTypeNames = {"NotSet",  "Float",         "Vector4",
                                                            "Texture", "OffsetTilling", "Color"};

// Takes the mode as a number or as a name. The number 3 gives Flat, while 2 matches no mode and
// fails; the name "Trilight" is found at index 1 and mapped through k_AmbientValues.
eAmbientLightMode ReadAmbientMode(const vx::JsonValue& i_Value)
{
    if (i_Value.IsNumber())
    {
        const int n = i_Value.AsInt();
        for (eAmbientLightMode mode : k_AmbientValues)
            if (static_cast<int>(mode) == n)
                return mode;
        i_Value.Fail("\"Skybox\" (0), \"Trilight\" (1), \"Flat\" (3) or \"Custom\" (4)");
    }
    return k_AmbientValues[static_cast<std::size_t>(i_Value.AsEnumIndex(k_AmbientNames))];
}

void ReadLight(const vx::JsonValue& i_Value, ColorScheme_Light& o_Light)
{
    vx::JsonObject o(i_Value);
    o.Need("Name", o_Light.Name);
    o.Get("Description", o_Light.Description);
    o.Need("Rotation", o_Light.Rotation);
    o.Need("Color", o_Light.Color);
    o.Need("Intensity", o_Light.Intensity);
    o.Need("UseShadows", o_Light.UseShadows);
    o.Finish();
}

void ReadLighting(const vx::JsonValue& i_Value, ColorScheme_Lighting& o_Lighting)
{
    vx::JsonObject o(i_Value);
    o_Lighting.AmbientLightMode = ReadAmbientMode(o.Required("AmbientLightMode"));
    o.Get("SkyboxMultiplier", o_Lighting.SkyboxMultiplier);
    o.Get("SkyColor", o_Lighting.SkyColor);
    o.Get("EquatorColor", o_Lighting.EquatorColor);
    o.Get("GroundColor", o_Lighting.GroundColor);
    o.Get("AmbientColor", o_Lighting.AmbientColor);
    o.Need("BackgroundTop", o_Lighting.BackgroundTop);
    o.Need("BackgroundBottom", o_Lighting.BackgroundBottom);
    const vx::JsonValue lights = o.Required("Lights");
    // An empty array is accepted here, unlike for material groups and properties: a theme may have
    // no lights.
    o_Lighting.m_Lights.resize(lights.ArraySize());
    for (std::size_t i = 0; i < o_Lighting.m_Lights.size(); ++i)
        ReadLight(lights.At(i), o_Lighting.m_Lights[i]);
    o.Finish();
}

void ReadFog(const vx::JsonValue& i_Value, ColorScheme_Fog& o_Fog)
{
    vx::JsonObject o(i_Value);
    o.Get("Enabled", o_Fog.Enabled);
    o.Get("Color", o_Fog.Color);
    o.Get("Start", o_Fog.Start);
    o.Get("End", o_Fog.End);
    o.Finish();
    // Tested after both distances are read, so their order in the JSON does not matter. Start 10
    // with End 10 passes; Start 10 with End 5 fails.
    vx::Check(o_Fog.End >= o_Fog.Start, i_Value.Child("End"), "an end distance not below Start");
}

// PropertyType decides which member "Value" is read into; the members for the other types keep
// their initial state. The type must therefore be read before the value.
void ReadProperty(const vx::JsonValue& i_Value, ColorScheme_MaterialPropertyEntry& o_Entry)
{
    using T = eColorScheme_MaterialPropertyType;
    vx::JsonObject o(i_Value);
    o.Get("CustomName", o_Entry.m_PropertyCustomName);
    o.Need("PropertyName", o_Entry.PropertyName);
    o_Entry.PropertyType = static_cast<T>(o.Required("PropertyType").AsEnumIndex(k_PropertyTypeNames, true));
    switch (o_Entry.PropertyType)
    {
    case T::Float:
        o.Need("Value", o_Entry.m_Float);
        break;
    case T::Vector4:
    {
        std::array<float, 4> v{};
        o.Need("Value", v);
        o_Entry.m_Vector4 = {v[0], v[1], v[2], v[3]};
        break;
    }
    case T::Texture:
        o.Need("Value", o_Entry.m_Texture);
        break;
    case T::OffsetTilling:
    {
        // The one type whose value is an object: a single entry carries both the tilling and the
        // offset.
        vx::JsonObject st(o.Required("Value"));
        st.Need("Tilling", o_Entry.m_TextureTilling);
        st.Need("Offset", o_Entry.m_TextureOffset);
        st.Finish();
        break;
    }
    case T::Color:
        o.Need("Value", o_Entry.m_Color);
        break;
    // No "Value" is read for this type.
    case T::NotSet:
        break;
    }
    o.Finish();
    // A key that is present but holds an empty string is caught here, for NotSet entries as well.
    vx::Check(!o_Entry.PropertyName.empty(), i_Value.Child("PropertyName"), "a material property name");
}

void ReadMaterial(const vx::JsonValue& i_Value, ColorScheme_Material& o_Material)
{
    vx::JsonObject o(i_Value);
    o.Need("Material", o_Material.Material);
    o.Get("Description", o_Material.Description);
    const vx::JsonValue props = o.Required("Properties");
    // A material entry without properties is refused. An empty "Material" name is not refused
    // here, and FromJson leaves such names out of its duplicate test.
    vx::Check(props.ArraySize() > 0, props, "at least one property entry");
    o_Material.Properties.resize(props.ArraySize());
    for (std::size_t i = 0; i < o_Material.Properties.size(); ++i)
        ReadProperty(props.At(i), o_Material.Properties[i]);
    o.Finish();
}

void ReadGroup(const vx::JsonValue& i_Value, ColorScheme_MaterialGroup& o_Group)
{
    vx::JsonObject o(i_Value);
    o.Need("Name", o_Group.Name);
    const vx::JsonValue materials = o.Required("Materials");
    // A group may be empty; only the list of groups itself must have an entry.
    o_Group.Materials.resize(materials.ArraySize());
    for (std::size_t i = 0; i < o_Group.Materials.size(); ++i)
        ReadMaterial(materials.At(i), o_Group.Materials[i]);
    o.Finish();
}

void ReadTheme(const vx::JsonValue& i_Value, ColorScheme_Theme& o_Theme)
{
    vx::JsonObject o(i_Value);
    o.Need("ColorID", o_Theme.ColorID);
    o.Need("Name", o_Theme.Name);
    o.Get("UsedDuringGame", o_Theme.UsedDuringGame);
    ReadLighting(o.Required("Lighting"), o_Theme.Lighting);
    ReadFog(o.Required("Fog"), o_Theme.Fog);
    {
        const vx::JsonValue v = o.Required("Materials");
        vx::JsonObject materials(v);
        const vx::JsonValue groups = materials.Required("MaterialGroups");
        vx::Check(groups.ArraySize() > 0, groups, "at least one material group");
        // Sized once, then filled in place, so the references handed to ReadGroup stay valid
        // through the loop.
        o_Theme.Materials.MaterialGroups.resize(groups.ArraySize());
        for (std::size_t i = 0; i < o_Theme.Materials.MaterialGroups.size(); ++i)
            ReadGroup(groups.At(i), o_Theme.Materials.MaterialGroups[i]);
        materials.Finish();
    }
    // The whole "Custom" block may be missing; o_Theme.Custom then stays as it was constructed.
    if (const vx::JsonValue v = o.Optional("Custom"))
    {
        vx::JsonObject custom(v);
        custom.Get("AddYourStuffHere", o_Theme.Custom.AddYourStuffHere);
        custom.Finish();
    }
    o.Finish();
}

// ---- [SECTION] structure check ------------------------------------------------------

// Compares every theme with the first: a difference names the entry (by pointer) and both themes.
class StructureCheck
{
public:
    // Keeps references to both arguments, so the JSON list and the first theme must outlive the
    // check, and the vector holding that theme must not grow meanwhile.
    StructureCheck(const vx::JsonValue& i_Themes, const ColorScheme_Theme& i_First)
        : m_Themes(i_Themes), m_First(i_First)
    {
    }

    // Compares sizes, names, descriptions and property types. Rotations, colours, intensities, fog
    // and property values are not compared, so themes are free to differ in them.
    void Theme(std::size_t i_Index, const ColorScheme_Theme& i_Theme)
    {
        // Set before any comparison, because Count and Same take this theme's name for their
        // messages.
        m_Theme = &i_Theme;
        const vx::JsonValue theme = m_Themes.At(i_Index);
        const vx::JsonValue lights = theme.Child("Lighting").Child("Lights");
        // Each Count must come before its loop, which indexes the first theme by this theme's
        // size. With 2 lights in the first theme and 3 here, the loop would otherwise read past
        // the end at index 2.
        Count(lights, m_First.Lighting.m_Lights.size(), i_Theme.Lighting.m_Lights.size(), "light entries");
        for (std::size_t l = 0; l < i_Theme.Lighting.m_Lights.size(); ++l)
        {
            const ColorScheme_Light& a = m_First.Lighting.m_Lights[l];
            const ColorScheme_Light& b = i_Theme.Lighting.m_Lights[l];
            Same(lights.At(l).Child("Name"), a.Name, b.Name);
            Same(lights.At(l).Child("Description"), a.Description, b.Description);
        }
        const vx::JsonValue groups = theme.Child("Materials").Child("MaterialGroups");
        const auto& firstGroups = m_First.Materials.MaterialGroups;
        const auto& themeGroups = i_Theme.Materials.MaterialGroups;
        Count(groups, firstGroups.size(), themeGroups.size(), "material groups");
        for (std::size_t g = 0; g < themeGroups.size(); ++g)
        {
            const vx::JsonValue group = groups.At(g);
            Same(group.Child("Name"), firstGroups[g].Name, themeGroups[g].Name);
            const vx::JsonValue materials = group.Child("Materials");
            Count(materials, firstGroups[g].Materials.size(), themeGroups[g].Materials.size(), "materials");
            for (std::size_t m = 0; m < themeGroups[g].Materials.size(); ++m)
                Material(materials.At(m), firstGroups[g].Materials[m], themeGroups[g].Materials[m]);
        }
    }

private:
    void Material(const vx::JsonValue& i_Json, const ColorScheme_Material& i_A,
                  const ColorScheme_Material& i_B)
    {
        Same(i_Json.Child("Material"), i_A.Material, i_B.Material);
        Same(i_Json.Child("Description"), i_A.Description, i_B.Description);
        const vx::JsonValue props = i_Json.Child("Properties");
        Count(props, i_A.Properties.size(), i_B.Properties.size(), "property entries");
        for (std::size_t p = 0; p < i_B.Properties.size(); ++p)
        {
            const auto& a = i_A.Properties[p];
            const auto& b = i_B.Properties[p];
            const vx::JsonValue prop = props.At(p);
            Same(prop.Child("CustomName"), a.m_PropertyCustomName, b.m_PropertyCustomName);
            Same(prop.Child("PropertyName"), a.PropertyName, b.PropertyName);
            // Compared as names and not as enum values, so that a message can quote "Float" or
            // "Color".
            Same(prop.Child("PropertyType"), k_PropertyTypeNames[static_cast<std::size_t>(a.PropertyType)],
                 k_PropertyTypeNames[static_cast<std::size_t>(b.PropertyType)]);
        }
    }

    // The first theme sets the wanted number. With 2 lights there and 3 here, the message asks for
    // "2 light entries as in theme ..." and reports "3 in theme ...".
    void Count(const vx::JsonValue& i_At, std::size_t i_Want, std::size_t i_Have, const char* i_What) const
    {
        if (i_Want != i_Have)
            i_At.Fail(std::to_string(i_Want) + " " + i_What + " as in theme \"" + m_First.Name + "\"",
                      std::to_string(i_Have) + " in theme \"" + m_Theme->Name + "\"");
    }

    void Same(const vx::JsonValue& i_At, const std::string& i_Want, const std::string& i_Have) const
    {
        if (i_Want != i_Have)
            i_At.Fail("\"" + i_Want + "\" as in theme \"" + m_First.Name + "\"",
                      "\"" + i_Have + "\" in theme \"" + m_Theme->Name + "\"");
    }

    const vx::JsonValue& m_Themes;
    const ColorScheme_Theme& m_First;
    // Null until Theme is called; Count and Same read it without a test, so they may run only from
    // there.
    const ColorScheme_Theme* m_Theme = nullptr;
};

} // namespace

std::unique_ptr<ColorSchemeAsset> ColorSchemeAsset::Load(vx::AssetStore& io_Store)
{
    return FromJson(io_Store.Json(k_AssetName).Root());
}

// Either returns an asset with at least one theme, a valid selection and matching themes, or fails
// on the way, in which case the unique_ptr frees the half-read asset.
std::unique_ptr<ColorSchemeAsset> ColorSchemeAsset::FromJson(const vx::JsonValue& i_Root)
{
    auto asset = std::make_unique<ColorSchemeAsset>();
    vx::JsonObject root(i_Root);
    root.Get("SelectedThemeID", asset->SelectedThemeID);
    const vx::JsonValue themes = root.Required("Themes");
    vx::Check(themes.ArraySize() > 0, themes, "at least one theme");
    asset->Themes.resize(themes.ArraySize());
    std::set<int> ids;
    for (std::size_t i = 0; i < asset->Themes.size(); ++i)
    {
        ReadTheme(themes.At(i), asset->Themes[i]);
        // insert().second is false for an id already in the set: with the ids 4, 7, 4 the third
        // theme fails.
        vx::Check(ids.insert(asset->Themes[i].ColorID).second, themes.At(i).Child("ColorID"),
                  "a ColorID no other theme uses");
    }
    root.Finish();
    // Tested as an index: with three themes 0 to 2 pass, whatever their ColorIDs are.
    vx::Check(asset->SelectedThemeID >= 0 && asset->SelectedThemeID < static_cast<int>(asset->Themes.size()),
              i_Root.Child("SelectedThemeID"), "the index of a theme");

    const ColorScheme_Theme& first = asset->Themes.front();
    // Only the first theme is searched for duplicates, as the structure check below holds the
    // others to the same names in the same places. The set spans all groups, so a material listed
    // in two groups fails too.
    std::set<std::string> seen;
    const vx::JsonValue firstGroups = themes.At(0).Child("Materials").Child("MaterialGroups");
    for (std::size_t g = 0; g < first.Materials.MaterialGroups.size(); ++g)
        for (std::size_t m = 0; m < first.Materials.MaterialGroups[g].Materials.size(); ++m)
        {
            const std::string& name = first.Materials.MaterialGroups[g].Materials[m].Material;
            vx::Check(name.empty() || seen.insert(name).second,
                      firstGroups.At(g).Child("Materials").At(m).Child("Material"),
                      "a material listed once among the themes' materials");
        }
    StructureCheck check(themes, first);
    // Starts at 1, since the first theme is the measure; an asset with a single theme has nothing
    // to compare.
    for (std::size_t i = 1; i < asset->Themes.size(); ++i)
        check.Theme(i, asset->Themes[i]);
    // Comes last, when no vector will be resized any more. The owner pointer written here stays
    // right when the unique_ptr is moved, because the asset itself stays at its heap address.
    asset->Renumber();
    return asset;
}

// ---- [SECTION] selection and applying -----------------------------------------------

ColorScheme_Theme* ColorSchemeAsset::SelectedTheme()
{
    // The selection can be out of range, for instance 0 with no themes; null then tells
    // ApplySelected to do nothing.
    if (SelectedThemeID < 0 || SelectedThemeID >= static_cast<int>(Themes.size()))
        return nullptr;
    return &Themes[static_cast<std::size_t>(SelectedThemeID)];
}

void ColorSchemeAsset::ApplySelected()
{
    if (ColorScheme_Theme* theme = SelectedTheme())
        theme->ApplyTheme();
}

void ColorSchemeAsset::ApplyFirstTheme()
{
    if (Themes.empty())
        return;
    // Selected even if the first theme is not marked for the game, so that ApplyNextTheme starts
    // its search from index 1. If no theme is marked, the selection ends at 0 with nothing
    // applied.
    SelectedThemeID = 0;
    if (Themes.front().UsedDuringGame)
        ApplySelected();
    else
        ApplyNextTheme();
}

// With no theme marked for the game the selection stays where it was and nothing is applied:
// a step would otherwise loop for ever.
void ColorSchemeAsset::ApplyNextTheme()
{
    const int n = static_cast<int>(Themes.size());
    // The last step, n, comes back to the current theme, so a sole marked theme is applied again.
    // With no themes the loop body never runs, and nothing is divided by zero.
    for (int step = 1; step <= n; ++step)
    {
        // Wraps at the end: with 4 themes and 3 selected, step 1 gives 4 % 4 = 0. The added n
        // keeps the result from being negative if the selection was.
        const int id = ((SelectedThemeID + step) % n + n) % n;
        if (Themes[static_cast<std::size_t>(id)].UsedDuringGame)
        {
            SelectedThemeID = id;
            ApplySelected();
            return;
        }
    }
}

void ColorSchemeAsset::ApplyPreviousTheme()
{
    const int n = static_cast<int>(Themes.size());
    for (int step = 1; step <= n; ++step)
    {
        // In C++ the remainder of a negative number is negative. With 4 themes and 0 selected,
        // step 1 gives -1 % 4 = -1, then -1 + 4 = 3, the last theme.
        const int id = ((SelectedThemeID - step) % n + n) % n;
        if (Themes[static_cast<std::size_t>(id)].UsedDuringGame)
        {
            SelectedThemeID = id;
            ApplySelected();
            return;
        }
    }
}

// Walks on from a random start to the first marked theme that is not the current one. With 4
// themes, 1 and 3 marked and 1 selected, a start at 1 passes over 1 and 2 and applies 3. A theme
// that follows skipped ones gets their starts as well, so the choice is not even. If only the
// current theme is marked, nothing is applied.
void ColorSchemeAsset::ApplyRandomTheme()
{
    const int n = static_cast<int>(Themes.size());
    if (n == 0)
        return;
    const int start = vx::World::Current().random().Range(0, n);
    for (int step = 0; step < n; ++step)
    {
        const int id = (start + step) % n;
        if (id != SelectedThemeID && Themes[static_cast<std::size_t>(id)].UsedDuringGame)
        {
            SelectedThemeID = id;
            ApplySelected();
            return;
        }
    }
}

// Takes an index into Themes and ignores one out of range. UsedDuringGame is not asked, so a theme
// the stepping methods pass over can still be applied this way.
void ColorSchemeAsset::ApplyTheme(int i_ID)
{
    if (i_ID < 0 || i_ID >= static_cast<int>(Themes.size()))
        return;
    SelectedThemeID = i_ID;
    ColorScheme_Theme& theme = Themes[static_cast<std::size_t>(i_ID)];
    theme.ApplyTheme();
    // Raised after the selection is set and the theme applied, so listeners see both.
    // ApplySelected does not raise it itself.
    OnThemeApplied.Raise(theme);
}

// Finds the theme by address, not by content: a copy of a theme matches none, and the call does
// nothing.
void ColorSchemeAsset::ApplyTheme(const ColorScheme_Theme& i_Theme)
{
    for (std::size_t i = 0; i < Themes.size(); ++i)
        if (&Themes[i] == &i_Theme)
        {
            ApplyTheme(static_cast<int>(i));
            return;
        }
}

// ---- [SECTION] lookups --------------------------------------------------------------

ColorScheme_Material* ColorSchemeAsset::MaterialOf(const ColorScheme_MaterialPropertyEntry& i_Entry)
{
    // The casts may turn a negative id into a huge number, but no index is used before its sign
    // and range are tested. Each level is reached only through a valid one above it.
    const auto t = static_cast<std::size_t>(i_Entry.m_ThemeID);
    const auto g = static_cast<std::size_t>(i_Entry.m_GroupID);
    const auto m = static_cast<std::size_t>(i_Entry.m_MaterialID);
    if (i_Entry.m_ThemeID < 0 || t >= Themes.size())
        return nullptr;
    auto& groups = Themes[t].Materials.MaterialGroups;
    if (i_Entry.m_GroupID < 0 || g >= groups.size())
        return nullptr;
    auto& materials = groups[g].Materials;
    if (i_Entry.m_MaterialID < 0 || m >= materials.size())
        return nullptr;
    // Points into the vector, so it must not be kept across a change to the materials list.
    return &materials[m];
}

ColorScheme_Material* ColorSchemeAsset::Get_CS_Material(const ColorScheme_MaterialPropertyEntry& i_Entry)
{
    // Searches the shared instance, not the asset that owns the entry.
    return Instance()->MaterialOf(i_Entry);
}

ColorScheme_Lighting* ColorSchemeAsset::Get_CS_Lighting()
{
    ColorSchemeAsset* asset = Instance();
    // Always the first theme's lighting, whichever theme is selected.
    return asset->Themes.empty() ? nullptr : &asset->Themes.front().Lighting;
}

const std::vector<vx::Handle<vx::Light>>& ColorSchemeAsset::SceneLights()
{
    // A flag and not a test for an empty list, so a scene without lights is not searched again on
    // each call. The list is taken once; lights added to the scene later are not in it.
    if (!m_SceneLightsFilled)
    {
        m_SceneLightsFilled = true;
        for (vx::Light* light : vx::RenderScene::Current().Lights())
            m_SceneLights.emplace_back(light);
    }
    return m_SceneLights;
}

// ---- [SECTION] structure edits ------------------------------------------------------

void ColorSchemeAsset::RemoveLight(int i_ID)
{
    // The light is removed at the same index in every theme, which keeps their lists parallel as
    // StructureCheck demanded on loading. An index out of range removes nothing.
    for (ColorScheme_Theme& theme : Themes)
    {
        auto& lights = theme.Lighting.m_Lights;
        if (i_ID >= 0 && i_ID < static_cast<int>(lights.size()))
            lights.erase(lights.begin() + i_ID);
    }
    // Lights behind the erased one have moved down: after removing 1 from 0, 1, 2, the last light
    // sits at index 1 and needs that as its m_ID.
    Renumber();
}

// Writes each element's position and owner anew from where it now stands. It must run after any
// change to the lists, or MaterialOf would follow old indices to another material or to none.
void ColorSchemeAsset::Renumber()
{
    for (std::size_t t = 0; t < Themes.size(); ++t)
    {
        ColorScheme_Theme& theme = Themes[t];
        const int themeId = static_cast<int>(t);
        theme.Lighting.m_Owner = this;
        theme.Fog.m_Owner = this;
        theme.Materials.m_Owner = this;
        theme.Custom.m_Owner = this;
        theme.Materials.m_ThemeID = themeId;
        for (std::size_t l = 0; l < theme.Lighting.m_Lights.size(); ++l)
        {
            theme.Lighting.m_Lights[l].m_Owner = this;
            theme.Lighting.m_Lights[l].m_ID = static_cast<int>(l);
        }
        for (std::size_t g = 0; g < theme.Materials.MaterialGroups.size(); ++g)
        {
            ColorScheme_MaterialGroup& group = theme.Materials.MaterialGroups[g];
            group.m_ThemeID = themeId;
            group.m_GroupID = static_cast<int>(g);
            for (std::size_t m = 0; m < group.Materials.size(); ++m)
            {
                ColorScheme_Material& material = group.Materials[m];
                material.m_Owner = this;
                material.m_ThemeID = themeId;
                material.m_GroupID = static_cast<int>(g);
                material.m_MaterialID = static_cast<int>(m);
                for (std::size_t p = 0; p < material.Properties.size(); ++p)
                {
                    ColorScheme_MaterialPropertyEntry& entry = material.Properties[p];
                    entry.m_Owner = this;
                    entry.m_ThemeID = themeId;
                    entry.m_GroupID = static_cast<int>(g);
                    entry.m_MaterialID = static_cast<int>(m);
                    entry.m_PropertyID = static_cast<int>(p);
                    // Called once the entry's owner and all four indices are up to date.
                    entry.RefreshDerivedNames();
                }
            }
        }
    }
}

} // namespace TavroGamesSDKSlim
