// Taps on the shipped default level: each finger release, through the input manager, slows
// the figures down to a floor and boosts the turrets' fire rate up to its cap; both wear off
// on the fixed step.
#include "LevelScenarioFixture.h"

#include "sdk/core/InputManager.h"

namespace
{

using TavroGamesSDKSlim::InputManager;
using Voxloop::Target;
using VoxloopTest::LevelScenario;

using LevelSpeedScenario = LevelScenario;

TEST_F(LevelSpeedScenario, TapsStepTheSpeedDownToTheFloorThenItWearsOffAndKeepsTheLastSpeed)
{
    Launch(
        [&]
        {
            auto& g = Config().GamePlay;
            g.SpeedDecreaseForEachTap = -1.0f;
            g.MaxVoxelSpeedIncreaseByPlayer = -3.0f;
            g.TargetMovementSpeedOnTrack = 5.0f;
            g.MinimumVoxelTargetSpeed = 0.5f;
            g.VoxelSpeedDecreaseSpeed = 1.0f;
            g.FireRateMultiplierAtPlayerInteraction = 0.2f;
            g.MaxFireRateIncreaseByPlayer = 0.5f;
            g.FireRateDecreaseSpeed = 0.25f;
        });
    Voxloop::Level* level = CurrentLevel();
    GM()->StartGame();
    Step(120); // past the entry ramp
    Target* figure = level->LiveTargets()[0].Get();
    EXPECT_FLOAT_EQ(figure->FollowSpeed(), 5.0f);

    // Taps in quick succession: no fixed step between them.
    std::vector<float> speeds;
    std::vector<float> boosts;
    for (int tap = 0; tap < 4; ++tap)
    {
        figure->SetSpeed(99.0f); // marks "unchanged"
        InputManager::RaiseOnInputUp();
        speeds.push_back(figure->FollowSpeed());
        boosts.push_back(level->CurrentFireRateMultiplier());
    }
    EXPECT_EQ(speeds, (std::vector<float>{4.0f, 3.0f, 2.0f, 99.0f}));
    EXPECT_NEAR(boosts[0], 0.2f, 1e-6f);
    EXPECT_NEAR(boosts[1], 0.4f, 1e-6f);
    EXPECT_NEAR(boosts[2], 0.5f, 1e-6f);
    EXPECT_NEAR(boosts[3], 0.5f, 1e-6f);

    // The change wears off at 1 per second, the figure following it at every step...
    Step(60);
    EXPECT_NEAR(level->CurrentVoxelTargetSpeed(), -2.0f, 0.03f);
    EXPECT_NEAR(figure->FollowSpeed(), 3.0f, 0.03f);
    EXPECT_NEAR(level->CurrentFireRateMultiplier(), 0.25f, 0.01f);
    // ...until it is back at 0, when nothing more is applied: the last speed stays.
    Step(180);
    EXPECT_EQ(level->CurrentVoxelTargetSpeed(), 0.0f);
    EXPECT_GT(figure->FollowSpeed(), 4.9f);
    EXPECT_LT(figure->FollowSpeed(), 5.0f);
    // The fire-rate boost sinks below 0 between taps; the next tap starts again from 0.
    EXPECT_LT(level->CurrentFireRateMultiplier(), 0.0f);
    InputManager::RaiseOnInputUp();
    EXPECT_NEAR(level->CurrentFireRateMultiplier(), 0.2f, 1e-6f);
}

} // namespace
