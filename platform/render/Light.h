// A directional scene light: colour, intensity and shadow mode on an object whose
// rotation aims it (the light travels along the object's +Z). Themes find lights by
// their object's name.
// Depends on: Component, RenderFrame (DirectionalLightData), RenderScene.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>

namespace vx
{

class Light final : public ComponentT<Light>
{
public:
    Light() = default;
    Light(const Light& i_Other);

    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& i_Color) { m_Color = i_Color; }
    float Intensity() const { return m_Intensity; }
    void SetIntensity(float i_Intensity) { m_Intensity = i_Intensity; }
    eShadowMode Shadows() const { return m_Shadows; }
    void SetShadows(eShadowMode i_Mode) { m_Shadows = i_Mode; }

    DirectionalLightData Data() const;
    std::uint64_t EnableOrder() const { return m_EnableOrder; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;
    glm::vec4 m_Color{1.0f, 0.96f, 0.9f, 1.0f};
    float m_Intensity = 1.0f;
    eShadowMode m_Shadows = eShadowMode::None;
    int m_RenderSlot = -1;
    std::uint64_t m_EnableOrder = 0;
};

} // namespace vx
