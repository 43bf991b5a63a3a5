/*
 * Checks the upgrade price formula against tables, then that each upgrade kind feeds it the right
 * level counter, base cost and multiplier. A price is the base plus its multiplied share for each
 * step above counter 1, with the fraction dropped.
 */
#include "game/economy/UpgradePrices.h"

#include "../flow/RevealFixture.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

TEST(UpgradePrices, PricesGrowLinearlyAndTruncateTheSinglePrecisionShare)
{
    struct Case
    {
        int base;
        float multiplier;
        std::vector<int> prices; // for counters 1, 2, 3, ...
    };
    // 100 at 0.333 for counter 3 is 100 + 66.6, so 166. Single precision matters in the first row:
    // 0.35f lies just below 0.35, and a double product would truncate 34.9999994 to 34, while the
    // float product rounds to 35.
    const std::vector<Case> cases = {
        {100, 0.35f, {100, 135, 170, 205}},
        {100, 0.333f, {100, 133, 166, 199}},
        {25, 0.6f, {25, 40, 55, 70, 85}},
        {40, 0.8f, {40, 72, 104}},
        {60, 1.0f, {60, 120, 180}},
        {7, 0.1f, {7, 7, 8, 9}},
        {50, 0.0f, {50, 50}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            EXPECT_EQ(UpgradePrices::Price(c.base, c.multiplier, static_cast<int>(i) + 1), c.prices[i])
                << c.base << " x " << c.multiplier << " at " << i + 1;
}

TEST(UpgradePrices, EachKindUsesItsCounterAndItsCosts)
{
    vx::World world;
    auto& g = RevealTest::UseTestConfig();
    g.CostPerLeveUpgrade = 60;
    g.LevelUpgradeCostMultiplier = 1.0f;
    g.CostPerTurretUpgrade = 100;
    g.TurretUpgradeCostMultiplier = 0.35f;
    g.CostPerIncomeUpgrade = 40;
    g.IncomeUpgradeCostMultiplier = 0.8f;
    RevealTest::Scene scene(world);
    Level* level = scene.CreateLevel({});
    level->CurrentLoopLevel = 2;
    level->CurrentAddedLevel = 3;
    level->CurrentTurretLevel = 1;
    level->CurrentIncomeLevel = 4;
    EXPECT_EQ(UpgradePrices::CurrentPrice(eUpgradeKind::Loops, *level), 120);
    // Adding turrets shares the turret costs but uses its own counter: 3 gives 100 + 2 x 35.
    EXPECT_EQ(UpgradePrices::CurrentPrice(eUpgradeKind::AddTurret, *level), 170);
    EXPECT_EQ(UpgradePrices::CurrentPrice(eUpgradeKind::Turrets, *level), 100) << "counted apart from adding";
    EXPECT_EQ(UpgradePrices::CurrentPrice(eUpgradeKind::Income, *level), 136);
}

} // namespace
} // namespace Voxloop
