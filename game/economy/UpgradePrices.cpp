#include "game/economy/UpgradePrices.h"

#include "sdk/core/GameConfig.h"

#include <cmath>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::GamePlayVariablesEditor;

int UpgradePrices::Price(int i_BaseCost, float i_Multiplier, int i_Level)
{
    // Single precision, left to right, as players have always been charged: with 0.333 and
    // 100 the third price is 100 + trunc(66.6) = 166.
    const float base = static_cast<float>(i_BaseCost);
    const float share = i_Multiplier * base * static_cast<float>(i_Level - 1);
    return i_BaseCost + static_cast<int>(std::trunc(share));
}

int UpgradePrices::Price(eUpgradeKind i_Kind, int i_Level, const GamePlayVariablesEditor& i_GamePlay)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        return Price(i_GamePlay.CostPerLeveUpgrade, i_GamePlay.LevelUpgradeCostMultiplier, i_Level);
    case eUpgradeKind::AddTurret:
    case eUpgradeKind::Turrets:
        // Adding and upgrading turrets share base price and multiplier; they count apart.
        return Price(i_GamePlay.CostPerTurretUpgrade, i_GamePlay.TurretUpgradeCostMultiplier, i_Level);
    case eUpgradeKind::Income:
        return Price(i_GamePlay.CostPerIncomeUpgrade, i_GamePlay.IncomeUpgradeCostMultiplier, i_Level);
    }
    return 0;
}

int UpgradePrices::Counter(eUpgradeKind i_Kind, const UpgradableLevel& i_Level)
{
    return i_Level.UpgradeCounter(i_Kind);
}

int UpgradePrices::CurrentPrice(eUpgradeKind i_Kind, const UpgradableLevel& i_Level)
{
    return Price(i_Kind, Counter(i_Kind, i_Level), GameConfig::Instance()->GamePlay);
}

} // namespace Voxloop
