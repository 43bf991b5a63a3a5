// The end of the track: the exit point that leaving figures move to, carried by a spline
// follower that slides along the newest last segment whenever the track grows.
// Depends on: platform/core, platform/spline (SplineFollower), platform/tween (Tween).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace vx
{
class SplineComputer;
class SplineFollower;
class Transform;
} // namespace vx

namespace Voxloop
{

class EndSlide : public vx::ComponentT<EndSlide>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(EndSlide&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("ExitPosition", ExitPosition, vx::Required("a reference to the point leaving figures move to"));
        v("m_SplineFollower", m_SplineFollower);
    }

    static constexpr float k_SlideSeconds = 1.0f;

    vx::Transform* ExitPosition = nullptr;

    // Attaches the follower to the spline and slides it from the start to the end over one
    // second. The instant flag changes nothing: the slide is the same at load and later.
    void SetSplineFollower(vx::SplineComputer* i_Spline, bool i_IsInstant);
    vx::SplineFollower* Follower() const;

private:
    vx::Handle<vx::SplineFollower> m_SplineFollower;
    vx::Tween m_SlideTween;
};

} // namespace Voxloop
