// Writes a baked figure as the JSON figure data that figure templates reference by resource
// name (assets/figures/<Name>.json). Output is byte-stable: fixed key order, one voxel a line,
// numbers rounded to four decimals, so re-baking an unchanged model gives an identical file.
// Depends on: FigureBake.
#pragma once

#include "tools/voxbake/lib/FigureBake.h"

#include <string>

namespace Voxloop::VoxBake
{

inline constexpr const char* k_FigureFormat = "voxloop.figure";
inline constexpr int k_FigureFormatVersion = 1;

std::string WriteFigureJson(const BakedFigure& i_Figure);

// A number as the writer prints it: at most four decimals, trailing zeros dropped but one
// decimal kept ("1.0", "-0.25"), and never "-0.0".
std::string FormatNumber(double i_Value);

} // namespace Voxloop::VoxBake
