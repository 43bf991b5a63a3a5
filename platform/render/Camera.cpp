/*
 * Builds the pose-complete camera data that projection works on by combining stored settings with
 * the object's transform at each call, so no cached pose can go stale. Enabling and disabling
 * enter and remove the camera in the current render scene.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace vx
{

// The render slot and enable order are not copied: the copy starts at -1 and 0, its own
// unregistered state.
Camera::Camera(const Camera& i_Other)
    : ComponentT<Camera>(i_Other), m_Settings(i_Other.m_Settings), m_Depth(i_Other.m_Depth)
{
}

CameraData Camera::Data() const
{
    CameraData d = m_Settings;
    d.position = transform()->Position();
    d.rotation = transform()->Rotation();
    return d;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& i_World) const
{
    const ScreenState& s = World::Current().screen();
    return Data().WorldToScreen(i_World, glm::vec2(s.width, s.height));
}

void Camera::ScreenPointToRay(const glm::vec2& i_Screen, glm::vec3& o_Origin, glm::vec3& o_Direction) const
{
    const ScreenState& s = World::Current().screen();
    Data().ScreenPointToRay(i_Screen, glm::vec2(s.width, s.height), o_Origin, o_Direction);
}

Camera* Camera::Main()
{
    World* w = World::CurrentOrNull();
    // Without a current world this yields nullptr instead of reaching for a scene.
    return w ? w->Service<RenderScene>().MainCamera() : nullptr;
}

void Camera::OnEnable()
{
    RenderScene::Current().Register(this);
}

void Camera::OnDisable()
{
    RenderScene::Current().Unregister(this);
}

} // namespace vx
