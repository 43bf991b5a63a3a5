/*
 * Pushes a theme's stored values into the live renderer. ColorScheme_Theme::ApplyTheme runs the
 * sections in turn; lighting goes on to its named lights, and materials walks groups and materials
 * down to single property entries. Lights and materials are found by name and the handle or id is
 * kept, so applying again skips the search. Light binding and property entries reach the asset
 * through m_Owner, so owners and indices must be set before a theme is applied.
 */
#include "sdk/themes/ColorSchemeTheme.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "sdk/themes/ColorSchemeAsset.h"

namespace TavroGamesSDKSlim
{

namespace
{

// A section without an owner counts as not reordering, so lighting and fog still apply, whereas a
// property entry without an owner writes nothing.
bool Reordering(const ColorScheme_Section& i_Section)
{
    return i_Section.m_Owner && i_Section.m_Owner->IsReordering();
}

} // namespace

// ---- lights -------------------------------------------------------------------------

vx::Light* ColorScheme_Light::BoundLight() const
{
    return m_Light.Get();
}

// Searches the asset's light list only while the handle is empty or its light is gone. That list
// is filled once per run, so a light created later is not found by name.
vx::Light* ColorScheme_Light::Bind()
{
    if (vx::Light* bound = m_Light.Get())
        return bound;
    if (!m_Owner)
        return nullptr;
    for (const vx::Handle<vx::Light>& candidate : m_Owner->SceneLights())
    {
        vx::Light* light = candidate.Get();
        // The first light with a matching object name wins when several share it.
        if (light && light->gameObject()->Name() == Name)
        {
            m_Light.Reset(light);
            return light;
        }
    }
    return nullptr;
}

void ColorScheme_Light::ApplyTheme()
{
    if (Name.empty())
        return;
    vx::Light* light = Bind();
    if (!light)
        return;
    light->SetColor(Color);
    light->SetIntensity(Intensity);
    light->SetShadows(UseShadows ? vx::eShadowMode::Hard : vx::eShadowMode::None);
    light->transform()->SetEuler(Rotation);
}

void ColorScheme_Light::ReadFrom(const vx::Light& i_Light)
{
    Color = i_Light.Color();
    Intensity = i_Light.Intensity();
    // Any mode but None counts as shadows, and ApplyTheme writes them back as Hard.
    UseShadows = i_Light.Shadows() != vx::eShadowMode::None;
    Rotation = i_Light.gameObject()->transform()->Euler();
}

// ---- lighting -----------------------------------------------------------------------

void ColorScheme_Lighting::ApplyTheme()
{
    if (Reordering(*this))
        return;
    vx::RenderScene& scene = vx::RenderScene::Current();
    vx::AmbientSettings& ambient = scene.Environment().ambient;
    // The mode crosses over by number, so the values of eAmbientLightMode must stay equal to those
    // of vx::eAmbientMode; Flat is 3, not 2.
    ambient.mode = static_cast<vx::eAmbientMode>(static_cast<int>(AmbientLightMode));
    // Only the chosen mode's values are written. The others keep what an earlier theme left, and
    // Custom changes nothing but the mode.
    switch (AmbientLightMode)
    {
    case eAmbientLightMode::Skybox:
        ambient.intensity = SkyboxMultiplier;
        break;
    case eAmbientLightMode::Trilight:
        ambient.skyColor = SkyColor;
        ambient.equatorColor = EquatorColor;
        ambient.groundColor = GroundColor;
        break;
    case eAmbientLightMode::Flat:
        ambient.flatColor = AmbientColor;
        break;
    case eAmbientLightMode::Custom:
        break;
    }
    if (vx::Camera* camera = scene.MainCamera())
    {
        camera->Settings().backgroundTop = BackgroundTop;
        camera->Settings().backgroundBottom = BackgroundBottom;
    }
    // Entries without a name go from every theme, last first so the indices still hold.
    for (int i = static_cast<int>(m_Lights.size()) - 1; i >= 0; --i)
        if (m_Lights[static_cast<std::size_t>(i)].Name.empty() && m_Owner)
            m_Owner->RemoveLight(i);
    // Must follow the removal loop: erasing entries while this loop walks m_Lights would
    // invalidate its iterators.
    for (ColorScheme_Light& light : m_Lights)
        light.ApplyTheme();
}

// ---- fog ----------------------------------------------------------------------------

void ColorScheme_Fog::ApplyTheme()
{
    if (Reordering(*this))
        return;
    vx::FogSettings& fog = vx::RenderScene::Current().Environment().fog;
    fog.enabled = Enabled;
    fog.mode = vx::eFogMode::Linear;
    fog.color = Color;
    fog.start = Start;
    fog.end = End;
}

// ---- materials ----------------------------------------------------------------------

vx::MaterialId ColorScheme_Material::Resolve()
{
    if (Material.empty())
        return {};
    // Cached by name: the id stays valid for the world's life, and a renamed entry re-resolves.
    if (m_Resolved && m_ResolvedName == Material)
        return m_Resolved;
    // An empty id is not taken as cached, so a failed lookup is tried again at the next apply.
    m_Resolved = vx::RenderResources::Current().SharedMaterial(Material);
    m_ResolvedName = Material;
    return m_Resolved;
}

void ColorScheme_Material::ApplyTheme()
{
    for (ColorScheme_MaterialPropertyEntry& entry : Properties)
        entry.ApplyTheme();
}

void ColorScheme_MaterialPropertyEntry::ApplyTheme()
{
    if (!m_Owner || m_Owner->IsReordering())
        return;
    // The parent material is found by the entry's indices, not by a stored pointer, so stale
    // indices after a list change would select another material.
    ColorScheme_Material* owner = m_Owner->MaterialOf(*this);
    if (!owner)
        return;
    const vx::MaterialId id = owner->Resolve();
    if (!id)
        return;
    vx::RenderResources& resources = vx::RenderResources::Current();
    vx::Material* material = resources.Material(id);
    // The test uses PropertyName even for OffsetTilling, whose value is written under the derived
    // name instead.
    if (!material || !material->HasProperty(PropertyName))
        return;
    switch (PropertyType)
    {
    case eColorScheme_MaterialPropertyType::Float:
        material->SetFloat(PropertyName, m_Float);
        break;
    case eColorScheme_MaterialPropertyType::Vector4:
        material->SetVector(PropertyName, m_Vector4);
        break;
    case eColorScheme_MaterialPropertyType::Texture:
        material->SetTexture(PropertyName,
                             m_Texture.empty() ? vx::TextureId{} : resources.FindTexture(m_Texture));
        break;
    case eColorScheme_MaterialPropertyType::OffsetTilling:
        if (m_TilingVectorName.empty())
            RefreshDerivedNames(); // an entry built by hand and never renumbered
        // Tiling goes in xy and offset in zw. For PropertyName "_MainTex" with the default values,
        // "_MainTex_ST" receives (1, 1, 0, 0).
        material->SetVector(m_TilingVectorName, glm::vec4(m_TextureTilling.x, m_TextureTilling.y,
                                                          m_TextureOffset.x, m_TextureOffset.y));
        break;
    case eColorScheme_MaterialPropertyType::Color:
        material->SetColor(PropertyName, m_Color);
        break;
    case eColorScheme_MaterialPropertyType::NotSet:
        break;
    }
}

void ColorScheme_Materials::ApplyTheme()
{
    for (ColorScheme_MaterialGroup& group : MaterialGroups)
        for (ColorScheme_Material& material : group.Materials)
            material.ApplyTheme();
}

// ---- theme --------------------------------------------------------------------------

void ColorScheme_Theme::ApplyTheme()
{
    Lighting.ApplyTheme();
    Fog.ApplyTheme();
    Materials.ApplyTheme();
    Custom.ApplyTheme();
}

} // namespace TavroGamesSDKSlim
