// Loading the shipped default level and growing its track with the loop upgrade.
#include "LevelScenarioFixture.h"

#include "game/economy/Grinder.h"
#include "game/flow/LevelConfig.h"
#include "game/track/EndSlide.h"
#include "game/turrets/Turret.h"
#include "platform/assets/Prefab.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/PoolType.h"

namespace
{

using Voxloop::LoopPart;
using VoxloopTest::LevelScenario;

using LevelLoopScenario = LevelScenario;

TEST_F(LevelLoopScenario, SixSegmentsWithTwoInitialStartThreeActiveAndBuyThreeMore)
{
    Launch(); // level 1: InitialLoopPartCount 2
    Voxloop::Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLevelConfig()->InitialLoopPartCount, 2);
    const std::vector<LoopPart*> parts = Segments();
    ASSERT_EQ(parts.size(), 6u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i]->IsActive(), i <= 2) << "segment " << i;
    EXPECT_TRUE(parts[2]->IsLast);
    EXPECT_TRUE(parts[5]->IsLast) << "the template's last segment is marked before any activation";
    EXPECT_FALSE(parts[1]->IsLast);
    EXPECT_EQ(level->LastLoopPart(), parts[2]);
    EXPECT_EQ(level->FirstLoopPart(), parts[0]);
    EXPECT_EQ(level->CurrentLoopLevel, 1);
    // Only the model variant the configuration names is shown.
    const std::string& model = level->GetLevelConfig()->LoopModelName;
    for (const vx::Transform* child : parts[0]->ModelsRoot()->Children())
        EXPECT_EQ(child->gameObject()->ActiveSelf(), child->gameObject()->Name() == model);

    std::vector<LoopPart*> announced;
    Voxloop::Level::OnNewLoopActivated.AddFn([&](LoopPart* i_Part) { announced.push_back(i_Part); });
    Voxloop::Grinder* grinder = level->Grinder.Get();
    Voxloop::EndSlide* slide = level->EndSlide.Get();
    ASSERT_NE(grinder, nullptr);
    ASSERT_NE(slide, nullptr);
    const glm::vec3 grinderStart = grinder->transform()->Position();

    for (int bought = 1; bought <= 3; ++bought)
    {
        SCOPED_TRACE("upgrade " + std::to_string(bought));
        ASSERT_TRUE(level->ActivateNextLoopPart(false, false));
        EXPECT_EQ(level->LastLoopPart(), parts[static_cast<std::size_t>(1 + bought)])
            << "a test changes nothing";
        ASSERT_TRUE(level->ActivateNextLoopPart(true, false));
        LoopPart* added = parts[static_cast<std::size_t>(2 + bought)];
        ASSERT_EQ(announced.size(), static_cast<std::size_t>(bought));
        EXPECT_EQ(announced.back(), added);
        EXPECT_TRUE(added->IsActive());
        EXPECT_TRUE(added->IsLast);
        EXPECT_FALSE(parts[static_cast<std::size_t>(1 + bought)]->IsLast);
        EXPECT_EQ(level->CurrentLoopLevel, 1 + bought);
        // A quarter of a second in, the tube is a quarter grown and the rail more than half
        // (its grow eases out over half a second).
        Step(15);
        EXPECT_NEAR(added->TubeGrowth(), 0.25f, 0.02f);
        EXPECT_GT(added->MeshGrowth(), 50.0f);
        EXPECT_LT(added->MeshGrowth(), 100.0f);
        // The grinder sinks to the new end (keeping x and z) and the slide follows the new spline.
        Step(55);
        const glm::vec3 at = grinder->transform()->Position();
        EXPECT_NEAR(at.y, added->End->Position().y, 1e-3f);
        EXPECT_NEAR(at.x, grinderStart.x, 1e-4f);
        EXPECT_NEAR(at.z, grinderStart.z, 1e-4f);
        EXPECT_EQ(slide->Follower()->GetSpline(), added->splineComputer.Get());
        EXPECT_NEAR(slide->Follower()->Fraction(), 1.0f, 1e-3f);
        // The new segment's tube has grown to full length within the second, its rail too.
        EXPECT_FLOAT_EQ(added->TubeGrowth(), 1.0f);
        EXPECT_FLOAT_EQ(added->MeshGrowth(), 100.0f);
    }
    EXPECT_FALSE(level->ActivateNextLoopPart(false, false));
    EXPECT_FALSE(level->ActivateNextLoopPart(true, false));
    EXPECT_EQ(level->CurrentLoopLevel, 4);
    EXPECT_EQ(announced.size(), 3u);
}

// A reset kills every tween: a segment caught growing stays where it was, nothing runs on.
TEST_F(LevelLoopScenario, KillingAllTweensStopsASegmentGrowing)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->ActivateNextLoopPart(false, false));
    LoopPart* added = level->LastLoopPart();
    Step(6);
    vx::TweenEngine::Current().KillAll();
    const float tube = added->TubeGrowth(), rail = added->MeshGrowth();
    EXPECT_GT(tube, 0.0f);
    EXPECT_LT(tube, 0.5f);
    EXPECT_GT(rail, 0.0f);
    Step(60);
    EXPECT_EQ(added->TubeGrowth(), tube);
    EXPECT_EQ(added->MeshGrowth(), rail);
}

// Counts the configuration should not give still leave a track with a last segment: 0
// starts with segment 0 standing in, more than the template holds activates them all. A kind
// listed twice keeps one counter.
TEST_F(LevelLoopScenario, InitialCountsOutsideTheTemplateStillBuildATrack)
{
    Launch();
    struct Case
    {
        int initial;
        int active;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {5, 6}, {6, 6}, {9, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("InitialLoopPartCount " + std::to_string(c.initial));
        Voxloop::LevelConfig config = *CurrentLevel()->GetLevelConfig();
        config.InitialLoopPartCount = c.initial;
        config.TargetTypesInTheLevel = {TavroGamesSDKSlim::ePoolType::Burger,
                                        TavroGamesSDKSlim::ePoolType::Burger};
        vx::GameObject* object = vx::PrefabLibrary::Current().Instantiate(config.LevelTemplate);
        Voxloop::Level* level = object->GetComponent<Voxloop::Level>();
        level->SetLevelConfig(config);
        level->HandleLevelLoad();
        int active = 0;
        for (const auto& part : level->LoopParts())
            active += part->IsActive() ? 1 : 0;
        EXPECT_EQ(active, c.active);
        ASSERT_NE(level->LastLoopPart(), nullptr);
        EXPECT_EQ(level->LastLoopPart(), level->LoopParts()[static_cast<std::size_t>(c.active - 1)].Get());
        EXPECT_TRUE(level->LastLoopPart()->IsLast);
        EXPECT_EQ(level->EndSlide->Follower()->GetSpline(), level->LastLoopPart()->splineComputer.Get())
            << "figures leave from the end of the track";
        EXPECT_EQ(level->CurrentLoopLevel, 1);
        EXPECT_EQ(level->TargetTypeCounts.size(), 1u);
        m_World->Destroy(object);
        Step(1);
    }
}

// The turrets of a level follow that level's fire-rate power-up, also on segments switched on
// later, even while the loader holds another level.
TEST_F(LevelLoopScenario, TurretsFollowThePowerUpOfTheirOwnLevel)
{
    Launch();
    Voxloop::Level* loaded = CurrentLevel();
    ASSERT_NE(loaded, nullptr);
    vx::GameObject* object =
        vx::PrefabLibrary::Current().Instantiate(loaded->GetLevelConfig()->LevelTemplate);
    Voxloop::Level* other = object->GetComponent<Voxloop::Level>();
    other->SetLevelConfig(*loaded->GetLevelConfig());
    other->HandleLevelLoad();
    ASSERT_TRUE(other->ActivateNextLoopPart(true, false));
    while (other->TryAddTurret(true, true))
    {
    }
    loaded->CurrentFireRatePowerUpValue = 2.0f;
    other->CurrentFireRatePowerUpValue = 3.0f;

    for (const Voxloop::Level* level : {loaded, other})
    {
        int seen = 0;
        for (const auto& part : level->LoopParts())
            for (const auto& spot : part->Turrets())
                if (const auto* turret = dynamic_cast<const Voxloop::Turret*>(spot.Get());
                    turret && turret->IsActive())
                {
                    EXPECT_FLOAT_EQ(turret->CurrentFireRatePowerUpValue(),
                                    level->CurrentFireRatePowerUpValue);
                    ++seen;
                }
        EXPECT_GT(seen, 0);
    }
    m_World->Destroy(object);
    Step(1);
}

} // namespace
