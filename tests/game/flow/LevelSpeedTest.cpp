#include "../track/TrackFixture.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace TestFixtures;

TEST(LevelTaps, SpeedStepsDownToTheFloorThenStops)
{
    vx::World world;
    auto& g = UseTestConfig();
    g.SpeedDecreaseForEachTap = -1.0f;
    g.MaxVoxelSpeedIncreaseByPlayer = -3.0f;
    g.TargetMovementSpeedOnTrack = 5.0f;
    g.MinimumVoxelTargetSpeed = 0.5f;
    g.MaxFireRateIncreaseByPlayer = 0.5f;
    g.FireRateMultiplierAtPlayerInteraction = 0.2f;

    Level* level = world.CreateObject("Level")->AddComponent<Level>();
    Target* figure = MakeFigure(world, {"0", {}});
    figure->m_SplineFollower.Reset(figure->gameObject()->AddComponent<vx::SplineFollower>());
    // Put the figure on the level's list the way spawning does.
    level->HandleLevelLoad();
    const_cast<std::vector<vx::Handle<Target>>&>(level->LiveTargets()).emplace_back(figure);

    std::vector<float> speeds;
    std::vector<float> boosts;
    for (int tap = 0; tap < 4; ++tap)
    {
        figure->SetSpeed(99.0f); // marks "unchanged"
        level->HandleInputUp();
        speeds.push_back(figure->FollowSpeed());
        boosts.push_back(level->CurrentFireRateMultiplier());
    }
    EXPECT_EQ(speeds, (std::vector<float>{4.0f, 3.0f, 2.0f, 99.0f}));
    EXPECT_NEAR(boosts[0], 0.2f, 1e-6f);
    EXPECT_NEAR(boosts[1], 0.4f, 1e-6f);
    EXPECT_NEAR(boosts[2], 0.5f, 1e-6f);
    EXPECT_NEAR(boosts[3], 0.5f, 1e-6f);
}

} // namespace
} // namespace Voxloop
