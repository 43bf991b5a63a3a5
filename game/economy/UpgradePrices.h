// What the next purchase of each upgrade costs: the base price plus the multiplier's share of
// it for every purchase already made in the level (the level's counters start at 1). The
// upgrade buttons charge exactly this.
// Depends on: sdk/core/GameConfig (costs and multipliers), game/flow/Level (counters).
#pragma once

namespace TavroGamesSDKSlim
{
class GamePlayVariablesEditor;
}

namespace Voxloop
{

class Level;

enum class eUpgradeKind : int
{
    Loops = 0,
    AddTurret = 1,
    Turrets = 2,
    Income = 3,
};

struct UpgradePrices
{
    // C + truncate(M x C x (L - 1)), the product in single precision, truncated towards zero.
    static int Price(int i_BaseCost, float i_Multiplier, int i_Level);
    // The price of the kind at counter i_Level with the costs of i_GamePlay.
    static int Price(eUpgradeKind i_Kind, int i_Level,
                     const TavroGamesSDKSlim::GamePlayVariablesEditor& i_GamePlay);
    // The level's counter for the kind (CurrentLoopLevel, CurrentAddedLevel, ...).
    static int Counter(eUpgradeKind i_Kind, const Level& i_Level);
    // The next purchase of the kind in this level, with the global configuration's costs.
    static int CurrentPrice(eUpgradeKind i_Kind, const Level& i_Level);
};

} // namespace Voxloop
