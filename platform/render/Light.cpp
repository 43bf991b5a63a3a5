/*
 * Packs the light's stored colour, intensity and shadow mode with its transform's current forward
 * direction, and ties its place in the render scene to being enabled.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderScene.h"

namespace vx
{

// Slot and enable order keep their defaults, so a copy doesn't inherit the source's registration.
Light::Light(const Light& i_Other)
    : ComponentT<Light>(i_Other), m_Color(i_Other.m_Color), m_Intensity(i_Other.m_Intensity),
      m_Shadows(i_Other.m_Shadows)
{
}

DirectionalLightData Light::Data() const
{
    DirectionalLightData d;
    d.direction = transform()->Forward();
    d.color = m_Color;
    d.intensity = m_Intensity;
    d.shadows = m_Shadows;
    return d;
}

void Light::OnEnable()
{
    RenderScene::Current().Register(this);
}

void Light::OnDisable()
{
    RenderScene::Current().Unregister(this);
}

} // namespace vx
