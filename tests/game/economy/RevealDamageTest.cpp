#include "game/economy/RevealDamage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using Voxloop::RevealArrivalsToComplete;

// The start-up check counts arrivals with the same step the figure applies damage with, so
// these are the figure's own rules: a partly paid slot costs a whole unit of what is left.
TEST(RevealDamage, ArrivingVoxelsThatCompleteAFigure)
{
    constexpr std::int64_t k_Limit = 1000;
    struct Case
    {
        float damage;
        std::int64_t slots;
        std::int64_t arrivals;
    };
    const Case cases[] = {
        {1.0f, 10, 10},
        {0.5f, 10, 20},
        {1.5f, 10, 10}, // each fills one slot and pays half of the next
        {2.0f, 10, 5},
        {0.33f, 3, 12}, // 1 - 3 x 0.33 leaves a little: four voxels a slot
        {0.25f, 4, 16},
        {1.0f, 1000, 1000},
        {1.0f, 1001, k_Limit + 1},
        {0.0f, 1, k_Limit + 1},
        {-2.0f, 1, k_Limit + 1},
        {1e-9f, 1, k_Limit + 1}, // too small to change a fresh slot's health at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(RevealArrivalsToComplete(c.slots, c.damage, k_Limit), c.arrivals)
            << "damage " << c.damage << ", " << c.slots << " slots";
}

} // namespace
