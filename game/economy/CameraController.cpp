/*
 * Frames a newly loaded level and turns vertical drags into movement of one follow target.
 * HandleLevelLoaded fills the target group, and LateUpdate keeps refreshing the grinder's member
 * until the grinder stops. The input handlers share the last drag value and the last height step:
 * a press clears both, a drag updates them, and a release turns the step into a fading tween. Drag
 * and glide both move through MoveVertically and then LimitCameraTarget, so the bounds apply after
 * each step.
 */
#include "game/economy/CameraController.h"

#include "game/economy/Grinder.h"
#include "game/track/LevelContext.h"
#include "game/track/LoopPart.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/CameraTargetGroup.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"

#include <cmath>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
bool IsMovementDisabled()
{
    return GameConfig::Instance()->GamePlay.IsCameraMovementDisabled;
}

// A segment's height is where it ends: the templates keep the segments' own nodes at the
// level's origin and place the ends down the track.
float SegmentHeight(const LoopPart& i_Part)
{
    const vx::Transform* end = i_Part.End ? i_Part.End : i_Part.transform();
    return end->Position().y;
}
} // namespace

// ---- set-up --------------------------------------------------------------------------------

void CameraController::SetCameraTarget(vx::Transform* i_Target)
{
    // The handle holds the game object rather than the transform, so CameraTarget() looks the
    // transform up again on each call and gives null once the object is gone.
    m_CameraTarget.Reset(i_Target ? i_Target->gameObject() : nullptr);
}

void CameraController::SetTargetGroup(vx::CameraTargetGroup* i_Group)
{
    m_TargetGroup.Reset(i_Group);
}

vx::Transform* CameraController::CameraTarget() const
{
    vx::GameObject* go = m_CameraTarget.Get();
    return go ? go->transform() : nullptr;
}

CameraController::CameraController()
{
    SetUpdatePhases(vx::k_PhaseLateUpdate);
}

void CameraController::Awake()
{
    // Read once, so a later change to this setting does not reach a camera that is already awake.
    // The bounds' offsets are read afresh on each call.
    m_MovementSpeed = GameConfig::Instance()->GamePlay.VerticalCameraMovementSpeed;
}

void CameraController::OnEnable()
{
    GameManagerBase::OnLevelLoaded.Add<&CameraController::HandleLevelLoaded>(this);
    InputManager::OnInputDown.Add<&CameraController::HandleInputDown>(this);
    InputManager::OnDrag.Add<&CameraController::HandleDrag>(this);
    InputManager::OnInputUp.Add<&CameraController::HandleInputUp>(this);
}

void CameraController::OnDisable()
{
    GameManagerBase::OnLevelLoaded.Remove<&CameraController::HandleLevelLoaded>(this);
    InputManager::OnInputDown.Remove<&CameraController::HandleInputDown>(this);
    InputManager::OnDrag.Remove<&CameraController::HandleDrag>(this);
    InputManager::OnInputUp.Remove<&CameraController::HandleInputUp>(this);
    // The glide's callback captures this and would go on moving the target while the controller is
    // disabled.
    m_Tween.Kill();
}

// ---- framing -------------------------------------------------------------------------------

void CameraController::HandleLevelLoaded()
{
    // The level being replaced is already marked for destruction, so the live one is the
    // only level the search finds.
    LevelContext* level = vx::World::Current().FindObjectOfType<LevelContext>();
    // Stored even when null, which makes VerticalBounds fail and leaves the target unclamped
    // rather than held to the old level's track.
    m_CurrentLevel.Reset(level);
    vx::CameraTargetGroup* group = m_TargetGroup.Get();
    if (!level || !group)
        return;
    VX_ASSERT(group->MemberCount() >= k_FramingPoints,
              "the camera target group needs at least four members: the track's top, bottom, left and right");
    // The level may hold another kind of grinder or none. Member 1 is then empty and there is
    // nothing to settle.
    const Grinder* grinder = dynamic_cast<const Grinder*>(level->LevelGrinder());
    group->SetMember(0, level->TopCameraPoint());
    group->SetMember(1, grinder ? grinder->BottomCameraTarget() : nullptr);
    group->SetMember(2, level->LeftCameraPoint());
    group->SetMember(3, level->RightCameraPoint());
    m_IsSettlingFraming = grinder != nullptr;
}

// A loaded level sends its grinder down to the end of the initial track, which takes a moment:
// the group is touched while it moves so the rig frames the whole track it ends up with. Later
// moves (a segment bought during play) leave the framing alone; the player scrolls to them.
void CameraController::LateUpdate()
{
    if (!m_IsSettlingFraming)
        return;
    const LevelContext* level = m_CurrentLevel.Get();
    const Grinder* grinder = level ? dynamic_cast<const Grinder*>(level->LevelGrinder()) : nullptr;
    vx::CameraTargetGroup* group = m_TargetGroup.Get();
    if (!grinder || !group)
    {
        m_IsSettlingFraming = false;
        return;
    }
    // Written before the movement check, so the frame in which the grinder is found at rest still
    // records its final place.
    group->SetMember(1, grinder->BottomCameraTarget());
    m_IsSettlingFraming = grinder->IsMoving();
}

// ---- scrolling -----------------------------------------------------------------------------

void CameraController::HandleInputDown(glm::vec2 i_Pixels)
{
    (void)i_Pixels;
    vx::Transform* target = CameraTarget();
    if (IsMovementDisabled() || !target)
        return;
    // A press stops a running glide and zeroes the drag history, so the first drag report is
    // measured from 0 and a release without a drag starts no new glide.
    m_PreviousPosition = target->Position();
    m_Tween.Kill();
    m_PreviousVerticalMovement = 0.0f;
    m_VerticalSpeed = 0.0f;
}

void CameraController::HandleDrag(glm::vec2 i_Drag)
{
    vx::Transform* target = CameraTarget();
    if (IsMovementDisabled() || !target)
        return;
    m_PreviousPosition = target->Position();
    // Movement follows the change between two reports, so a repeated value moves nothing. Going
    // from 0 to 10 with a frame time of 0.02 and a speed of 1 gives (0 - 10) * 0.02 * 1 = -0.2: a
    // rising drag value lowers the target.
    MoveVertically((m_PreviousVerticalMovement - i_Drag.y) * vx::World::Current().time().deltaTime *
                   m_MovementSpeed);
    m_PreviousVerticalMovement = i_Drag.y;
    // Measured before the clamp, so this is the step the drag asked for, even when the bound then
    // takes some of it back.
    m_VerticalSpeed = target->Position().y - m_PreviousPosition.y;
    LimitCameraTarget();
}

void CameraController::HandleInputUp()
{
    if (IsMovementDisabled() || !CameraTarget())
        return;
    // The sign is dropped, so both directions can glide. A step equal to the threshold is enough
    // to start one.
    if (std::abs(m_VerticalSpeed) < m_MovementTreshold)
        return;
    m_Tween =
        vx::TweenEngine::Current()
            .Float(m_VerticalSpeed, 0.0f, k_GlideSeconds,
                   [this](float i_Value)
                   {
                       // The value fades from the last drag step to zero, and each update is
                       // clamped too, so a glide that meets a bound stays there until the tween
                       // runs out.
                       MoveVertically(vx::World::Current().time().deltaTime * i_Value * m_MovementSpeed);
                       LimitCameraTarget();
                   })
            .SetTarget(this);
}

void CameraController::MoveVertically(float i_Delta)
{
    if (vx::Transform* target = CameraTarget())
    {
        glm::vec3 p = target->Position();
        p.y += i_Delta;
        target->SetPosition(p);
    }
}

bool CameraController::VerticalBounds(float& o_Bottom, float& o_Top) const
{
    const LevelContext* level = m_CurrentLevel.Get();
    const LoopPart* first = level ? level->FirstLoopPart() : nullptr;
    const LoopPart* last = level ? level->LastLoopPart() : nullptr;
    if (!first || !last)
        return false;
    const GamePlayVariablesEditor& config = GameConfig::Instance()->GamePlay;
    // The track runs downwards, so the last segment gives the lower bound. With segments ending at
    // 0 and -12 and offsets of 3 and 2, the band is -14 to 3. Both outputs stay untouched when the
    // method returns false.
    o_Bottom = SegmentHeight(*last) - config.VerticalCameraOffsetFromBottom;
    o_Top = SegmentHeight(*first) + config.VerticalCameraOffsetFromTop;
    return true;
}

void CameraController::LimitCameraTarget()
{
    vx::Transform* target = CameraTarget();
    float bottom = 0.0f, top = 0.0f;
    if (!target || !VerticalBounds(bottom, top))
        return;
    glm::vec3 p = target->Position();
    if (p.y < bottom)
        p.y = bottom;
    // Checked second, so the top bound wins when the two cross.
    if (p.y > top)
        p.y = top;
    target->SetPosition(p);
}

} // namespace Voxloop
