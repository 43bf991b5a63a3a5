// A mock screen in the style guide's palette, radii and sizes (at half the reference scale),
// built from the sprites, to judge them together with panels and buttons before any layout.
// Depends on: Raster, Sprites.
#pragma once

#include "tools/uiart/lib/Raster.h"

namespace Voxloop::UiArt
{

Image StyleSample();

} // namespace Voxloop::UiArt
