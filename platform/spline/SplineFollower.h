// Moves its object along a SplineComputer's curve at a speed in world units per second,
// optionally facing along it, and tells listeners when it arrives at an end.
// Depends on: Component, Event, Object (Handle), SplineComputer.
//
// Timing: the follower moves in Update by default. Speeds written on the fixed step take
// effect in the same frame (fixed steps run before Update), and motion stays smooth when
// the frame rate and the fixed rate differ. FixedUpdate mode moves on each fixed step.
//
//   frame N    Update: the move reaches the end -> pose at the end, OnEndReached raised
//   frame N+1  Update: still at the end, nothing raised (once per arrival)
//   placement  SetSpline / SetDistance / SetFraction re-arm the notifications
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>

namespace vx
{

class SplineComputer;

enum class eSplineDirection : std::uint8_t
{
    Forward,  // towards the end (increasing distance)
    Backward, // towards the start
};

enum class eSplineWrap : std::uint8_t
{
    Stop, // stays at the end it reached
    Loop, // carries on from the other end (closed tracks); notifies on every lap
};

enum class eSplineUpdate : std::uint8_t
{
    Update,
    FixedUpdate,
};

// What happens to the follower's place when it is given another spline.
enum class eSplineSwitch : std::uint8_t
{
    Reset,        // the start of travel: distance 0 forward, the far end backward
    KeepDistance, // the same distance from the start, clamped to the new length
    KeepFraction, // the same fraction of the length
};

class SplineFollower final : public ComponentT<SplineFollower>
{
public:
    SplineFollower();
    // Copies settings and place; listeners are not copied (a copy starts with none).
    SplineFollower(const SplineFollower& i_Other);

    // ---- spline ----------------------------------------------------------------------
    // Every placement moves the object at once, whether following is on or not.
    void SetSpline(SplineComputer* i_Spline, eSplineSwitch i_Switch = eSplineSwitch::Reset);
    SplineComputer* GetSpline() const;

    // ---- motion ----------------------------------------------------------------------
    void SetFollow(bool i_Follow) { m_Follow = i_Follow; }
    bool IsFollowing() const { return m_Follow; }
    // World units per second along the curve; negative moves against the direction.
    void SetFollowSpeed(float i_Speed) { m_FollowSpeed = i_Speed; }
    float FollowSpeed() const { return m_FollowSpeed; }
    void SetDirection(eSplineDirection i_Direction);
    eSplineDirection Direction() const { return m_Direction; }
    void SetWrap(eSplineWrap i_Wrap) { m_Wrap = i_Wrap; }
    eSplineWrap Wrap() const { return m_Wrap; }
    void SetUpdateMode(eSplineUpdate i_Mode) { m_UpdateMode = i_Mode; }
    eSplineUpdate UpdateMode() const { return m_UpdateMode; }
    // Turn the object to face the direction of travel (up: the spline owner's up).
    void SetApplyRotation(bool i_Apply) { m_ApplyRotation = i_Apply; }
    bool ApplyRotation() const { return m_ApplyRotation; }

    // ---- placement -------------------------------------------------------------------
    void SetDistance(float i_Distance);
    float Distance() const { return m_Distance; }
    void SetFraction(float i_Fraction);
    float Fraction() const;
    // Moves along the curve as one update of i_DeltaSeconds would (when following).
    void Advance(float i_DeltaSeconds);
    // Puts the object at the current place again (after the spline itself moved).
    void ApplyPose();

    // ---- notifications ---------------------------------------------------------------
    // Raised once per arrival at the end (distance = length) or at the start (distance 0)
    // by motion; placements never raise them.
    Event<> OnEndReached;
    Event<> OnBeginningReached;

    void Update() override;
    void FixedUpdate() override;
    void RemapReferences(const ReferenceMap& i_Map) override;

private:
    void RaiseEndReached() { OnEndReached.Raise(); }
    void RaiseBeginningReached() { OnBeginningReached.Raise(); }
    void Rearm();
    // 0 without a spline.
    float SplineLength() const;

    Handle<SplineComputer> m_Spline;
    float m_Distance = 0.0f;
    float m_FollowSpeed = 0.0f;
    eSplineDirection m_Direction = eSplineDirection::Forward;
    eSplineWrap m_Wrap = eSplineWrap::Stop;
    eSplineUpdate m_UpdateMode = eSplineUpdate::Update;
    bool m_Follow = true;
    bool m_ApplyRotation = true;
    bool m_EndRaised = false;       // arrived at the end since the last placement
    bool m_BeginningRaised = false; // arrived at the start since the last placement
};

} // namespace vx
