// The step that turns a riding figure's baked data (platform/assets/FigureData) into its
// template's voxel objects, drawn as one instanced batch per look.
// Depends on: platform/assets/FigureData, glm; game/track (Target, Voxel) in the .cpp.
#pragma once

#include "platform/assets/FigureData.h"

#include <glm/vec3.hpp>

namespace vx
{
class Transform;
}

namespace Voxloop
{

class Target;

// Where and how large a figure's voxels stand under the figure's object.
struct FigurePlacement
{
    // World edge of one voxel at the figure's scale 1.
    float voxelSize = 1.0f;
    // Local pose of the "Voxels" child: Euler degrees and position.
    glm::vec3 rotation{0.0f};
    glm::vec3 position{0.0f};
};

// Gives a figure template its voxels: a child "Voxels" (placed by i_Placement) holding one
// object per voxel in the baked order, each with a Voxel whose neighbours point at the
// others, plus one batch renderer per look; and a child "OrderingSide" at the baked
// reference point. Sets VoxelsRoot and Voxels; returns the ordering side.
vx::Transform* BuildFigureVoxels(Target& io_Target, const vx::FigureData& i_Data,
                                 const FigurePlacement& i_Placement);

} // namespace Voxloop
