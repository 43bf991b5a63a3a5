// Template readers for the track's components, so level and figure templates carry them as
// data: "LoopPart", "TubePathNode", "Target", "Voxel", "VoxelDropper" and "EndSlide" (the
// figures' range probe, "TurretActivator", comes with the turrets' readers). Fields are
// named as the components' members; references are {"ref": "path/from/the/template/root"}.
// Depends on: platform/assets (ComponentRegistry, PrefabFields), game/track.
#pragma once

namespace Voxloop
{

// Fields (optional unless marked):
//   LoopPart:        NextLoopPart, PreviousLoopPart (LoopPart refs), splineComputer (SplineComputer
//                    ref, required), End, m_Start, m_ModelsRoot (required), m_TurretsRoot (transform
//                    refs), m_SplineMesh (SplineMesh ref), IsLast, m_InitialTurrets (int >= 0)
//   TubePathNode:    DurationToNextTube (seconds >= 0), isCoinGiver
//   Target:          m_PoolType (a riding figure kind, required), figure (resource name of baked
//                    figure data: builds VoxelsRoot, Voxels and m_OrderingSide), voxelSize (world edge
//                    of one voxel, with figure), voxelsRotation (Euler degrees), voxelsPosition
//                    (local pose of the built "Voxels" child, with figure),
//                    VoxelsRoot, m_OrderingSide (transform refs, without figure), TurretTarget,
//                    VoxelScale (> 0), m_SplineFollower (SplineFollower ref), turretActivator
//                    (TurretActivator ref)
//   Voxel:           isInTheOuterShell, DistanceToSide, color (the look of its falling copy),
//                    neighbours (Voxel refs)
//   VoxelDropper:    m_MeshFilter (MeshRenderer ref)
//   EndSlide:        ExitPosition (transform ref, required), m_SplineFollower (SplineFollower ref)
void RegisterTrackComponents();

} // namespace Voxloop
