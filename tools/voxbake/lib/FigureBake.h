// Turns a parsed voxel model into the data a figure template carries: voxel positions, the
// voxel order from the ordering side, outer-shell flags, neighbour lists and the shared mesh of
// every voxel. Depends on: VoxelModel, glm.
#pragma once

#include "tools/voxbake/lib/VoxelModel.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Voxloop::VoxBake
{

// A shared voxel mesh: a base shape in one colour drawn with one material. Voxels that look
// alike share one, so the renderer batches them together.
struct BakedMesh
{
    std::string name; // "<shape>_<RRGGBB>", plus "_<material>" when it is not the default one
    std::string shape;
    std::string material;
    std::uint32_t color = 0;
};

struct BakedVoxel
{
    glm::dvec3 position{0.0}; // model units, relative to the pivot
    glm::ivec3 cell{0};       // grid cell (column, layer, row from the front)
    int sourceIndex = 0;      // index in authoring order
    int mesh = 0;             // index into BakedFigure::meshes
    bool isInTheOuterShell = false;
    double DistanceToSide = 0.0;
    std::vector<int> neighbours; // indices into BakedFigure::Voxels, ascending, itself included
};

struct BakedFigure
{
    std::string name;
    std::string source; // the model's path as recorded in the output
    double voxelSize = 1.0;
    double NeighbourDistanceTreshold = 1.5; // model units
    glm::dvec3 OrderingSide{0.0};           // model units
    glm::dvec3 boundsMin{0.0};              // outer faces of the voxels, model units
    glm::dvec3 boundsMax{0.0};
    std::vector<BakedMesh> meshes;  // sorted by name
    std::vector<BakedVoxel> Voxels; // in the baked order: nearest the ordering side first
    int shellCount = 0;
};

// The steps, in the order the baker runs them; each is usable alone on a figure whose
// Voxels already have positions (tests drive them on hand-made fixtures).
//
// Sorts Voxels by distance to OrderingSide, ascending; equal distances keep their order.
void OrderVoxels(BakedFigure& io_Figure);
// Rebuilds every neighbour list: for each ordered pair (j, k), the pair j = k included, k joins
// j's list when the two are nearer than NeighbourDistanceTreshold (measured between grid
// cells times the voxel size, so a threshold equal to a neighbour distance never flips on
// rounding). Lists come out in voxel order, so call it after OrderVoxels.
void CreateNeighbours(BakedFigure& io_Figure);

// The whole bake. i_Source is what the output records as the model's path;
// i_NeighbourDistance (voxel edge lengths) applies when the model sets none.
BakedFigure BakeFigure(const VoxelModel& i_Model, const std::string& i_Source, double i_NeighbourDistance);

} // namespace Voxloop::VoxBake
