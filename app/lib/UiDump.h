// The canvas as one JSON object for tests and bug reports: the open screens and every visible
// element, with paths of object names from the canvas object's child down.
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
// i_Time; the same state gives the same bytes. Each element is {"path", "kind" ("button" |
// "toggle" | "text" | "image" | "group"), "rect" [x, y, w, h] in window pixels from the top
// left, "text" (or null), "alpha", "interactable", "on" (or null)}. A top-level canvas object
// is the whole window and is not listed: its children start the paths ("Screen_Welcome/Canvas
// Group/Tap To Start Button"), as do the children of a container that says it is one
// (vx::IDumpDescribed) and a canvas nested in another tree, which starts them at itself.
std::string UiDumpJson(vx::World& io_World, double i_Time);

} // namespace Voxloop
