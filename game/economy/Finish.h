// The finish marker of the track: on every newly activated loop segment it moves to that
// segment's start, carried by a spline follower on its own object.
// Depends on: platform/core, platform/spline (SplineFollower), game/track (LoopPart,
// LevelContext: the activation event).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace vx
{
class SplineFollower;
}

namespace Voxloop
{

class LoopPart;

class Finish : public vx::ComponentT<Finish>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Finish&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_SplineFollower", m_SplineFollower);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleNewLoopActivated(LoopPart* i_LoopPart);

private:
    vx::Handle<vx::SplineFollower> m_SplineFollower;
};

} // namespace Voxloop
