// The baked data of one voxel figure (assets/figures/<Name>.json, written by tools/voxbake):
// the voxels in their fixed order with their looks, outer-shell flags, distances to the
// ordering side and neighbour lists, and the step that turns it into a figure template's
// voxel objects, drawn as one instanced batch per look.
// Depends on: platform/json (JsonValue), glm; game/track (Target, Voxel) in the .cpp.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace vx
{
class JsonValue;
}

namespace Voxloop
{

class Target;

struct FigureVoxelData
{
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    // Index into FigureData::looks.
    int look = 0;
    bool isInTheOuterShell = false;
    float DistanceToSide = 0.0f;
    // Indices into FigureData::voxels.
    std::vector<int> neighbours;
};

// One shared mesh of the baked file: a shape and a material (the colour is per voxel).
struct FigureLook
{
    std::string shape;
    std::string material;
};

struct FigureData
{
    std::string name;
    float voxelSize = 1.0f;
    float NeighbourDistanceTreshold = 0.0f;
    glm::vec3 OrderingSide{0.0f};
    std::vector<FigureLook> looks;
    std::vector<FigureVoxelData> voxels;
};

inline constexpr const char* k_FigureFormat = "voxloop.figure";
inline constexpr int k_FigureFormatVersion = 1;

// Validates the document: format and version, every mesh named once with a known shape,
// every voxel naming a mesh, neighbour indices inside the list. Throws vx::AssetError
// "<file>: <pointer>: expected ..., found ...".
void ReadFigureData(const vx::JsonValue& i_Root, FigureData& o_Data);
// The figure data of a resource name ("figures/Burger") from the world's asset store.
FigureData LoadFigureData(std::string_view i_ResourceName);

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
// reference point. Sets VoxelsRoot, Voxels and m_OrderingSide.
void BuildFigureVoxels(Target& io_Target, const FigureData& i_Data, const FigurePlacement& i_Placement);

} // namespace Voxloop
