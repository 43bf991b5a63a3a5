/*
 * Animates the pile from one shared counter, m_ActivePieceCount: enabling hides the pieces and
 * zeroes it, and ActivateVFX reveals pieces in list order as it advances, then picks one to jump.
 * SetPercent does not touch the counter.
 */
#include "game/economy/PileTop.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/TweenEngine.h"

namespace Voxloop
{

void PileTop::OnEnable()
{
    for (auto& piece : m_PiecesToBeActivated)
        if (vx::GameObject* go = piece.Get())
            go->SetActive(false);
    m_ActivePieceCount = 0;
}

void PileTop::SetPercent(float i_Percent)
{
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
        follower->SetFraction(i_Percent);
}

void PileTop::ActivateVFX()
{
    for (auto& vfx : VFX)
        if (vx::GameObject* go = vfx.Get(); go && !go->ActiveSelf())
            go->SetActive(true);
    // Kept signed so that an empty list gives -1 in the comparison below and the block is skipped;
    // an unsigned 0 - 1 would wrap to a huge number.
    const int pieces = static_cast<int>(m_PiecesToBeActivated.size());
    if (m_ActivePieceCount < pieces - 1)
    {
        if (vx::GameObject* next = m_PiecesToBeActivated[static_cast<std::size_t>(m_ActivePieceCount)].Get())
            next->SetActive(true);
        m_ActivePieceCount += 1;
    }
    if (pieces == 0)
        return;
    const int index = m_ActivePieceCount > 0 ? vx::World::Current().random().Range(0, m_ActivePieceCount) : 0;
    vx::GameObject* piece = m_PiecesToBeActivated[static_cast<std::size_t>(index)].Get();
    if (!piece)
        return;
    vx::Transform* t = piece->transform();
    vx::TweenEngine& tweens = vx::TweenEngine::Current();
    tweens.Rotate(t, glm::vec3(360.0f), k_JumpRotateSeconds, vx::eRotateMode::Beyond360)
        .SetEase(vx::EaseType::Linear)
        .SetTarget(t);
    glm::vec3 up = t->LocalPosition();
    // The jump rises to 0.2 in 0.1 s and falls in 0.05 s, while the spin lasts 0.2 s. It ends at
    // local z 0, not at the starting height.
    up.z = k_JumpHeight;
    glm::vec3 down = up;
    down.z = 0.0f;
    vx::Tween jump = tweens.Sequence();
    jump.Append(
            tweens.LocalMove(t, up, k_JumpUpSeconds).SetAxisMask(vx::k_AxisZ).SetEase(vx::EaseType::Linear))
        .Append(tweens.LocalMove(t, down, k_JumpDownSeconds)
                    .SetAxisMask(vx::k_AxisZ)
                    .SetEase(vx::EaseType::Linear))
        .SetTarget(t);
}

} // namespace Voxloop
