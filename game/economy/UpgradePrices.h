// What the next purchase of each upgrade costs: the base price plus the multiplier's share of
// it for every purchase already made in the level (the level's counters start at 1). The
// upgrade buttons charge exactly this. Also what the buttons need of the level.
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

// What the upgrade buttons need of the level they sell upgrades for: its four counters and
// the calls that check (apply flag false) or carry out (true) an upgrade, each answering
// whether the upgrade is possible or was done. The level derives from this.
class UpgradableLevel
{
public:
    // Purchases of the kind made in the level, plus 1 (CurrentLoopLevel, CurrentAddedLevel, ...).
    virtual int UpgradeCounter(eUpgradeKind i_Kind) const = 0;
    // The buttons raise the turret and income counters themselves when those are bought.
    virtual void SetUpgradeCounter(eUpgradeKind i_Kind, int i_Value) = 0;

    virtual bool TryAddTurret(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel) = 0;
    virtual bool TryUpgradeTheLowestRankedTurret(bool i_ShouldApplyAction) = 0;
    virtual bool TryUpgradeTurrets(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel) = 0;
    virtual bool ActivateNextLoopPart(bool i_ShouldApplyAction, bool i_IsInitial) = 0;
    virtual void UpgradeIncomeLevel() = 0;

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
