// The scene camera: projection and background settings on an object whose transform gives
// the pose (looking along its +Z). The render system draws through the main camera.
// Depends on: Component, RenderFrame (CameraData), RenderScene.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>

namespace vx
{

class Camera final : public ComponentT<Camera>
{
public:
    Camera() = default;
    Camera(const Camera& i_Other);

    // Projection, clip planes and background; the pose fields are ignored (the transform wins).
    CameraData& Settings() { return m_Settings; }
    const CameraData& Settings() const { return m_Settings; }
    // The settings with the pose of the transform.
    CameraData Data() const;

    int Depth() const { return m_Depth; }
    void SetDepth(int i_Depth) { m_Depth = i_Depth; }
    std::uint64_t EnableOrder() const { return m_EnableOrder; }

    // Uses the world's screen size.
    glm::vec3 WorldToScreenPoint(const glm::vec3& i_World) const;
    void ScreenPointToRay(const glm::vec2& i_Screen, glm::vec3& o_Origin, glm::vec3& o_Direction) const;

    // The current world's main camera, or nullptr.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;
    CameraData m_Settings;
    int m_Depth = 0;
    int m_RenderSlot = -1;
    std::uint64_t m_EnableOrder = 0;
};

} // namespace vx
