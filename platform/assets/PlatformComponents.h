// Template readers for the engine's own components (splines, their followers and tubes,
// mesh renderers), so that level templates carry their paths and looks as data.
// Called by ComponentRegistry on first use.
// Depends on: platform/assets/ComponentRegistry, platform/spline, platform/render.
#pragma once

namespace vx
{

// Registers the readers below. Fields (all optional unless marked):
//   SplineComputer: "points" (required, at least 2 [x, y, z] in the object's local space),
//                   "closed" (bool), "curve" ("CatmullRom" | "Linear"), "samplesPerSegment" (int >= 1)
//   SplineFollower: "spline" ({"ref": path} to an object with a SplineComputer), "speed",
//                   "follow", "direction" ("Forward" | "Backward"), "wrap" ("Stop" | "Loop"),
//                   "updateMode" ("Update" | "FixedUpdate"), "applyRotation", "distance"
//   MeshRenderer:   "mesh" ("Cube" (default) | "Quad" | "Sphere" | a loaded mesh's name),
//                   "material" (a shared material's name, made on first use), "color"
//   SplineMesh:     "spline" ({"ref": path}; default the SplineComputer of its own object),
//                   "radius" (> 0), "sides" (>= 3), "rings" (>= 1), "color", "material"
void RegisterPlatformComponents();

} // namespace vx
