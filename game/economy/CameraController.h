// The gameplay camera's controller: hands the level's four framing points to the camera
// rig's target group when a level loads, and scrolls the rig's follow target up and down the
// track with a vertical drag, gliding for a moment after a fast one, kept between the top of
// the track and a little below its last active segment.
// Depends on: platform/core, platform/tween (Tween), platform/render (CameraTargetGroup),
// sdk/core (GameConfig, InputManager, state machine events), game/track (LevelContext,
// LoopPart), game/economy (Grinder).
#pragma once

#include "game/track/LevelContext.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vx
{
class CameraTargetGroup;
class GameObject;
class Transform;
} // namespace vx

namespace Voxloop
{

class CameraController : public vx::ComponentT<CameraController>
{
public:
    CameraController();

    static constexpr float k_GlideSeconds = 0.5f;
    // The first members of the group, in the order the framing fills them.
    static constexpr int k_FramingPoints = 4;

    // ---- scene set-up --------------------------------------------------------------
    void SetCameraTarget(vx::Transform* i_Target);
    void SetTargetGroup(vx::CameraTargetGroup* i_Group);
    // The smallest height change per drag report that starts a glide.
    void SetMovementTreshold(float i_Treshold) { m_MovementTreshold = i_Treshold; }

    vx::Transform* CameraTarget() const;
    LevelContext* CurrentLevel() const { return m_CurrentLevel.Get(); }
    float VerticalSpeed() const { return m_VerticalSpeed; }
    bool IsGliding() const { return m_Tween.IsActive(); }
    // Whether the framing still follows the grinder on its way to the loaded track's end.
    bool IsSettlingFraming() const { return m_IsSettlingFraming; }
    // The band the follow target's height is kept in; false without a level or segments.
    bool VerticalBounds(float& o_Bottom, float& o_Top) const;

    // ---- lifecycle -----------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void HandleLevelLoaded();
    void HandleInputDown(glm::vec2 i_Pixels);
    void HandleDrag(glm::vec2 i_Drag);
    void HandleInputUp();

private:
    void MoveVertically(float i_Delta);
    void LimitCameraTarget();

    vx::Handle<vx::GameObject> m_CameraTarget;
    vx::Handle<vx::CameraTargetGroup> m_TargetGroup;
    float m_MovementTreshold = 0.01f;
    vx::Handle<LevelContext> m_CurrentLevel;
    float m_MovementSpeed = 0.0f;
    float m_PreviousVerticalMovement = 0.0f;
    glm::vec3 m_PreviousPosition{0.0f};
    float m_VerticalSpeed = 0.0f;
    vx::Tween m_Tween;
    bool m_IsSettlingFraming = false;
};

} // namespace Voxloop
