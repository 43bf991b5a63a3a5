// The canvas as one JSON object, for tests and bug reports: the open screens and every
// visible element (path of object names, kind, rect in window pixels from the top left,
// text, alpha, interactable, on). A path starts at the canvas object's child
// ("Screen_Welcome/Canvas Group/Tap To Start Button"); the canvas object itself is the
// whole window and is not listed.
// Depends on: platform/core (World); the canvas and the menus in the .cpp.
#pragma once

#include <string>

namespace vx
{
class World;
}

namespace Voxloop
{

// The dump of i_World's canvases as laid out for its current screen size, at game time
// i_Time; the same state gives the same bytes.
std::string UiDumpJson(vx::World& io_World, double i_Time);

} // namespace Voxloop
