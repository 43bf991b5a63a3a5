#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vx;

namespace
{
class Runner : public ComponentT<Runner>
{
public:
    std::vector<std::int64_t> marks;
    Task FrameWaits()
    {
        marks.push_back(World::Current().time().frameCount);
        co_await Wait::NextFrame();
        marks.push_back(World::Current().time().frameCount);
        co_await Wait::Frames(5);
        marks.push_back(World::Current().time().frameCount);
        co_await Wait::EndOfNextFrame();
        marks.push_back(World::Current().time().frameCount);
    }
    Task Seconds(double i_S, bool i_Real)
    {
        if (i_Real)
            co_await Wait::RealSeconds(i_S);
        else
            co_await Wait::Seconds(i_S);
        marks.push_back(World::Current().time().frameCount);
    }
};
} // namespace

TEST(Coroutine, FrameWaitsResumeOnTheirFrames)
{
    World world;
    Runner* r = world.CreateObject("r")->AddComponent<Runner>();
    world.Frame(1.0f / 60); // frame 1
    r->StartCoroutine(r->FrameWaits());
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(r->marks, (std::vector<std::int64_t>{1, 2, 7, 8}));
}

TEST(Coroutine, ScaledSecondsStopWithTimeScaleRealSecondsDoNot)
{
    World world;
    Runner* scaled = world.CreateObject("s")->AddComponent<Runner>();
    Runner* real = world.CreateObject("r")->AddComponent<Runner>();
    scaled->StartCoroutine(scaled->Seconds(0.5, false));
    real->StartCoroutine(real->Seconds(0.5, true));
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60);
    EXPECT_TRUE(scaled->marks.empty());
    ASSERT_EQ(real->marks.size(), 1u);
    EXPECT_EQ(real->marks[0], 30);
}

TEST(Coroutine, StopsWhenOwnerIsDisabled)
{
    World world;
    Runner* r = world.CreateObject("r")->AddComponent<Runner>();
    r->StartCoroutine(r->FrameWaits());
    EXPECT_EQ(world.RunningCoroutineCount(), 1u);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(r->marks.size(), 1u);
}
