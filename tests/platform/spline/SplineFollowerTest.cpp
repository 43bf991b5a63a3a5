/*
 * Drives followers along paths in a live World and checks their position, their end notifications
 * and the effect of changing speed, path or owner. The fixture holds the world and a counter, its
 * helpers create path and rider, and each test then advances time frame by frame or places the
 * rider directly. Expected distances are speed times elapsed time. Arrival checks run at least one
 * frame longer than the exact time, because summed float steps may stop just short of the end.
 */
#include "platform/spline/SplineFollower.h"
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace vx;

namespace
{

constexpr float k_Dt = 1.0f / 60.0f;

class SplineFollowerTest : public ::testing::Test
{
protected:
    // A straight path of length 10 along +X.
    SplineComputer* MakePath(const char* i_Name, std::vector<glm::vec3> i_Points = {{0, 0, 0}, {10, 0, 0}})
    {
        GameObject* go = world.CreateObject(i_Name);
        auto* sc = go->AddComponent<SplineComputer>();
        sc->spline().SetPoints(i_Points);
        return sc;
    }
    // The listener captures the fixture, so followers made here within one test share a single
    // endCount. A test that must tell two of them apart has to add its own listener.
    SplineFollower* MakeFollower(SplineComputer* i_Spline, float i_Speed)
    {
        GameObject* go = world.CreateObject("rider");
        auto* f = go->AddComponent<SplineFollower>();
        f->SetSpline(i_Spline);
        f->SetFollowSpeed(i_Speed);
        f->OnEndReached.AddFn([this] { ++endCount; });
        return f;
    }
    void Frames(int i_Count)
    {
        for (int i = 0; i < i_Count; ++i)
            world.Frame(k_Dt);
    }

    World world;
    int endCount = 0;
};

TEST_F(SplineFollowerTest, ReachesTheEndAfterDistanceOverSpeedAndNotifiesOnce)
{
    SplineFollower* f = MakeFollower(MakePath("path"), 5.0f); // 10 units at 5/s: 2 s, 120 frames
    // 118 frames cover 118 * 5 / 60 = 9.83 units, just short of the end. The three that follow
    // make 121, one more than the exact 120, to absorb rounding.
    Frames(118);
    EXPECT_EQ(endCount, 0);
    EXPECT_NEAR(f->transform()->Position().x, 5.0f * 118 * k_Dt, 1e-3f);
    Frames(3);
    EXPECT_EQ(endCount, 1);
    EXPECT_NEAR(glm::length(f->transform()->Position() - glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(f->Fraction(), 1.0f);
    // Still following, still pushing against the end: no second notification.
    Frames(60);
    EXPECT_EQ(endCount, 1);
}

TEST_F(SplineFollowerTest, FollowSwitchAndSpeedControlMotion)
{
    SplineFollower* f = MakeFollower(MakePath("path"), 3.0f);
    Frames(30);
    const float atStop = f->Distance();
    EXPECT_NEAR(atStop, 1.5f, 1e-3f);
    f->SetFollow(false);
    Frames(30);
    EXPECT_EQ(f->Distance(), atStop);
    EXPECT_NEAR(f->transform()->Position().x, atStop, 1e-4f);
    f->SetFollow(true);
    f->SetFollowSpeed(0.0f); // stopped, as a paused figure
    Frames(30);
    EXPECT_EQ(f->Distance(), atStop);
    f->SetFollowSpeed(6.0f);
    Frames(10);
    EXPECT_NEAR(f->Distance(), atStop + 1.0f, 1e-3f);
    EXPECT_EQ(endCount, 0);
}

TEST_F(SplineFollowerTest, FixedUpdateModeMovesOnFixedStepsOnly)
{
    SplineFollower* frameDriven = MakeFollower(MakePath("a"), 6.0f);
    SplineFollower* stepDriven = MakeFollower(MakePath("b"), 6.0f);
    stepDriven->SetUpdateMode(eSplineUpdate::FixedUpdate);
    world.Frame(0.01f); // below one fixed step of 0.02 s
    EXPECT_NEAR(frameDriven->Distance(), 0.06f, 1e-5f);
    EXPECT_EQ(stepDriven->Distance(), 0.0f);
    world.Frame(0.01f);
    // Two frames of 0.01 s add up to the first fixed step of 0.02 s, which moves the rider 6 *
    // 0.02 = 0.12 units in one go.
    EXPECT_NEAR(stepDriven->Distance(), 6.0f * world.time().fixedDeltaTime, 1e-5f);
    // Over a whole second both have covered the same distance.
    for (int i = 0; i < 98; ++i)
        world.Frame(0.01f);
    // One second is 6 units, reached either in 100 frames or in 50 fixed steps of 0.12. The
    // tolerance is far below one step, so a single missed or extra step fails. Both riders stay
    // short of the end at 10, where clamping would hide a difference.
    EXPECT_NEAR(stepDriven->Distance(), frameDriven->Distance(), 1e-3f);
}

TEST_F(SplineFollowerTest, PlacementByFractionAndDistance)
{
    SplineComputer* path = MakePath("path", {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}});
    SplineFollower* f = MakeFollower(path, 0.0f);
    const float length = path->spline().Length();
    f->SetFraction(0.5f);
    EXPECT_NEAR(f->Distance(), 0.5f * length, 1e-4f);
    EXPECT_NEAR(glm::length(f->transform()->Position() - path->spline().PositionAtFraction(0.5f)), 0.0f,
                1e-4f);
    f->SetDistance(2.0f);
    EXPECT_NEAR(f->Fraction(), 2.0f / length, 1e-5f);
    EXPECT_NEAR(glm::length(f->transform()->Position() - path->spline().PositionAtDistance(2.0f)), 0.0f,
                1e-4f);
    // Facing along the path.
    EXPECT_NEAR(
        glm::dot(f->transform()->Forward(), path->spline().Tangent(path->spline().DistanceToParameter(2.0f))),
        1.0f, 1e-4f);
    // Out of range placements clamp, and placing never notifies, not even at the end.
    f->SetDistance(length + 3.0f);
    EXPECT_FLOAT_EQ(f->Distance(), length);
    f->SetFraction(-1.0f);
    EXPECT_EQ(f->Distance(), 0.0f);
    f->SetFraction(1.0f);
    Frames(5);
    EXPECT_EQ(endCount, 0);
    // Moving from the end placement arrives at once.
    f->SetFollowSpeed(1.0f);
    Frames(1);
    EXPECT_EQ(endCount, 1);
}

TEST_F(SplineFollowerTest, SwitchingSplinesRearmsAndKeepsOrResetsThePlace)
{
    SplineComputer* first = MakePath("first");
    GameObject* secondGo = world.CreateObject("second");
    // Placed where the first path ends, so the second path runs in the world from (10, 0, 0) to
    // (10, 0, 20).
    secondGo->transform()->SetPosition({10, 0, 0});
    auto* second = secondGo->AddComponent<SplineComputer>();
    second->spline().SetPoints({{0, 0, 0}, {0, 0, 20}});
    SplineFollower* f = MakeFollower(first, 10.0f);
    // A segment chain: at the end of the first path, go on along the second at once.
    f->OnEndReached.AddFn(
        [&]
        {
            // Without this check the listener would also switch at the end of the second path and
            // send the rider back to that path's start.
            if (f->GetSpline() == first)
                f->SetSpline(second);
        });
    // Sixty frames cover the first 10 units and one more absorbs rounding. The rider must then be
    // less than two frames of travel, 0.33 units, into the second path.
    Frames(61);
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(f->GetSpline(), second);
    EXPECT_LT(f->Distance(), 10.0f * k_Dt * 2.0f);
    Frames(125);
    EXPECT_EQ(endCount, 2);
    EXPECT_NEAR(glm::length(f->transform()->Position() - glm::vec3(10, 0, 20)), 0.0f, 1e-3f);

    f->SetDistance(5.0f);
    // 5 units are a quarter of the second path but half of the first, so keeping the fraction on
    // the way back gives 0.5 * 20 = 10.
    f->SetSpline(first, eSplineSwitch::KeepDistance);
    EXPECT_FLOAT_EQ(f->Distance(), 5.0f);
    f->SetSpline(second, eSplineSwitch::KeepFraction);
    EXPECT_NEAR(f->Distance(), 10.0f, 1e-3f); // half of 20
    f->SetSpline(first, eSplineSwitch::KeepDistance);
    EXPECT_NEAR(f->Distance(), 10.0f, 1e-3f); // clamped to the shorter path
    f->SetSpline(second);
    EXPECT_EQ(f->Distance(), 0.0f);
}

TEST_F(SplineFollowerTest, BackwardTravelAndLoopWrap)
{
    SplineFollower* back = MakeFollower(MakePath("path"), 10.0f);
    int beginnings = 0;
    back->OnBeginningReached.AddFn([&] { ++beginnings; });
    back->SetDirection(eSplineDirection::Backward);
    back->SetSpline(back->GetSpline()); // a reset placement starts backward travel at the far end
    EXPECT_FLOAT_EQ(back->Distance(), 10.0f);
    EXPECT_NEAR(glm::dot(back->transform()->Forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
    // 10 units at 10/s take 60 frames; the remaining ten push against the start and must not
    // notify again.
    Frames(70);
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(endCount, 0);

    // A closed loop of circumference ~31.4 at 31.4/s notifies once per lap.
    std::vector<glm::vec3> circle;
    for (int i = 0; i < 12; ++i)
    {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
        circle.emplace_back(5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a));
    }
    SplineComputer* ring = MakePath("ring", circle);
    ring->spline().SetClosed(true);
    endCount = 0;
    // A speed equal to the length makes one lap per second, so 210 frames are 3.5 laps: three
    // notifications and a final fraction of 0.5.
    SplineFollower* lapper = MakeFollower(ring, ring->CalculateLength());
    lapper->SetWrap(eSplineWrap::Loop);
    Frames(60 * 3 + 30);
    EXPECT_EQ(endCount, 3);
    EXPECT_NEAR(lapper->Fraction(), 0.5f, 0.01f);
}

TEST_F(SplineFollowerTest, OwnerTransformPlacesTheSplineInTheWorld)
{
    SplineComputer* path = MakePath("path");
    Transform* owner = path->transform();
    owner->SetPosition({0, 0, 5});
    owner->SetEuler({0, 90, 0}); // +X turns to -Z
    owner->SetLocalScale(glm::vec3(2.0f));
    EXPECT_NEAR(path->CalculateLength(), 20.0f, 1e-3f);
    SplineFollower* f = MakeFollower(path, 0.0f);
    f->SetFraction(0.5f);
    // Halfway is local (5, 0, 0). Scale 2 makes it 10 units, the turn points them along -Z, and
    // the owner's z of 5 gives 5 - 10 = -5.
    EXPECT_NEAR(glm::length(f->transform()->Position() - glm::vec3(0, 0, -5)), 0.0f, 1e-3f);
    // Moving the owner later moves the curve; the next placement sees it.
    owner->SetPosition({3, 1, 5});
    f->SetFraction(0.5f);
    EXPECT_NEAR(glm::length(f->transform()->Position() - glm::vec3(3, 1, -5)), 0.0f, 1e-3f);
}

TEST_F(SplineFollowerTest, InstantiatedCopyFollowsItsOwnSplineAndDestroyedSplineStopsIt)
{
    GameObject* tpl = world.CreateTemplate("segment");
    auto* tplSpline = tpl->AddComponent<SplineComputer>();
    tplSpline->spline().SetPoints({{0, 0, 0}, {10, 0, 0}});
    GameObject* tplRider = world.CreateTemplateChild("rider", tpl);
    auto* tplFollower = tplRider->AddComponent<SplineFollower>();
    tplFollower->SetSpline(tplSpline);
    tplFollower->SetFollowSpeed(5.0f);

    GameObject* copy = world.Instantiate(tpl);
    copy->transform()->SetPosition({100, 0, 0});
    auto* follower = copy->FindChild("rider")->GetComponent<SplineFollower>();
    auto* copySpline = copy->GetComponent<SplineComputer>();
    ASSERT_NE(follower, nullptr);
    // The template's rider refers to the template's spline. In the copy that reference must lead
    // to the copy's own spline, or the rider would not travel from x = 100.
    EXPECT_EQ(follower->GetSpline(), copySpline);
    int ends = 0;
    follower->OnEndReached.AddFn([&] { ++ends; });
    EXPECT_EQ(tplFollower->OnEndReached.ListenerCount(), 0u);
    Frames(60);
    EXPECT_NEAR(glm::length(follower->transform()->Position() - glm::vec3(105, 0, 0)), 0.0f, 1e-3f);

    world.Destroy(copySpline);
    // 120 frames at 5/s would cover 10 units, twice what is left of the path, so zero ends shows
    // that the rider stopped rather than ran out of time.
    Frames(120);
    EXPECT_EQ(follower->GetSpline(), nullptr);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(follower->transform()->Position().x, 105.0f, 1e-3f);
}

} // namespace
