#include "platform/input/InputSystem.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using vx::eTouchPhase;

constexpr float k_Dt = 1.0f / 60;

struct InputSystemTest : ::testing::Test
{
    vx::World world;
    vx::InputSystem& input = vx::InputSystem::Of(world);
    const vx::InputFrame& frame = input.Frame();
};

TEST_F(InputSystemTest, OneSystemPerWorldRunningInTheInputPhase)
{
    EXPECT_EQ(&vx::InputSystem::Of(world), &input);
    EXPECT_EQ(&vx::InputSystem::Current(), &input);
    input.InjectMouseDown({10, 20});
    EXPECT_FALSE(frame.pointerDown) << "nothing changes before the frame";
    world.Frame(k_Dt);
    EXPECT_TRUE(frame.pointerDown);
    EXPECT_EQ(frame.unscaledDeltaTime, k_Dt);
}

TEST_F(InputSystemTest, MouseActsAsASingleTouchThroughItsPhases)
{
    input.InjectMouseMove({5, 5}); // hover only
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touchCount, 0);
    EXPECT_EQ(frame.pointerPosition, glm::vec2(5, 5));
    EXPECT_FALSE(frame.pointerDown);

    input.InjectMouseDown({100, 200});
    world.Frame(k_Dt);
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].fingerId, vx::k_MouseTouchId);
    EXPECT_EQ(frame.touches[0].phase, eTouchPhase::Began);
    EXPECT_TRUE(frame.pointerPressed);
    EXPECT_TRUE(frame.pointerDown);

    world.Frame(k_Dt);
    EXPECT_EQ(frame.touches[0].phase, eTouchPhase::Stationary);
    EXPECT_FALSE(frame.pointerPressed);

    input.InjectMouseMove({130, 160});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touches[0].phase, eTouchPhase::Moved);
    EXPECT_EQ(frame.touches[0].deltaPosition, glm::vec2(30, -40));
    EXPECT_EQ(frame.pointerPosition, glm::vec2(130, 160));

    input.InjectMouseUp({140, 160});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touches[0].phase, eTouchPhase::Ended);
    EXPECT_TRUE(frame.pointerReleased);
    EXPECT_FALSE(frame.pointerDown);
    EXPECT_EQ(frame.pointerPosition, glm::vec2(140, 160));

    world.Frame(k_Dt);
    EXPECT_EQ(frame.touchCount, 0);
    EXPECT_FALSE(frame.pointerReleased);
}

TEST_F(InputSystemTest, ATapInjectedAtOnceShowsBothEdgesInTwoFrames)
{
    input.InjectTap({50, 60});
    input.InjectMouseMove({70, 80}); // after the release: must not move the release point
    world.Frame(k_Dt);
    EXPECT_TRUE(frame.pointerPressed);
    EXPECT_FALSE(frame.pointerReleased);
    EXPECT_EQ(input.PendingEventCount(), 2u);
    world.Frame(k_Dt);
    EXPECT_TRUE(frame.pointerReleased);
    EXPECT_EQ(frame.pointerPosition, glm::vec2(50, 60));
    world.Frame(k_Dt);
    EXPECT_EQ(frame.pointerPosition, glm::vec2(70, 80));
    EXPECT_EQ(input.PendingEventCount(), 0u);
}

TEST_F(InputSystemTest, AnInjectedDragMovesOnceAFrameAndLiftsAfterTheLastMove)
{
    input.InjectDrag({100, 400}, {100, 100}, 3);
    input.InjectTap({50, 50}); // waits behind the drag
    std::vector<glm::vec2> positions;
    int releasedAt = -1;
    for (int f = 0; f < 7; ++f)
    {
        world.Frame(k_Dt);
        if (frame.pointerDown || frame.pointerReleased)
            positions.push_back(frame.pointerPosition);
        if (frame.pointerReleased && releasedAt < 0)
            releasedAt = f;
    }
    EXPECT_EQ(positions,
              (std::vector<glm::vec2>{
                  {100, 400}, {100, 300}, {100, 200}, {100, 100}, {100, 100}, {50, 50}, {50, 50}}));
    EXPECT_EQ(releasedAt, 4);
}

TEST_F(InputSystemTest, TouchesKeepTheirOrderAndThePrimaryPointerFollowsTheFirstFinger)
{
    input.InjectDown(7, {10, 10});
    input.InjectDown(3, {300, 10});
    world.Frame(k_Dt);
    ASSERT_EQ(frame.touchCount, 2);
    EXPECT_EQ(frame.touches[0].fingerId, 7);
    EXPECT_EQ(frame.touches[1].fingerId, 3);

    input.InjectMove(3, {320, 10});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.pointerPosition, glm::vec2(10, 10)) << "the second finger does not steer the pointer";
    EXPECT_EQ(frame.FindTouch(3)->phase, eTouchPhase::Moved);
    EXPECT_EQ(frame.FindTouch(7)->phase, eTouchPhase::Stationary);

    input.InjectUp(7, {12, 10});
    world.Frame(k_Dt);
    EXPECT_TRUE(frame.pointerReleased);
    world.Frame(k_Dt);
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].fingerId, 3);
    EXPECT_FALSE(frame.pointerDown) << "a finger still down does not become a new press";
}

TEST_F(InputSystemTest, WithMultiTouchOffOnlyTheFirstTouchIsReported)
{
    input.SetMultiTouchEnabled(false);
    input.InjectDown(1, {10, 10});
    input.InjectDown(2, {200, 10});
    world.Frame(k_Dt);
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].fingerId, 1);

    // The ignored finger stays ignored even after the first one lifts.
    input.InjectUp(1, {10, 10});
    input.InjectMove(2, {220, 10});
    world.Frame(k_Dt);
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touchCount, 0);
    input.InjectUp(2, {220, 10});
    input.InjectDown(2, {5, 5});
    world.Frame(k_Dt);
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_TRUE(frame.pointerPressed);
}

TEST_F(InputSystemTest, CancelEndsEveryTouchAndWheelLastsOneFrame)
{
    input.InjectDown(1, {10, 10});
    input.InjectDown(2, {20, 10});
    world.Frame(k_Dt);
    input.InjectCancelAll();
    input.InjectWheel({0, 1});
    input.InjectWheel({0, 2});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touches[0].phase, eTouchPhase::Canceled);
    EXPECT_EQ(frame.touches[1].phase, eTouchPhase::Canceled);
    EXPECT_TRUE(frame.pointerReleased);
    EXPECT_EQ(frame.wheel, glm::vec2(0, 3));
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touchCount, 0);
    EXPECT_EQ(frame.wheel, glm::vec2(0, 0));
}

TEST_F(InputSystemTest, InchesUseTheScreenDensityWithAFallbackForNone)
{
    world.screen().dpi = 160.0f;
    input.InjectMouseMove({320, 80});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.PointerInches(), glm::vec2(2.0f, 0.5f));
    world.screen().dpi = 0.0f;
    world.Frame(k_Dt);
    EXPECT_EQ(frame.dpi, vx::k_FallbackDpi);
    EXPECT_EQ(frame.PointerInches(), glm::vec2(1.0f, 0.25f));
}

TEST_F(InputSystemTest, MoreFingersThanTheRecordHoldsAreIgnored)
{
    for (int i = 0; i < vx::k_MaxTouches + 2; ++i)
        input.InjectDown(i, {static_cast<float>(i), 0});
    world.Frame(k_Dt);
    EXPECT_EQ(frame.touchCount, vx::k_MaxTouches);
    EXPECT_EQ(frame.FindTouch(vx::k_MaxTouches), nullptr);
}

} // namespace
