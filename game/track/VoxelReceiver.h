// What a falling voxel needs of the reveal figure being built: the look of its next voxel,
// its scale, and the progress one arriving voxel adds. The reveal figure derives from this.
// Depends on: platform/core (Component), game/track/VoxelMesh.
#pragma once

#include "game/track/VoxelMesh.h"
#include "platform/core/Component.h"

namespace Voxloop
{

class VoxelReceiver : public vx::Component
{
public:
    // The look of the next voxel to be built; VoxelMesh::None() when all are built.
    virtual VoxelMesh GetNextVoxelMesh() = 0;
    virtual float Scale() const = 0;
    virtual void ApplyDamage(float i_Damage) = 0;
};

} // namespace Voxloop
