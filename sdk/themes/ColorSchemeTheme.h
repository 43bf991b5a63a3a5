// One theme of the colour scheme asset and its sections: ambient light and the camera's
// background gradient, the named scene lights, fog, values of named properties of shared
// materials, and a free custom section. Every theme of an asset has the same structure
// (same lights, groups, materials and property entries in the same order) and differs only
// in values, so that applying any theme touches the same things.
// Depends on: platform/render (Light, material and texture ids), platform/core Handle.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace vx
{
class Light;
}

namespace TavroGamesSDKSlim
{

class ColorSchemeAsset;

enum class eThemeSection
{
    Lighting = 0,
    Fog = 1,
    Materials = 2,
    Custom = 3,
};

// Stored numbers; there is no 2.
enum class eAmbientLightMode
{
    Skybox = 0,
    Trilight = 1,
    Flat = 3,
    Custom = 4,
};

enum class eColorScheme_MaterialPropertyType
{
    NotSet = 0,
    Float = 1,
    Vector4 = 2,
    Texture = 3,
    OffsetTilling = 4,
    Color = 5,
};

class ColorScheme_Section
{
public:
    virtual ~ColorScheme_Section() = default;
    virtual void ApplyTheme() = 0;

    // The asset holding this section (set when the asset renumbers its themes).
    ColorSchemeAsset* m_Owner = nullptr;
};

class ColorScheme_Light : public ColorScheme_Section
{
public:
    std::string Name; // object name of the scene light this entry controls
    std::string Description;
    glm::vec3 Rotation{0.0f}; // Euler angles, degrees
    glm::vec4 Color{0.0f};
    float Intensity = 0.0f;
    bool UseShadows = false;
    int m_ID = 0;

    void ApplyTheme() override;
    // Copies colour, intensity, shadows and rotation from a scene light (authoring).
    void ReadFrom(const vx::Light& i_Light);
    vx::Light* BoundLight() const;

private:
    vx::Light* Bind();
    vx::Handle<vx::Light> m_Light; // not stored: found once per run
};

class ColorScheme_Lighting : public ColorScheme_Section
{
public:
    eAmbientLightMode AmbientLightMode = eAmbientLightMode::Skybox;
    float SkyboxMultiplier = 0.0f;
    glm::vec4 SkyColor{0.0f};
    glm::vec4 EquatorColor{0.0f};
    glm::vec4 GroundColor{0.0f};
    glm::vec4 AmbientColor{0.0f};
    // The main camera's clear gradient: the game draws no sky, so this is its sky.
    glm::vec4 BackgroundTop{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 BackgroundBottom{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ColorScheme_Light> m_Lights;

    void ApplyTheme() override;
};

class ColorScheme_Fog : public ColorScheme_Section
{
public:
    bool Enabled = true;
    glm::vec4 Color{0.5333334f, 0.9019608f, 1.0f, 1.0f};
    float Start = 50.0f;
    float End = 200.0f;

    void ApplyTheme() override;
};

class ColorScheme_MaterialPropertyEntry : public ColorScheme_Section
{
public:
    std::string m_PropertyCustomName;
    std::string PropertyName;
    eColorScheme_MaterialPropertyType PropertyType = eColorScheme_MaterialPropertyType::NotSet;
    float m_Float = 0.0f;
    glm::vec4 m_Color{0.0f};
    glm::vec4 m_Vector4{0.0f};
    std::string m_Texture; // texture resource name; empty clears the material's texture
    glm::vec2 m_TextureTilling{1.0f};
    glm::vec2 m_TextureOffset{0.0f};
    int m_ThemeID = 0;
    int m_GroupID = 0;
    int m_MaterialID = 0;
    int m_PropertyID = 0;

    // The display label: the custom name, else the property name.
    const std::string& Label() const
    {
        return m_PropertyCustomName.empty() ? PropertyName : m_PropertyCustomName;
    }
    void ApplyTheme() override;
    // Made when the entry is read or renamed, so that applying builds no string.
    void RefreshDerivedNames() { m_TilingVectorName = PropertyName + "_ST"; }

private:
    std::string m_TilingVectorName;
};

class ColorScheme_Material : public ColorScheme_Section
{
public:
    std::string Material; // shared material name; empty: no material
    std::string Description;
    std::vector<ColorScheme_MaterialPropertyEntry> Properties;
    int m_ThemeID = 0;
    int m_GroupID = 0;
    int m_MaterialID = 0;

    void ApplyTheme() override;
    // The shared material (made on first use when no asset has named it yet, so the theme and
    // every later user share it); empty when Material is empty.
    vx::MaterialId Resolve();

private:
    vx::MaterialId m_Resolved;
    std::string m_ResolvedName;
};

class ColorScheme_MaterialGroup
{
public:
    std::string Name = "Category";
    std::vector<ColorScheme_Material> Materials;
    int m_ThemeID = 0;
    int m_GroupID = 0;
};

class ColorScheme_Materials : public ColorScheme_Section
{
public:
    std::vector<ColorScheme_MaterialGroup> MaterialGroups;
    int m_ThemeID = 0;

    void ApplyTheme() override;
};

class ColorScheme_Custom : public ColorScheme_Section
{
public:
    std::string AddYourStuffHere;

    void ApplyTheme() override {}
};

class ColorScheme_Theme
{
public:
    int ColorID = 0;
    std::string Name;
    bool UsedDuringGame = true;
    ColorScheme_Lighting Lighting;
    ColorScheme_Fog Fog;
    ColorScheme_Materials Materials;
    ColorScheme_Custom Custom;

    // Lighting, fog, materials, custom, in this order.
    void ApplyTheme();
};

} // namespace TavroGamesSDKSlim
