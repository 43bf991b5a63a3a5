/*
 * Checks on small hand-built figures how a Target hands out its voxels from either end, what it
 * reports once it has none to give, and the lower bound on its speed. TenVoxels installs the test
 * configuration, builds and sets up a figure, then counts destroyed events. No turret runs here,
 * so the tests set isDead themselves between calls to GetClosestVoxel. The null that ends each
 * loop comes from the same call that raises the event.
 */
#include "TrackFixture.h"
#include "platform/core/Fields.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace TestFixtures;

struct TenVoxels
{
    vx::World world;
    Target* figure = nullptr;
    int destroyedEvents = 0;

    TenVoxels()
    {
        UseTestConfig();
        figure = MakeFigure(world, {"0123456789", {}});
        figure->Setup(nullptr, nullptr, false);
        Target::TargetDestroyedEvent.AddFn([this](Target*) { ++destroyedEvents; });
    }
    int Index(Voxel* i_Voxel) const
    {
        // Matches by address; -1 marks a voxel that is not part of the figure.
        for (std::size_t i = 0; i < figure->Voxels.size(); ++i)
            if (figure->Voxels[i] == i_Voxel)
                return static_cast<int>(i);
        return -1;
    }
};

TEST(TargetClosestVoxel, NearEndReturnsInOrderSkippingDeadThenReportsEmpty)
{
    TenVoxels f;
    f.figure->Voxels[3]->isDead = true;
    std::vector<int> order;
    while (Voxel* v = f.figure->GetClosestVoxel(false))
    {
        order.push_back(f.Index(v));
        v->isDead = true; // the turret knocks it off
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.destroyedEvents, 1);
}

// The far side gives up after index 1, so its null and its event do not prove that every voxel is
// dead.
TEST(TargetClosestVoxel, FarEndStopsAtIndexOneEvenWithVoxelZeroAlive)
{
    TenVoxels f;
    std::vector<int> order;
    while (Voxel* v = f.figure->GetClosestVoxel(true))
    {
        order.push_back(f.Index(v));
        v->isDead = true;
    }
    EXPECT_EQ(order, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(f.figure->Voxels[0]->isDead);
    EXPECT_EQ(f.destroyedEvents, 1);
}

// The event is raised on each call, twice here, while the figure leaves the count of its kind just
// once. Listeners must therefore cope with repeats.
TEST(TargetClosestVoxel, EmptyFigureCountsOffItsKindOnceHoweverOftenAsked)
{
    vx::World world;
    UseTestConfig();
    Target* figure = MakeFigure(world, {"", {}});
    figure->Setup(nullptr, nullptr, false);
    int events = 0;
    Target::TargetDestroyedEvent.AddFn([&](Target*) { ++events; });
    EXPECT_EQ(figure->GetClosestVoxel(false), nullptr);
    EXPECT_EQ(figure->GetClosestVoxel(true), nullptr);
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(figure->IsCounted());
}

TEST(TargetSpeed, SetSpeedAppliesTheMinimum)
{
    vx::World world;
    auto& g = UseTestConfig();
    g.MinimumVoxelTargetSpeed = 2.0f;
    Target* figure = MakeFigure(world, {"0", {}});
    // MakeFigure adds no follower, so one is attached and put into the field by name before the
    // speed is set.
    auto* follower = figure->gameObject()->AddComponent<vx::SplineFollower>();
    vx::FieldOf<vx::Handle<vx::SplineFollower>>(*figure, "m_SplineFollower").Reset(follower);
    figure->SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(figure->FollowSpeed(), 2.0f);
    figure->SetSpeed(7.0f);
    EXPECT_FLOAT_EQ(figure->FollowSpeed(), 7.0f);
}

} // namespace
} // namespace Voxloop
