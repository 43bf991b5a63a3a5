// Template readers for every game component, so templates carry them as data; the app
// registers them before it builds any template. Here: "Level"; the track's, the grinder's
// and the turrets' readers come with RegisterTrackComponents, RegisterGrinderComponents and
// RegisterTurretComponents.
// Depends on: platform/assets (ComponentRegistry, PrefabFields), game/flow/Level.
#pragma once

namespace Voxloop
{

// Level fields (named as the component's members): m_LoopPartsRoot (transform ref, required:
// the parent of the segments in chain order), StartingLoopPart (LoopPart ref),
// m_StartingPoint (transform ref), Grinder (Grinder ref), EndSlide (EndSlide ref),
// TopCameraTarget, RightCameraTarget, LeftCameraTarget (transform refs), BottomPosition,
// TopPosition ([x, y, z]).
void RegisterGameComponents();

} // namespace Voxloop
