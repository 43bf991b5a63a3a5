// The look of one voxel cube: every voxel shares the cube mesh, so its look is its colour.
// "No mesh" draws nothing (a falling voxel past the coin node when the reveal figure is full).
// Depends on: glm.
#pragma once

#include <glm/vec4.hpp>

namespace Voxloop
{

struct VoxelMesh
{
    glm::vec4 color{1.0f};
    bool present = true;

    static VoxelMesh None() { return VoxelMesh{glm::vec4(0.0f), false}; }
};

} // namespace Voxloop
