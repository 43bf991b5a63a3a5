// Template readers for the trigger bodies, so templates carry their ranges and probes as data.
// Depends on: platform/assets/ComponentRegistry, platform/physics.
#pragma once

namespace vx
{

// Registers "TriggerVolume" and "TriggerProbe". Fields (all optional):
//   TriggerVolume: "shape" ("Box" | "Sphere"), "center" [x, y, z], "size" [x, y, z] (box edges),
//                  "radius" (sphere)
//   TriggerProbe:  "center" [x, y, z], "radius"
void RegisterPhysicsComponents();

} // namespace vx
