// What a falling voxel needs of the grinder it falls into: the points of its first and second
// landing and the tube it then hops through. The grinder component derives from this.
// Depends on: platform/core (Component, Handle), game/track/TubePathNode (forward declared).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace vx
{
class Transform;
}

namespace Voxloop
{

class TubePathNode;

class VoxelCatcher : public vx::Component
{
public:
    virtual const std::vector<vx::Transform*>& FirstLandingPoints() const = 0;
    virtual const std::vector<vx::Transform*>& SecondLandingPoints() const = 0;
    // The tube's nodes from its entry; the voxel leaves at the last.
    virtual const std::vector<vx::Handle<TubePathNode>>& TubeNodes() const = 0;
};

} // namespace Voxloop
