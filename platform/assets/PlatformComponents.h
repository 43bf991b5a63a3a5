// Template readers for the engine's own components (splines, their followers and tubes,
// mesh renderers, trigger bodies, particle emitters, baked voxel models), so that templates
// carry their paths, bodies and looks as data.
// Called by ComponentRegistry on first use.
// Depends on: platform/assets (ComponentRegistry, FigureData), platform/spline, platform/render,
// platform/physics.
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
//   TriggerVolume:  "shape" ("Box" (default) | "Sphere"), "center", "size" (box edges >= 0),
//                   "radius" (sphere, >= 0)
//   TriggerProbe:   "center", "radius" (>= 0)
//   ParticleEmitter: "count" (>= 0), "speedMin", "speedMax", "lifetimeMin", "lifetimeMax",
//                   "colorStart", "colorEnd", "sizeStart", "sizeEnd", "spreadAngle", "gravity",
//                   "mesh" ("Cube" | "Quad" | "Sphere"), "playOnEnable", "unscaledTime"
//   VoxelModel:     a VoxelBatchRenderer drawing the baked model "model" (required,
//                   "figures/Turrets/TurretHead0"), "voxelSize" (> 0), "material" (shared, by name)
void RegisterPlatformComponents();

} // namespace vx
