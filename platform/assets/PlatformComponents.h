// Template readers for the engine's own components (splines and their followers), so that
// level templates can carry their paths as data. Called by ComponentRegistry on first use.
// Depends on: platform/assets/ComponentRegistry, platform/spline.
#pragma once

namespace vx
{

// Registers "SplineComputer" and "SplineFollower". Fields (all optional unless marked):
//   SplineComputer: "points" (required, at least 2 [x, y, z] in the object's local space),
//                   "closed" (bool), "curve" ("CatmullRom" | "Linear"), "samplesPerSegment" (int >= 1)
//   SplineFollower: "spline" ({"ref": path} to an object with a SplineComputer), "speed",
//                   "follow", "direction" ("Forward" | "Backward"), "wrap" ("Stop" | "Loop"),
//                   "updateMode" ("Update" | "FixedUpdate"), "applyRotation", "distance"
void RegisterPlatformComponents();

} // namespace vx
