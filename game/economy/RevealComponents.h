// Registers the reveal figures and the track-end and scene decorations for templates
// ("RevealModels/<kind>"): "ConstructionTarget", "Finish", "PileTop", "Star"; their fields are
// each component's Fields list.
// Depends on: platform/assets (FieldReader, FigureData), game/economy.
#pragma once

namespace Voxloop
{

// Beyond its fields, a ConstructionTarget entry names "figure" (required, the resource name of
// baked figure data: builds the child "Root" with one hidden voxel per baked voxel in fill
// order, their batches and the "OrderingSide") and "voxelSize" (positive). Without
// UnlockingPoolType it unlocks nothing (names its own kind).
void RegisterRevealComponents();

} // namespace Voxloop
