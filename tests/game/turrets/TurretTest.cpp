// Turret behaviour as the track sees it: arrival order, duplicate entries, the hit-effect
// counter, bullet colours, fire intervals in frames, the aim clamp, pause, upgrades.
#include "TurretFixture.h"

#if __has_include("game/flow/GameComponents.h")
#include "game/flow/GameComponents.h"
#define VOXLOOP_HAS_GAME_COMPONENTS 1
#endif
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/haptics/HapticsService.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/ManagersBase.h"

#include <vector>

namespace Voxloop::TurretTests
{
namespace
{

using TavroGamesSDKSlim::GameManagerBase;

// Frames of a locked turret until its lock-on turn has ended (0.5 s at 60 fps, and one more).
constexpr int k_LockOnFrames = 31;

TEST_F(TurretFixture, AttacksTheFirstArrivalUntilItLeavesThenTurnsToTheNext)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 40);
    Target* b = MakeFigure("B", glm::vec3(0, 0, -1), 40);

    turret->TargetEnteredRange(a);
    Frames(k_LockOnFrames);
    ASSERT_TRUE(turret->IsTargetLocked());
    Frames(60);
    const int eatenFromA = DeadCount(a);
    EXPECT_GT(eatenFromA, 3);

    // A second arrival knocks A's current voxel off at once and keeps A as the target.
    turret->TargetEnteredRange(b);
    EXPECT_EQ(DeadCount(a), eatenFromA + 1);
    Frames(60);
    EXPECT_EQ(DeadCount(b), 0);
    EXPECT_GT(DeadCount(a), eatenFromA + 1);

    turret->TargetExitedRange(a);
    ASSERT_EQ(turret->Targets().size(), 1u);
    EXPECT_EQ(turret->Targets().front().Get(), b);
    Frames(k_LockOnFrames + 30);
    EXPECT_GT(DeadCount(b), 0);
}

TEST_F(TurretFixture, EmptiedFigureIsDroppedAtTheNextShotAndTheNextOneTakesOver)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 3);
    Target* b = MakeFigure("B", glm::vec3(0, 0, -1), 30);
    int destroyed = 0;
    Target::TargetDestroyedEvent.AddFn([&](Target* t) { destroyed += t == a ? 1 : 0; });
    turret->TargetEnteredRange(a);
    turret->TargetEnteredRange(b);
    Frames(k_LockOnFrames + 90);
    EXPECT_EQ(DeadCount(a), 3);
    EXPECT_GE(destroyed, 1);
    ASSERT_EQ(turret->Targets().size(), 1u);
    EXPECT_EQ(turret->Targets().front().Get(), b);
    Frames(k_LockOnFrames + 30);
    EXPECT_GT(DeadCount(b), 0);
}

TEST_F(TurretFixture, FigureChangingSegmentsInsideTheRangeIsListedOnce)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 10, true);
    Frames(2);
    ASSERT_EQ(turret->Targets().size(), 1u);

    // The segment change: probe off for four frames, then on again inside the range.
    a->turretActivator->Disable();
    Frames(4);
    EXPECT_EQ(turret->Targets().size(), 1u);
    a->turretActivator->Enable();
    Frames(3);
    EXPECT_EQ(turret->Targets().size(), 1u);

    a->transform()->SetLocalPosition(glm::vec3(0, 0, -10));
    Frames(3);
    EXPECT_TRUE(turret->Targets().empty());
}

TEST_F(TurretFixture, HitEffectPlaysOnTheFourthToSixthShotOfEverySix)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 60);
    turret->TargetEnteredRange(a);

    // Each shot's counter value and whether it brought a hit effect.
    std::vector<int> effectShots;
    int shots = 0;
    int lastCounter = 0;
    std::size_t effects = HandedOut(ePoolType::HitVFX);
    for (int f = 0; f < 400 && shots < 13; ++f)
    {
        world.Frame(k_Frame);
        const std::size_t now = HandedOut(ePoolType::HitVFX);
        if (turret->VFXCounter() != lastCounter)
        {
            ++shots;
            lastCounter = turret->VFXCounter();
            if (now > effects)
                effectShots.push_back(shots);
        }
        effects = now;
    }
    // Shot 1 hits the voxel the lock-on turn already knocked off, so it shows nothing anyway.
    EXPECT_EQ(effectShots, (std::vector<int>{4, 5, 6, 10, 11, 12}));
}

TEST_F(TurretFixture, EveryShotWithTheHitEffectPlaysTheVoxelHitHaptic)
{
    vx::GameObject* root = world.CreateObject("Managers");
    auto* registry = root->AddComponent<TavroGamesSDKSlim::Managers>();
    world.CreateObject("HapticManager", root->transform())->AddComponent<TavroGamesSDKSlim::HapticManager>();
    registry->ResetReferences();
    vx::Log::SetEnabled(true); // the registry switched it off; the other tests here print
    GameConfig::Instance()->Haptics.VoxelHitHapticType = TavroGamesSDKSlim::HapticKind::RigidImpact;
    const vx::HapticRecorder& recorder = vx::HapticsService::Of(world).Recorder();

    Turret* turret = MakeTurret(glm::vec3(0.0f));
    // Neighbours knocked off along with the hit voxel add no haptic of their own.
    GameConfig::Instance()->GamePlay.TurretLevels[0].NeighbourCountToBeDropped = 2;
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 60);
    turret->TargetEnteredRange(a);
    std::size_t effects = HandedOut(ePoolType::HitVFX);
    std::uint64_t haptics = recorder.TotalCount();
    int effectFrames = 0;
    for (int f = 0; f < 400; ++f)
    {
        world.Frame(k_Frame);
        const std::size_t nowEffects = HandedOut(ePoolType::HitVFX);
        // At most one shot a frame at these fire rates.
        const int shownEffect = nowEffects > effects ? 1 : 0;
        EXPECT_EQ(recorder.TotalCount() - haptics, static_cast<std::uint64_t>(shownEffect)) << "frame " << f;
        effectFrames += shownEffect;
        effects = nowEffects;
        haptics = recorder.TotalCount();
    }
    ASSERT_GE(effectFrames, 3);
    for (std::size_t i = 0; i < recorder.Count(); ++i)
        EXPECT_EQ(recorder.At(i).kind, static_cast<int>(TavroGamesSDKSlim::HapticKind::RigidImpact));
}

struct ColourCase
{
    float boost; // as a fraction of the maximum
    int colour;  // 0 normal, 1 medium, 2 strong
};

TEST_F(TurretFixture, BulletColourFollowsTheTapBoostWithTheBoundsWhereTheyBelong)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    const auto& play = GameConfig::Instance()->GamePlay;
    const glm::vec4 colours[] = {play.BulletColorNormal, play.BulletColorMedium, play.BulletColorStrong};
    const float max = play.MaxFireRateIncreaseByPlayer;
    for (const ColourCase& c : {ColourCase{0.0f, 0}, ColourCase{0.5f, 0}, ColourCase{0.6f, 1},
                                ColourCase{0.74f, 1}, ColourCase{0.75f, 2}, ColourCase{1.0f, 2}})
    {
        turret->IncreaseFireRate(c.boost * max);
        EXPECT_EQ(turret->BulletColor(), colours[c.colour]) << "boost " << c.boost << " of the maximum";
    }
}

// Frames between consecutive shots of a locked turret, after the first shot.
std::vector<int> ShotGaps(TurretFixture& io_Fixture, Turret* i_Turret, int i_Shots)
{
    std::vector<int> gaps;
    int last = -1;
    int counter = i_Turret->VFXCounter();
    for (int f = 0; f < 600 && static_cast<int>(gaps.size()) < i_Shots; ++f)
    {
        io_Fixture.world.Frame(k_Frame);
        if (i_Turret->VFXCounter() != counter)
        {
            counter = i_Turret->VFXCounter();
            if (last >= 0)
                gaps.push_back(f - last);
            last = f;
        }
    }
    return gaps;
}

TEST_F(TurretFixture, FireIntervalIsRoundedUpToWholeFrames)
{
    GameConfig::Instance()->GamePlay.FireCountNeededForTurretVFXActivation = 1000;
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 200);
    turret->TargetEnteredRange(a);
    Frames(k_LockOnFrames);

    // Level 0 fires 4 times a second: 0.25 s is exactly 15 frames.
    EXPECT_EQ(ShotGaps(*this, turret, 3), (std::vector<int>{15, 15, 15}));

    // Boost 0.5 halves it: 0.125 s is 7.5 frames, so every 8th.
    GameConfig::Instance()->GamePlay.MaxFireRateIncreaseByPlayer = 0.9f;
    turret->IncreaseFireRate(0.5f);
    EXPECT_EQ(ShotGaps(*this, turret, 3), (std::vector<int>{8, 8, 8}));

#ifdef VOXLOOP_HAS_GAME_COMPONENTS
    // And the level's power-up factor 2 as well: 0.0625 s is 3.75 frames, so every 4th.
    RegisterGameComponents();
    LevelManager::Instance()->LoadCurentLevel();
    Voxloop::Level* level = LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    turret->SetOwningLevel(level);
    level->CurrentFireRatePowerUpValue = 2.0f;
    EXPECT_FLOAT_EQ(turret->CurrentFireRatePowerUpValue(), 2.0f);
    EXPECT_EQ(ShotGaps(*this, turret, 3), (std::vector<int>{4, 4, 4}));
    EXPECT_FLOAT_EQ(turret->FireTime(), 0.0625f);
#endif
}

TEST_F(TurretFixture, AimPointsAreClampedOnlyAbove)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    // The rotation centre stands at 0.5; the clamp allows 1.5 above it.
    Target* low = MakeFigure("Low", glm::vec3(0, -3, -1), 20);
    turret->TargetEnteredRange(low);
    Frames(k_LockOnFrames + 1);
    EXPECT_FLOAT_EQ(turret->AimPosition().y, -2.5f);

    turret->TargetExitedRange(low);
    Target* high = MakeFigure("High", glm::vec3(0, 5, -1), 20);
    turret->TargetEnteredRange(high);
    Frames(k_LockOnFrames + 1);
    EXPECT_FLOAT_EQ(turret->AimPosition().y, 2.0f);
}

TEST_F(TurretFixture, PauseStopsFiringAtOnceAndResumeLocksAgain)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    Target* a = MakeFigure("A", glm::vec3(0, 0, -1), 100);
    turret->TargetEnteredRange(a);
    Frames(k_LockOnFrames + 20);
    GameManagerBase::RaiseOnGamePause();
    const int dead = DeadCount(a);
    Frames(60);
    EXPECT_EQ(DeadCount(a), dead);
    GameManagerBase::RaiseOnGameUnPause();
    Frames(20);
    EXPECT_GT(DeadCount(a), dead);
}

TEST_F(TurretFixture, UpgradeStepsThroughTheLevelsAndStopsAtTheLast)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    const int count = static_cast<int>(GameConfig::Instance()->GamePlay.TurretLevels.size());
    int activations = 0;
    Turret::TurretActivatedEvent.AddFn([&] { ++activations; });
    for (int i = 1; i < count; ++i)
    {
        turret->Upgrade();
        EXPECT_EQ(turret->Level(), i);
        EXPECT_FLOAT_EQ(turret->BaseFireRate(),
                        1.0f / GameConfig::Instance()->GamePlay.TurretLevels[i].FireRate);
        Frames(20); // the retired visual shrinks for 0.25 s and is hidden
    }
    Frames(10);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(turret->TurretVisuals()[i]->gameObject()->ActiveSelf(), i == count - 1) << "visual " << i;

    // At the last level: no change, no animation.
    turret->Upgrade();
    EXPECT_EQ(turret->Level(), count - 1);
    EXPECT_TRUE(turret->TurretVisuals()[count - 1]->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(turret->TurretVisuals()[count - 1]->transform()->LocalScale().x, 1.0f);
    EXPECT_EQ(activations, 0);

    // Switching it off and on again starts over at level 0 with no figures.
    turret->Deactivate();
    EXPECT_FALSE(turret->IsActive());
    turret->Activate();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(turret->Level(), 0);
    EXPECT_TRUE(turret->Targets().empty());
}

TEST_F(TurretFixture, ActivatedEventSeesTheTurretStillInactive)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f), false);
    bool seenActive = true;
    Turret::TurretActivatedEvent.AddFn([&] { seenActive = turret->IsActive(); });
    turret->Activate();
    EXPECT_FALSE(seenActive);
    EXPECT_TRUE(turret->IsActive());
}

} // namespace
} // namespace Voxloop::TurretTests
