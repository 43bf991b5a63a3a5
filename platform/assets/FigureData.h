// The baked voxel figure format ("voxloop.figure", written by tools/voxbake, files under
// assets/figures/): the voxels in their fixed order with their looks, outer-shell flags,
// distances to the ordering side and neighbour lists. The one reader of that format, for the
// riding figures, the reveal figures and the voxel models alike.
// Depends on: platform/json (JsonValue), glm.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

class JsonValue;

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
// Voxels of one figure: the shipped ones have 160 to 542; 20 000 is a figure some 40 times as
// detailed, and its template and a few pooled copies still build well inside a second.
inline constexpr std::size_t k_MaxFigureVoxels = 20000;
// Neighbours of one voxel (itself included): every voxel of the 3 x 3 x 3 block around it, so
// the knock-off traversal and the copies' re-pointing stay a small cost per voxel.
inline constexpr std::size_t k_MaxVoxelNeighbours = 27;

// Validates the document: format and version, every mesh named once with a known shape,
// 1 to k_MaxFigureVoxels voxels, each naming a mesh, at most k_MaxVoxelNeighbours neighbour
// indices inside the list. Throws AssetError
// "<file>: <pointer>: expected ..., found ...". Shapes are the built-in meshes "Cube" and "Sphere".
void ReadFigureData(const JsonValue& i_Root, FigureData& o_Data);
// The figure data of a resource name ("figures/Burger") from the world's asset store.
FigureData LoadFigureData(std::string_view i_ResourceName);
// The figure data that a template field names (a string resource name); a name that is not
// valid or has no file fails on that field, so the message points at the template.
FigureData LoadFigureDataNamedBy(const JsonValue& i_Field);

} // namespace vx
