/*
 * Puts the follower on a new spline and moves it along by tweening its fraction from 0 to 1, with
 * the follower's own motion switched off. The running tween is kept as a member, so that a later
 * call can end it before starting another.
 */
#include "game/track/EndSlide.h"

#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/TweenEngine.h"

namespace Voxloop
{

void EndSlide::SetSplineFollower(vx::SplineComputer* i_Spline, bool i_IsInstant)
{
    (void)i_IsInstant;
    vx::SplineFollower* follower = m_SplineFollower.Get();
    if (!follower || !i_Spline)
        return;
    follower->SetFollow(false);
    follower->SetSpline(i_Spline);
    i_Spline->Rebuild();
    m_SlideTween.Kill();
    m_SlideTween = vx::TweenEngine::Current()
                       .Float(0.0f, 1.0f, k_SlideSeconds,
                              [this](float i_Value)
                              {
                                  // The handle is asked again at each step, so the slide writes
                                  // nothing once it yields no follower.
                                  if (vx::SplineFollower* f = m_SplineFollower.Get())
                                      f->SetFraction(i_Value);
                              })
                       .SetEase(vx::EaseType::Linear)
                       .SetTarget(this);
}

vx::SplineFollower* EndSlide::Follower() const
{
    return m_SplineFollower.Get();
}

} // namespace Voxloop
