// The pictures of the items a finished reveal figure offers ("ItemImages/<Kind>"), rendered
// from the game's own voxel models with the preview renderer: a three-quarter view on a
// transparent background.
// Depends on: voxbake's bake project and preview renderer; nlohmann_json for the templates.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Voxloop::UiArt
{

// One reveal figure template (assets/RevealModels/<Name>.json) and what its pictures are named.
struct ItemSource
{
    std::string poolType;          // the reveal figure's own kind
    std::string unlockingPoolType; // the riding figure it unlocks (may equal poolType)
    std::string figure;            // the baked figure's resource name, "figures/RevealModels/X"
};

// Reads every template under <assets>/RevealModels/, sorted by file name. o_Error names the
// file and field on failure.
bool FindItemSources(const std::filesystem::path& i_AssetsDir, std::vector<ItemSource>& o_Sources,
                     std::string& o_Error);

// Writes <out>/<poolType>.png and <out>/<unlockingPoolType>.png for every source. The unlocked
// kind is drawn from its own model when assets/voxels/<kind>.vox.txt exists, otherwise from
// the reveal figure that stands for it. Exit status: 0 done, 2 bad template or model.
int WriteItemImages(const std::filesystem::path& i_AssetsDir, const std::filesystem::path& i_OutDir,
                    int i_Size, std::ostream& o_Out, std::ostream& o_Err);

} // namespace Voxloop::UiArt
