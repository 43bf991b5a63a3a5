// Registers the track's components for templates: "LoopPart", "TubePathNode", "Target",
// "Voxel", "VoxelDropper" and "EndSlide". Their fields are each component's Fields list
// (keys as the members are named; references are {"ref": "path/from/the/template/root"}).
// Depends on: platform/assets/FieldReader, game/track.
#pragma once

namespace Voxloop
{

// Beyond its fields, a Target entry may name "figure" (the resource name of baked figure data):
// that builds VoxelsRoot, Voxels and m_OrderingSide, placed by "voxelSize" (world edge of one
// voxel), "voxelsRotation" (Euler degrees) and "voxelsPosition" (local pose of the built
// "Voxels" child); without it, VoxelsRoot and m_OrderingSide are references.
void RegisterTrackComponents();

} // namespace Voxloop
