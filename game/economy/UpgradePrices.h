// What the next purchase of each upgrade costs: the base price plus the multiplier's share of
// it for every purchase already made in the level (the level's counters start at 1). The
// upgrade buttons charge exactly this. Also what prices and shop need of the level.
// Depends on: sdk/core/GameConfig (costs and multipliers).
#pragma once

namespace TavroGamesSDKSlim
{
class GamePlayVariablesEditor;
}

namespace Voxloop
{

enum class eUpgradeKind : int
{
    Loops = 0,
    AddTurret = 1,
    Turrets = 2,
    Income = 3,
};

// What the prices and the shop need of the level they sell upgrades for. The level
// derives from this.
class UpgradableLevel
{
public:
    // Purchases of the kind made in the level, plus 1 (CurrentLoopLevel, CurrentAddedLevel, ...).
    virtual int UpgradeCounter(eUpgradeKind i_Kind) const = 0;
    // Whether the level has anything left of this kind to buy (income never runs out).
    virtual bool IsUpgradeAvailable(eUpgradeKind i_Kind) = 0;
    // Applies one bought upgrade of the kind and counts it.
    virtual void ApplyUpgrade(eUpgradeKind i_Kind) = 0;

protected:
    ~UpgradableLevel() = default;
};

struct UpgradePrices
{
    // C + truncate(M x C x (L - 1)), the product in single precision, truncated towards zero.
    static int Price(int i_BaseCost, float i_Multiplier, int i_Level);
    // The price of the kind at counter i_Level with the costs of i_GamePlay.
    static int Price(eUpgradeKind i_Kind, int i_Level,
                     const TavroGamesSDKSlim::GamePlayVariablesEditor& i_GamePlay);
    // The level's counter for the kind (CurrentLoopLevel, CurrentAddedLevel, ...).
    static int Counter(eUpgradeKind i_Kind, const UpgradableLevel& i_Level);
    // The next purchase of the kind in this level, with the global configuration's costs.
    static int CurrentPrice(eUpgradeKind i_Kind, const UpgradableLevel& i_Level);
};

} // namespace Voxloop
