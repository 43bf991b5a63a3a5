// The interface's sprites: each one's name (resource "UI/Sprites/<Name>"), pixel size, what it
// is for, and how it is drawn; plus the contact sheet that shows them all together.
// Depends on: Raster.
#pragma once

#include "tools/uiart/lib/Raster.h"

#include <string>
#include <vector>

namespace Voxloop::UiArt
{

struct SpriteSpec
{
    const char* name;
    int width;
    int height;
    bool tintable; // white on transparent, coloured by the canvas; otherwise full colour
    const char* purpose;
    Image (*draw)();
};

const std::vector<SpriteSpec>& Sprites();

// Every sprite on a mid-grey sheet, at its own size (the larger ones fitted to 128) and at 48 px,
// the smallest size a layout uses them at.
Image ContactSheet();

} // namespace Voxloop::UiArt
