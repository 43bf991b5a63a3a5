// The bake run over a content tree: finds every model under <assets>/voxels/, bakes it into
// <assets>/figures/ (same sub-folders, .json) and renders <previews>/<name>.png and
// <name>_cut.png; or, in check mode, only reports baked files that are missing or stale.
// Depends on: VoxelModel, FigureBake, FigureJson, PreviewRenderer; the pool kinds of sdk/core
// (PoolType.h, standard library only).
#pragma once

#include "tools/voxbake/lib/FigureBake.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Voxloop::VoxBake
{

struct BakeOptions
{
    std::filesystem::path assetsDir;   // holds voxels/ (input) and figures/ (output)
    std::filesystem::path previewDir;  // preview PNGs
    std::filesystem::path displayRoot; // paths in messages are shown relative to this
    bool check = false;
    bool previews = true;
    int previewSize = 256;
    // Every riding and reveal figure kind of the game's pools must have a model: riding kinds
    // as voxels/<Kind>, reveal kinds as voxels/RevealModels/<Kind>. The shipped tree needs it;
    // scratch trees (tests, experiments) may leave it off.
    bool requireEveryKind = false;
};

// The models every figure kind of the game's pools needs, riding kinds first, in the order of
// the pool enumeration: "Burger", ..., "RevealModels/BurgerConstructionTarget", ...
std::vector<std::string> RequiredModelNames();

// Contact sheets written beside the previews: every riding figure, and every reveal figure,
// side by side in the order of RequiredModelNames().
inline constexpr const char* k_RidingSheet = "RidingFigures.png";
inline constexpr const char* k_RevealSheet = "RevealFigures.png";

// One model found under <assets>/voxels/.
struct ModelFile
{
    std::string name; // relative resource name without extension: "Burger", "RevealModels/X"
    std::filesystem::path path;
};

inline constexpr const char* k_ModelExtension = ".vox.txt";

// Sorted by name, so runs are repeatable.
std::vector<ModelFile> FindModels(const std::filesystem::path& i_AssetsDir);

// The neighbour distance of models that set none: GamePlay.NeighbourDistanceTreshold (voxel
// edge lengths) of <assets>/config/GameConfig.json, or 0 when that file does not exist.
bool ReadConfiguredNeighbourDistance(const BakeOptions& i_Options, double& o_Value, std::string& o_Error);

// Loads and bakes one model; the model's name must match its file name. o_Error names the
// file and line on failure.
bool BakeModelFile(const ModelFile& i_File, const BakeOptions& i_Options, double i_NeighbourDistance,
                   BakedFigure& o_Figure, std::string& o_Error);

// Exit status: 0 done (or everything up to date), 1 check found missing or stale files (or a
// file could not be written), 2 a model is bad.
int RunBake(const BakeOptions& i_Options, std::ostream& o_Out, std::ostream& o_Err);

} // namespace Voxloop::VoxBake
