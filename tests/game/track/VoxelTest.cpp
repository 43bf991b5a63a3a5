/*
 * Builds small figures from strings of voxel names and neighbour lists, drops the voxel H and
 * compares the outcome as strings of names. Fallen and Shown read the flags the voxels are left
 * with, in the order of Target::Voxels, so an expected string tells which voxels fell but not in
 * what order. The neighbour strings steer how a drop spreads, so changing one changes the expected
 * results.
 */
#include "TrackFixture.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace TestFixtures;

std::string Fallen(Target* i_Target)
{
    std::string out;
    for (Voxel* v : i_Target->Voxels)
        if (v->isDead)
            out += v->gameObject()->Name();
    return out;
}

std::string Shown(Target* i_Target)
{
    std::string out;
    for (Voxel* v : i_Target->Voxels)
        if (!v->isDead && v->IsShown())
            out += v->gameObject()->Name();
    return out;
}

// H's list (A, H, B), A's (A, C, H), B's (H, B, D); all hidden and alive except
// H.
TEST(VoxelDrop, KnockOffTraversalCountsCallsNotFalls)
{
    struct Case
    {
        // The count handed to Drop. Reaching a voxel that has already fallen uses it up too: n = 1
        // and n = 2 both end with H and A down, and only n = 3 brings C down.
        int n;
        const char* fallen;
        const char* shown;
    };
    const Case cases[] = {
        {0, "H", "AB"}, // only H falls; A and B are revealed
        {1, "HA", "BC"},
        {2, "HA", "BC"},
        {3, "HAC", "B"},
    };
    for (const Case& c : cases)
    {
        vx::World world;
        UseTestConfig();
        Target* figure = MakeFigure(world, {"HABCD", {"AHB", "ACH", "HBD", "C", "D"}});
        for (Voxel* v : figure->Voxels)
            v->Show(false);
        Voxel* h = VoxelNamed(figure, 'H');
        h->Show(true);

        h->Drop(true, glm::vec3(0.0f, 0.0f, -1.0f), c.n, false);

        EXPECT_EQ(Fallen(figure), c.fallen) << "N = " << c.n;
        EXPECT_EQ(Shown(figure), c.shown) << "N = " << c.n;
    }
}

TEST(VoxelDrop, DeadVoxelNeverFallsTwiceAndDeadNeighboursStopNothing)
{
    vx::World world;
    UseTestConfig();
    Target* figure = MakeFigure(world, {"HAB", {"HAB", "HAB", "HAB"}});
    VoxelNamed(figure, 'A')->isDead = true;
    VoxelNamed(figure, 'B')->isDead = true;
    Voxel* h = VoxelNamed(figure, 'H');
    h->Drop(true, glm::vec3(0.0f), 50, false);
    EXPECT_TRUE(h->isDead);
    EXPECT_FALSE(h->IsShown());
    h->Drop(true, glm::vec3(0.0f), 50, false); // no second fall
    EXPECT_EQ(Fallen(figure), "HAB");
}

} // namespace
} // namespace Voxloop
