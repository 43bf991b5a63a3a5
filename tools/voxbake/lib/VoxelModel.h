// A voxel model as authored in text (assets/voxels/*.vox.txt): header, palette, and layers of
// character grids from bottom to top. The format is described in assets/voxels/README.md.
// Depends on: glm (vectors) and the standard library.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Voxloop::VoxBake
{

// Where the model's origin sits: the footprint's centre at the bottom of the lowest layer
// (figures stand on the track), or the centre of the bounding box.
enum class ePivot : std::uint8_t
{
    Bottom,
    Center,
};

struct PaletteEntry
{
    char symbol = 0;
    std::uint32_t color = 0; // 0xRRGGBB
    std::string label;       // for people reading the file; not baked
    std::string mesh = "Cube";
    std::string material = "Voxel";
    char inner = 0; // entry that voxels of this one take when they are not in the outer shell
    int line = 0;
};

// One filled grid cell. x is the column (left to right), y the layer (bottom up), z the row
// counted from the front: the last row of a grid is z = 0.
struct ModelCell
{
    int x = 0;
    int y = 0;
    int z = 0;
    char symbol = 0;
};

struct VoxelModel
{
    std::string fileName; // as shown in messages
    std::string name;
    double voxelSize = 1.0;
    ePivot pivot = ePivot::Bottom;

    // The reference point of the voxel order: either a named side of the bounding box
    // (orderAxis 0..2 with orderSign -1 or +1) or an explicit point in voxel units.
    bool orderFromSide = true;
    int orderAxis = 0;
    int orderSign = -1;
    glm::dvec3 orderPoint{0.0};

    // In voxel edge lengths; 0 when the file gives none and the global configuration's value
    // applies.
    double neighbourDistance = 0.0;

    std::vector<PaletteEntry> palette;
    int width = 0;  // columns
    int depth = 0;  // rows per layer
    int height = 0; // layers
    // In authoring order: layers bottom up, rows back to front, columns left to right. This is
    // the order that equal distances keep when the voxels are sorted.
    std::vector<ModelCell> cells;

    const PaletteEntry* FindEntry(char i_Symbol) const;
};

// Parses model text. On failure returns false and sets o_Error to
// "<file>:<line>: expected ..., found ..." for the first problem.
bool ParseVoxelModel(std::string_view i_Text, std::string_view i_FileName, VoxelModel& o_Model,
                     std::string& o_Error);

// Parses only the header and the palette (text that stops before the first layer), as kept
// beside a model in other formats; the cells stay empty.
bool ParseModelHeader(std::string_view i_Text, std::string_view i_FileName, VoxelModel& o_Model,
                      std::string& o_Error);

// Writes a model back as text in the same format: the header with every key spelled out, the
// palette, then the layers bottom up, identical neighbouring layers as one 'layer xN'. Parsing
// the result gives the same model (comments are not kept).
std::string FormatVoxelModel(const VoxelModel& i_Model);

// The header and palette part of FormatVoxelModel, ending after the last palette line.
std::string FormatModelHeader(const VoxelModel& i_Model);

// Reads and parses a file; i_DisplayName names it in messages.
bool LoadVoxelModel(const std::filesystem::path& i_Path, std::string_view i_DisplayName, VoxelModel& o_Model,
                    std::string& o_Error);

} // namespace Voxloop::VoxBake
