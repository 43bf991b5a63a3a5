// Start-up of a world: the asset store on the chosen folder and the check of every asset the
// configuration names, so a bad asset stops the start with one clear line.
// Depends on: platform/core/World (forward declared).
#pragma once

#include <string>

namespace vx
{
class World;
}

namespace Voxloop
{

// Installs the asset store (i_AssetsDir, or the default folder when empty) and validates the
// configuration and everything it names. False with o_Error set to the first mistake.
bool PrepareAssets(vx::World& io_World, const std::string& i_AssetsDir, std::string& o_Error);

} // namespace Voxloop
