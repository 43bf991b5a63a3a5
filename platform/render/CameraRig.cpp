#include "platform/render/CameraRig.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTargetGroup.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

namespace
{
// A framed box never brings the camera closer than this to its nearest corner, so a flat
// or single-point group still leaves the members in front of the near plane.
constexpr float k_MinDepthPastNear = 0.5f;
} // namespace

CameraRig::CameraRig()
{
    SetUpdatePhases(k_PhaseLateUpdate);
}

void CameraRig::SetGroup(CameraTargetGroup* i_Group)
{
    m_Group.Reset(i_Group);
    m_FramedRevision = i_Group ? i_Group->Revision() - 1 : 0;
}
void CameraRig::SetCamera(Camera* i_Camera)
{
    m_Camera.Reset(i_Camera);
}
void CameraRig::SetFollowTarget(Transform* i_Target)
{
    m_FollowTarget.Reset(i_Target ? i_Target->gameObject() : nullptr);
}
void CameraRig::SetGimbal(Transform* i_Gimbal)
{
    m_Gimbal.Reset(i_Gimbal ? i_Gimbal->gameObject() : nullptr);
}
void CameraRig::SetDolly(Transform* i_Dolly)
{
    m_Dolly.Reset(i_Dolly ? i_Dolly->gameObject() : nullptr);
}
void CameraRig::SetMargin(float i_Margin)
{
    VX_ASSERT(i_Margin >= 0.0f && i_Margin < 0.5f, "a camera rig's margin is a fraction in [0, 0.5)");
    m_Margin = i_Margin;
}

void CameraRig::SetScreenInsets(float i_TopPixels, float i_BottomPixels)
{
    m_TopInset = std::max(i_TopPixels, 0.0f);
    m_BottomInset = std::max(i_BottomPixels, 0.0f);
}

Transform* CameraRig::Resolve(const Handle<GameObject>& i_Handle) const
{
    GameObject* go = i_Handle.Get();
    return go ? go->transform() : nullptr;
}

bool CameraRig::Frame()
{
    Camera* camera = m_Camera.Get();
    CameraTargetGroup* group = m_Group.Get();
    glm::vec3 lo{0.0f}, hi{0.0f};
    if (!camera || !group || !group->Bounds(lo, hi))
        return false;
    const ScreenState& screen = World::Current().screen();
    m_FramedWidth = screen.width;
    m_FramedHeight = screen.height;
    m_FramedRevision = group->Revision();
    m_FramedTopInset = m_TopInset;
    m_FramedBottomInset = m_BottomInset;
    ++m_FramingCount;

    // The band left between the insets, as a share of the window's height (never below a
    // fifth, so oversized insets on a tiny window still show the track), and how far below
    // the window's centre the band's centre lies, in pixels.
    const float windowHeight = static_cast<float>(std::max(screen.height, 1));
    const float band =
        std::max(windowHeight - m_TopInset - m_BottomInset, windowHeight * 0.2f) / windowHeight;
    const float bandOffset = band > 0.2f ? (m_TopInset - m_BottomInset) * 0.5f : 0.0f;

    const float aspect =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
    Transform* gimbal = Resolve(m_Gimbal);
    const glm::quat rotation = gimbal ? gimbal->Rotation() : transform()->Rotation();
    const glm::quat toView = glm::inverse(rotation);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float keep = 1.0f - m_Margin;

    CameraData& settings = camera->Settings();
    float lift = 0.0f;
    if (settings.projection == eProjection::Orthographic)
    {
        float halfHeight = 0.0f;
        float nearest = 0.0f;
        for (int corner = 0; corner < 8; ++corner)
        {
            const glm::vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            const glm::vec3 q = toView * (p - centre);
            halfHeight = std::max({halfHeight, std::abs(q.y) / band, std::abs(q.x) / aspect});
            nearest = std::max(nearest, -q.z);
        }
        settings.orthographicSize = std::max(halfHeight / keep, 0.01f);
        m_Distance = nearest + settings.nearClip + k_MinDepthPastNear;
        // World units per pixel at any depth: look above the centre by the band's offset.
        lift = bandOffset * 2.0f * settings.orthographicSize / windowHeight;
    }
    else
    {
        const float tanFull = std::tan(glm::radians(settings.fieldOfView) * 0.5f);
        const float tanV = tanFull * keep * band;
        const float tanH = tanFull * keep * aspect;
        float distance = 0.0f;
        for (int corner = 0; corner < 8; ++corner)
        {
            const glm::vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            const glm::vec3 q = toView * (p - centre);
            // The corner's depth from the camera, q.z + d, must see q.x and q.y inside the
            // frustum's slopes.
            distance = std::max({distance, std::abs(q.x) / tanH - q.z, std::abs(q.y) / tanV - q.z,
                                 settings.nearClip + k_MinDepthPastNear - q.z});
        }
        m_Distance = distance;
        // World units per pixel at the box centre's depth.
        lift = bandOffset * 2.0f * m_Distance * tanFull / windowHeight;
    }
    // The view looks at a point above the box centre (along the view's up), so the box shows
    // centred in the band rather than in the window.
    const glm::vec3 aim = centre + rotation * glm::vec3(0.0f, lift, 0.0f);

    if (Transform* target = Resolve(m_FollowTarget))
        target->SetPosition(aim);
    if (Transform* dolly = Resolve(m_Dolly))
        dolly->SetLocalPosition(glm::vec3(0.0f, 0.0f, -m_Distance));
    Follow();
    if (!Resolve(m_Dolly))
        camera->transform()->SetPosition(transform()->Position() +
                                         rotation * glm::vec3(0.0f, 0.0f, -m_Distance));
    if (!Resolve(m_FollowTarget))
        transform()->SetPosition(aim);
    return true;
}

void CameraRig::Follow()
{
    if (Transform* target = Resolve(m_FollowTarget))
        transform()->SetPosition(target->Position());
}

void CameraRig::LateUpdate()
{
    const ScreenState& screen = World::Current().screen();
    const CameraTargetGroup* group = m_Group.Get();
    const bool stale = group && group->Revision() != m_FramedRevision;
    const bool insetsMoved = m_TopInset != m_FramedTopInset || m_BottomInset != m_FramedBottomInset;
    if (stale || insetsMoved || screen.width != m_FramedWidth || screen.height != m_FramedHeight)
    {
        if (Frame())
            return;
    }
    Follow();
    // Without a dolly the camera is not below the rig, so it is carried along by hand.
    if (!Resolve(m_Dolly))
        if (Camera* camera = m_Camera.Get())
        {
            Transform* gimbal = Resolve(m_Gimbal);
            const glm::quat rotation = gimbal ? gimbal->Rotation() : transform()->Rotation();
            camera->transform()->SetPosition(transform()->Position() +
                                             rotation * glm::vec3(0.0f, 0.0f, -m_Distance));
        }
}

} // namespace vx
