// One run of voxloop: sets up the data folder, the world and its services, validates every
// asset the configuration names, builds the scene and runs the loop (windowed, or headless
// with a fixed frame delta) until a stop condition. main() is a thin wrapper around Run.
// Depends on: app/lib/Options; the rest stays in the .cpp.
#pragma once

#include "app/lib/Options.h"

namespace Voxloop
{

// Returns the process exit status: 0 on success, 2 for a bad option or asset.
int Run(const Options& i_Options);
int RunMain(int i_Argc, char** i_Argv);

} // namespace Voxloop
