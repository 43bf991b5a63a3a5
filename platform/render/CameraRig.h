// A camera rig that frames a CameraTargetGroup and then follows a target point. The rig's
// own node sits on the follow target; below it a gimbal turns the view and a dolly backs
// the camera off along the gimbal's -Z. Framing centres the target on the box of the group's
// members and picks the dolly distance (perspective) or the half height (orthographic) that
// fits the box into both the width and the height of the window (less the insets that
// overlays cover, with the box centred between them), with a margin. It frames
// again when the group's members change or the window is resized; between framings only the
// follow target moves the view.
//
// Frame order: the rig works in late update, after the frame's tweens, so a glide of the
// follow target shows in the same frame.
// Depends on: Component, Object (Handle), render/Camera, render/CameraTargetGroup.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <cstdint>

namespace vx
{

class Camera;
class CameraTargetGroup;
class GameObject;
class Transform;

class CameraRig final : public ComponentT<CameraRig>
{
public:
    // The part of the view's half extent kept free on each side.
    static constexpr float k_DefaultMargin = 0.06f;

    CameraRig();

    void SetGroup(CameraTargetGroup* i_Group);
    void SetCamera(Camera* i_Camera);
    // The point the rig follows; framing moves it to the box centre.
    void SetFollowTarget(Transform* i_Target);
    // Optional: without a gimbal the rig's own rotation turns the view; without a dolly the
    // camera's own transform is placed.
    void SetGimbal(Transform* i_Gimbal);
    void SetDolly(Transform* i_Dolly);

    float Margin() const { return m_Margin; }
    void SetMargin(float i_Margin);
    // Window pixels at the top and bottom that overlays cover (a HUD bar, a row of buttons):
    // framing fits the group into the band between them and centres it there. A change
    // frames again.
    void SetScreenInsets(float i_TopPixels, float i_BottomPixels);
    float TopInset() const { return m_TopInset; }
    float BottomInset() const { return m_BottomInset; }

    // Frames the group now for the window's size; false (nothing moved) without a camera or
    // a live member.
    bool Frame();
    // The camera's distance behind the follow target after the last framing.
    float Distance() const { return m_Distance; }
    int FramingCount() const { return m_FramingCount; }

    void LateUpdate() override;

private:
    Transform* Resolve(const Handle<GameObject>& i_Handle) const;
    void Follow();

    Handle<CameraTargetGroup> m_Group;
    Handle<Camera> m_Camera;
    Handle<GameObject> m_FollowTarget;
    Handle<GameObject> m_Gimbal;
    Handle<GameObject> m_Dolly;
    float m_Margin = k_DefaultMargin;
    float m_TopInset = 0.0f;
    float m_BottomInset = 0.0f;
    float m_FramedTopInset = 0.0f;
    float m_FramedBottomInset = 0.0f;
    float m_Distance = 0.0f;
    std::uint32_t m_FramedRevision = 0;
    int m_FramedWidth = 0;
    int m_FramedHeight = 0;
    int m_FramingCount = 0;
};

} // namespace vx
