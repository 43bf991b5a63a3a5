/*
 * Keeps a place on a curve as one number, m_Distance, and turns it into the object's pose. The
 * placement setters and Advance change that number and finish in ApplyPose, which samples the
 * curve and writes position and rotation. Two arrival flags, cleared by Rearm, decide whether
 * motion that stops at an end raises its event. Curve lengths are asked for on each use, so a
 * spline that changed shape is followed without a copy of its length going stale.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

SplineFollower::SplineFollower()
{
    // Both phases are listed so the mode can change at any time; the other one returns at once.
    SetUpdatePhases(k_PhaseUpdate | k_PhaseFixedUpdate);
}

// The arrival flags travel with the distance, so a copy of a follower resting at an end does not
// announce that arrival again.
SplineFollower::SplineFollower(const SplineFollower& i_Other)
    : ComponentT<SplineFollower>(i_Other), m_Spline(i_Other.m_Spline), m_Distance(i_Other.m_Distance),
      m_FollowSpeed(i_Other.m_FollowSpeed), m_Direction(i_Other.m_Direction), m_Wrap(i_Other.m_Wrap),
      m_UpdateMode(i_Other.m_UpdateMode), m_Follow(i_Other.m_Follow),
      m_ApplyRotation(i_Other.m_ApplyRotation), m_EndRaised(i_Other.m_EndRaised),
      m_BeginningRaised(i_Other.m_BeginningRaised)
{
}

SplineComputer* SplineFollower::GetSpline() const
{
    return m_Spline.Get();
}

void SplineFollower::SetSpline(SplineComputer* i_Spline, eSplineSwitch i_Switch)
{
    // Read before the handle changes, because Fraction divides by the length of the current
    // spline. At distance 5 of 20 it gives 0.25, which KeepFraction turns into 10 on a spline of
    // length 40.
    const float oldFraction = Fraction();
    m_Spline.Reset(i_Spline);
    const float length = i_Spline ? i_Spline->spline().Length() : 0.0f;
    switch (i_Switch)
    {
    case eSplineSwitch::Reset:
        m_Distance = m_Direction == eSplineDirection::Forward ? 0.0f : length;
        break;
    case eSplineSwitch::KeepDistance:
        m_Distance = std::clamp(m_Distance, 0.0f, length);
        break;
    case eSplineSwitch::KeepFraction:
        m_Distance = oldFraction * length;
        break;
    }
    Rearm();
    ApplyPose();
}

void SplineFollower::SetDirection(eSplineDirection i_Direction)
{
    if (m_Direction == i_Direction)
        return;
    m_Direction = i_Direction;
    // No pose is applied here, so a change of facing shows at the next move or placement.
    Rearm();
}

void SplineFollower::SetDistance(float i_Distance)
{
    const float length = SplineLength();
    // Without a spline the length is 0, so the stored distance becomes 0 too. Loop mode is also
    // clamped here, not wrapped.
    m_Distance = std::clamp(i_Distance, 0.0f, length);
    Rearm();
    ApplyPose();
}

void SplineFollower::SetFraction(float i_Fraction)
{
    const float length = SplineLength();
    m_Distance = std::clamp(i_Fraction, 0.0f, 1.0f) * length;
    Rearm();
    ApplyPose();
}

float SplineFollower::Fraction() const
{
    const float length = SplineLength();
    // The clamp matters when the spline has become shorter than the stored distance; the length
    // test avoids dividing by zero.
    return length > 0.0f ? std::clamp(m_Distance / length, 0.0f, 1.0f) : 0.0f;
}

float SplineFollower::SplineLength() const
{
    const SplineComputer* sc = m_Spline.Get();
    return sc ? sc->spline().Length() : 0.0f;
}

void SplineFollower::Rearm()
{
    m_EndRaised = false;
    m_BeginningRaised = false;
}

void SplineFollower::Advance(float i_DeltaSeconds)
{
    if (!m_Follow)
        return;
    const SplineComputer* sc = m_Spline.Get();
    if (!sc)
        return;
    const float sign = m_Direction == eSplineDirection::Forward ? 1.0f : -1.0f;
    // Speed and direction signs multiply: speed -2 for 0.5 s travelling Backward gives +1, a move
    // towards the end.
    const float delta = m_FollowSpeed * i_DeltaSeconds * sign;
    // A stopped follower leaves its object alone, so a paused figure can be placed by others.
    if (delta == 0.0f)
        return;
    const float length = sc->spline().Length();
    float d = m_Distance + delta;
    bool arrivedAtEnd = false;
    bool arrivedAtBeginning = false;
    if (m_Wrap == eSplineWrap::Loop && length > 0.0f)
    {
        if (d >= length)
        {
            d = std::fmod(d, length);
            arrivedAtEnd = true;
        }
        else if (d < 0.0f)
        {
            // fmod keeps the sign of its first argument, so the length is added back: -3 on a
            // length of 10 becomes 7.
            d = std::fmod(d, length) + length;
            arrivedAtBeginning = true;
        }
    }
    else if (d >= length)
    {
        d = length;
        // Under Stop, every further step runs into the end again; the flag keeps those steps
        // silent. A loop of zero length also lands in these branches.
        arrivedAtEnd = !m_EndRaised;
    }
    else if (d <= 0.0f)
    {
        d = 0.0f;
        arrivedAtBeginning = !m_BeginningRaised;
    }
    // Leaving an end arms its notification for the next arrival.
    if (d < length)
        m_EndRaised = false;
    if (d > 0.0f)
        m_BeginningRaised = false;
    m_Distance = d;
    ApplyPose();
    // Raised last: a listener may switch splines or placements, and nothing below undoes it.
    if (arrivedAtEnd)
    {
        m_EndRaised = true;
        RaiseEndReached();
    }
    else if (arrivedAtBeginning)
    {
        m_BeginningRaised = true;
        RaiseBeginningReached();
    }
}

void SplineFollower::ApplyPose()
{
    const SplineComputer* sc = m_Spline.Get();
    Transform* t = transform();
    if (!sc || !t)
        return;
    const Spline& spline = sc->spline();
    SplineSample sample;
    spline.SampleAtDistance(m_Distance, sample);
    t->SetPosition(sample.position);
    if (!m_ApplyRotation)
        return;
    // Facing depends on m_Direction alone, so a Forward follower with a negative speed slides back
    // while still facing the end.
    const glm::vec3 forward = m_Direction == eSplineDirection::Forward ? sample.tangent : -sample.tangent;
    glm::vec3 up = spline.Up();
    if (std::abs(glm::dot(forward, up)) > 0.999f)
    {
        // Travelling straight up or down: any up across the path keeps the look-at defined.
        up = std::abs(forward.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    // quatLookAtLH keeps +Z forward, matching Transform::Forward().
    t->SetRotation(glm::quatLookAtLH(forward, up));
}

void SplineFollower::Update()
{
    // The mode is tested in both phases so that only one of them moves the follower; otherwise it
    // would advance twice.
    if (m_UpdateMode == eSplineUpdate::Update)
        Advance(Time::DeltaTime());
}

void SplineFollower::FixedUpdate()
{
    if (m_UpdateMode == eSplineUpdate::FixedUpdate)
        Advance(Time::DeltaTime());
}

void SplineFollower::RemapReferences(const ReferenceMap& i_Map)
{
    i_Map.Fix(m_Spline);
}

} // namespace vx
