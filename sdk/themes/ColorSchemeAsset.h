// The theme asset: every theme of the game in one file (themes/ColorSchemes), the selected
// one, and the run-time steps that move the selection and apply it. Applying writes the
// render settings, the named scene lights and properties of shared materials only, so no
// object of the scene is visited. Loading rejects themes whose structure differs.
// Depends on: ColorSchemeTheme, SingletonAsset, platform/core Event.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/SingletonAsset.h"
#include "sdk/themes/ColorSchemeTheme.h"

#include <memory>
#include <string>
#include <vector>

namespace vx
{
class AssetStore;
class JsonValue;
class Light;
} // namespace vx

namespace TavroGamesSDKSlim
{

enum class eEditorMode
{
    Dev = 0,
    Artist = 1,
};

class ColorSchemeAsset : public SingletonAsset<ColorSchemeAsset>
{
public:
    static constexpr const char* k_AssetName = "themes/ColorSchemes";

    ColorSchemeAsset() = default;
    ColorSchemeAsset(const ColorSchemeAsset&) = delete;
    ColorSchemeAsset& operator=(const ColorSchemeAsset&) = delete;

    static std::unique_ptr<ColorSchemeAsset> Load(vx::AssetStore& io_Store);
    // Reads and validates a whole asset; throws vx::AssetError naming the file, the pointer,
    // and for a structure mismatch the themes involved.
    static std::unique_ptr<ColorSchemeAsset> FromJson(const vx::JsonValue& i_Root);

    std::vector<ColorScheme_Theme> Themes;
    int SelectedThemeID = 0;

    eEditorMode m_EditorMode = eEditorMode::Artist;
    vx::Event<eEditorMode> OnEditorModeChanged;
    vx::Event<const ColorScheme_Theme&> OnThemeApplied;
    vx::Event<eThemeSection> OnSectionSelect;

    // Authoring list operations in progress: nothing is applied while any is.
    int m_ReorderingAmount = 0;
    bool IsReordering() const { return m_ReorderingAmount > 0; }
    void BeganReordering() { ++m_ReorderingAmount; }
    void EndedReordering()
    {
        if (m_ReorderingAmount > 0)
            --m_ReorderingAmount;
    }

    ColorScheme_Theme* SelectedTheme();
    bool canSetTheme() const { return !Themes.empty(); }

    void ApplyFirstTheme();
    void ApplyNextTheme();
    void ApplyPreviousTheme();
    // Draws from the world's seeded generator; nothing in the game calls it.
    void ApplyRandomTheme();
    void ApplyTheme(int i_ID);
    void ApplyTheme(const ColorScheme_Theme& i_Theme);

    // Through the global asset, by the entry's indices.
    static ColorScheme_Material* Get_CS_Material(const ColorScheme_MaterialPropertyEntry& i_Entry);
    // The first theme's lighting of the global asset; nullptr without a theme.
    static ColorScheme_Lighting* Get_CS_Lighting();
    // The same lookup in this asset.
    ColorScheme_Material* MaterialOf(const ColorScheme_MaterialPropertyEntry& i_Entry);

    // Every light active in the scene when first asked, kept for the rest of the run.
    const std::vector<vx::Handle<vx::Light>>& SceneLights();

    // Removes the light entry at i_ID from every theme.
    void RemoveLight(int i_ID);
    // Sets every owner pointer and index after a list changed.
    void Renumber();

private:
    void ApplySelected();

    std::vector<vx::Handle<vx::Light>> m_SceneLights;
    bool m_SceneLightsFilled = false;
};

} // namespace TavroGamesSDKSlim
