// MagicaVoxel interchange: writes a text voxel model as a .vox file (the editor's format: a
// "VOX " header and a MAIN chunk holding SIZE, XYZI and RGBA) and reads .vox files back into
// text models, so figures can be edited in that editor. Colours and positions travel in the
// standard chunks; the header and palette of the text model travel in a note chunk of our own
// that other programs skip. How the axes, palette and names map is in assets/voxels/README.md.
// Depends on: VoxelModel and the standard library.
#pragma once

#include "tools/voxbake/lib/VoxelModel.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Voxloop::VoxBake
{

// Id of the note chunk: the text model's header and palette lines; palette line i stands for
// colour index i + 1.
inline constexpr char k_VoxNoteChunk[5] = "VXLM";
inline constexpr int k_VoxMaxEdge = 256; // voxel coordinates are single bytes

struct VoxImportOptions
{
    // The model to take, counted from 0 in file order; -1 takes every model.
    int modelIndex = -1;
    // Name of the imported model; with several models each gets "<name>_<N>". Empty: the
    // note's name, else "Model".
    std::string name;
    // Header and palette to use in place of the note (a file saved by the editor has none):
    // palette entry i stands for colour index i + 1, the colours come from the file.
    const VoxelModel* base = nullptr;
};

// The .vox bytes of one model. Fails when the model does not fit the format (more than 256
// voxels along an axis, more than 255 palette entries).
bool ExportVox(const VoxelModel& i_Model, std::vector<std::uint8_t>& o_Bytes, std::string& o_Error);

// Reads .vox bytes into text models. On failure o_Error is one line:
// "<file>: chunk XYZI at byte 1234: expected ..., found ...".
bool ImportVox(std::span<const std::uint8_t> i_Bytes, std::string_view i_FileName,
               const VoxImportOptions& i_Options, std::vector<VoxelModel>& o_Models, std::string& o_Error);

// The colours a .vox file without an RGBA chunk uses; entry i is colour index i + 1 (0xRRGGBB).
const std::vector<std::uint32_t>& DefaultVoxPalette();

// Command line wrappers. Exit status: 0 done, 1 an output file could not be written, 2 bad
// input (its message on o_Err).
int ExportVoxFile(const std::filesystem::path& i_Model, const std::filesystem::path& i_Out,
                  std::ostream& o_Out, std::ostream& o_Err);
// i_Out is <Name>.vox.txt; the model is named <Name>, and with several models each is written
// beside it as <Name>_<N>.vox.txt. i_Base, when not empty, is a text model whose header and
// palette the import takes.
int ImportVoxFile(const std::filesystem::path& i_In, const std::filesystem::path& i_Out, int i_ModelIndex,
                  const std::filesystem::path& i_Base, std::ostream& o_Out, std::ostream& o_Err);

} // namespace Voxloop::VoxBake
