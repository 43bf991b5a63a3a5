// Template readers for the grinder and its decorative coin, so level and pool templates carry
// them as data: "Grinder" and "Coin". Fields are named as the components' members.
// Depends on: platform/assets (ComponentRegistry, PrefabFields), game/economy (Grinder, Coin).
#pragma once

namespace Voxloop
{

// Fields:
//   Grinder: FirstHitPoints, EndPoints (transform ref lists, at least one each), TubePath
//            (TubePathNode ref list in travel order, at least one), ConstructionTargetCreationPosition,
//            ConstructionTargetExitPosition, m_BottomCameraTarget (transform refs),
//            m_CoinSpawnPoints (transform ref list)
//   Coin:    m_Rotation (degrees of spin over a coin's life)
void RegisterGrinderComponents();

} // namespace Voxloop
