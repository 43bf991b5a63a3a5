// Template readers for the reveal figures and the track-end and scene decorations, so their
// templates ("RevealModels/<kind>") are data. The game's registration calls this.
// Depends on: platform/assets (ComponentRegistry, PrefabFields), game/economy.
#pragma once

namespace Voxloop
{

// "ConstructionTarget": poolType (a reveal kind, required), UnlockingPoolType (a kind;
// default: none that unlocks), figure (resource name of baked figure data, required: builds
// the child "Root" with one voxel per baked voxel in fill order, their batches and the
// "OrderingSide"), voxelSize (positive), Scale, m_ScaleMultiplier (positive numbers),
// VFXOnComplete (object ref).
// "Finish": m_SplineFollower (ref; default the follower on its own object).
// "PileTop": m_SplineFollower, m_PiecesToBeActivated, VFX (refs).
// "Star": m_DisabledStar, m_EnabledStar, m_VFX (refs).
void RegisterRevealComponents();

} // namespace Voxloop
