/*
 * Drives coroutines by stepping a world frame by frame and comparing the frame numbers or marks
 * they leave behind. A coroutine belongs to the component that started it and runs at once up to
 * its first wait; after that, World::Frame resumes it when the wait is over. Disabling or
 * destroying the owner ends it, even when the coroutine itself did the destroying.
 */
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
    // Started in frame 1, the body marks 1 at once, the next frame is 2, five more make 7, and the
    // end of the following frame is 8.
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
    // Half a second at 1/60 s per frame is 30 frames, counted although timeScale is 0.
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
    // The single mark was made inside StartCoroutine, before the first wait; none of the ten
    // frames added another.
    EXPECT_EQ(r->marks.size(), 1u);
}

namespace
{
// Destroys its own object from inside a coroutine, then starts the same coroutine (so a
// frame of the same size) on a survivor before reaching its next wait.
class SelfDestroyer : public ComponentT<SelfDestroyer>
{
public:
    SelfDestroyer* survivor = nullptr;
    std::vector<int>* marks = nullptr; // outlives the component, freed at the frame's end
    Task Run(bool i_DestroyOwnObject)
    {
        if (!i_DestroyOwnObject)
        {
            co_await Wait::NextFrame();
            marks->push_back(2);
            co_return;
        }
        co_await Wait::NextFrame();
        // The object is only marked as destroyed here and freed at the frame's end, so the lines
        // below may still use the members until the next wait.
        World::Current().Destroy(gameObject());
        marks->push_back(1);
        survivor->StartCoroutine(survivor->Run(false));
        co_await Wait::Frames(100);
        marks->push_back(3);
    }
};
} // namespace

TEST(Coroutine, OwnerDestroyedFromInsideStopsAtTheNextWait)
{
    World world;
    std::vector<int> marks;
    auto* survivor = world.CreateObject("survivor")->AddComponent<SelfDestroyer>();
    auto* d = world.CreateObject("d")->AddComponent<SelfDestroyer>();
    survivor->marks = &marks;
    d->survivor = survivor;
    d->marks = &marks;
    d->StartCoroutine(d->Run(true));
    world.Frame(1.0f / 60); // frame 1: destroys its object, the survivor's wait starts
    EXPECT_EQ(marks, std::vector<int>{1});
    // The one left is the survivor's: the destroyed owner's coroutine ended at its 100-frame wait
    // and will not reach mark 3.
    EXPECT_EQ(world.RunningCoroutineCount(), 1u);
    world.Frame(1.0f / 60); // frame 2: the survivor's wait is over
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}
