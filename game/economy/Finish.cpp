/*
 * While enabled, listens for loop activations and puts its follower at distance zero of the new
 * loop's spline.
 */
#include "game/economy/Finish.h"

#include "game/track/LevelContext.h"
#include "game/track/LoopPart.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"

namespace Voxloop
{

void Finish::Awake()
{
    // A follower set in the template is kept; the search on this object only fills an empty
    // handle.
    if (!m_SplineFollower.Get())
        m_SplineFollower.Reset(gameObject()->GetComponent<vx::SplineFollower>());
}

void Finish::OnEnable()
{
    LevelContext::OnNewLoopActivated.Add<&Finish::HandleNewLoopActivated>(this);
}

void Finish::OnDisable()
{
    LevelContext::OnNewLoopActivated.Remove<&Finish::HandleNewLoopActivated>(this);
}

void Finish::HandleNewLoopActivated(LoopPart* i_LoopPart)
{
    vx::SplineFollower* follower = m_SplineFollower.Get();
    vx::SplineComputer* spline = i_LoopPart ? i_LoopPart->splineComputer.Get() : nullptr;
    if (!follower || !spline)
        return;
    follower->SetSpline(spline);
    // Rebuilt before the distance is set, so that the start is taken from the rebuilt spline.
    spline->Rebuild();
    follower->SetDistance(0.0f);
}

} // namespace Voxloop
