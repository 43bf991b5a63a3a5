// The gameplay camera in the real scene: the framing of the loaded track at phone and desktop
// window shapes, and vertical scrolling by drags on the play area (the glide after a fast one,
// the clamp to the track, drags that are not taps).
#include "tests/game/flow/GameplayViewFixture.h"

#include "game/economy/Grinder.h"
#include "game/track/LoopPart.h"
#include "game/track/TurretSpot.h"
#include "platform/core/GameObject.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/Camera.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

class GameplayCameraTest : public GameplayViewFixture
{
protected:
    // The points a player must see of the track: its framing points, both ends of every
    // active segment, every turret spot on them and the grinder.
    static std::vector<glm::vec3> TrackPoints()
    {
        Voxloop::Level* level = CurrentLevel();
        std::vector<glm::vec3> points{level->TopCameraTarget->Position(), level->LeftCameraTarget->Position(),
                                      level->RightCameraTarget->Position()};
        Voxloop::Grinder* grinder = level->Grinder.Get();
        points.push_back(grinder->transform()->Position());
        points.push_back(grinder->BottomCameraTarget()->Position());
        for (const auto& handle : level->LoopParts())
        {
            const Voxloop::LoopPart* part = handle.Get();
            if (!part->IsActive())
                continue;
            points.push_back(part->End->Position());
            for (const auto& spot : part->Turrets())
                points.push_back(spot.Get()->transform()->Position());
        }
        return points;
    }
    float Bottom() const
    {
        float bottom = 0, top = 0;
        EXPECT_TRUE(Controller()->VerticalBounds(bottom, top));
        return bottom;
    }
    float Top() const
    {
        float bottom = 0, top = 0;
        EXPECT_TRUE(Controller()->VerticalBounds(bottom, top));
        return top;
    }
};

TEST_F(GameplayCameraTest, ALoadedLevelShowsItsWholeTrackLargeAtEveryWindowShape)
{
    struct Shape
    {
        int width, height;
    };
    // Level 1 starts with three segments; level 11 with five, and its grinder still has to sink
    // to the last of them when the level loads.
    for (const int levelNumber : {1, 11})
    {
        LaunchAt();
        Storage()->SetCurrentLevel(levelNumber);
        GM()->ResetGame();
        Step(2);
        for (const Shape s : {Shape{540, 960}, Shape{1080, 1920}, Shape{1280, 720}})
        {
            SCOPED_TRACE(testing::Message()
                         << "level " << levelNumber << " at " << s.width << " x " << s.height);
            Resize(s.width, s.height);
            StepSeconds(Voxloop::Grinder::k_MoveSeconds + 0.1f);
            EXPECT_FALSE(Controller()->IsSettlingFraming());
            const vx::Camera* camera = vx::Camera::Main();
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& p : TrackPoints())
            {
                const glm::vec3 at = camera->WorldToScreenPoint(p);
                EXPECT_GT(at.z, 0.0f) << "in front of the camera";
                lo = glm::min(lo, glm::vec2(at));
                hi = glm::max(hi, glm::vec2(at));
            }
            EXPECT_GE(lo.x, 0.0f);
            EXPECT_GE(lo.y, 0.0f);
            EXPECT_LE(hi.x, static_cast<float>(s.width));
            EXPECT_LE(hi.y, static_cast<float>(s.height));
            // Not a small picture in the middle: the track fills most of the limiting side.
            const float used = std::max((hi.x - lo.x) / static_cast<float>(s.width),
                                        (hi.y - lo.y) / static_cast<float>(s.height));
            EXPECT_GT(used, 0.75f);
        }
    }
}

TEST_F(GameplayCameraTest, AFastDragGlidesAndEveryDragStaysInsideTheTrack)
{
    LaunchAt();
    StartLevel();
    struct Case
    {
        const char* name;
        float pixels; // the finger's way, window pixels: negative is upwards
        int moveFrames;
        bool glides;
        int endsAt; // -1 at the bottom bound, +1 at the top bound, 0 in between
    };
    const Case cases[] = {
        {"a slow drag stops where the finger lifts", -60, 60, false, 0},
        {"a quick short drag up glides on down the track", -90, 6, true, 0},
        {"a flick up ends at the bottom bound", -300, 8, true, -1},
        {"a flick down ends at the top bound", 300, 8, true, +1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float bottom = Bottom();
        const float top = Top();
        const float start = (bottom + top) * 0.5f;
        SetTargetHeight(start);
        float released = 0;
        const std::uint32_t token = InputManager::OnInputUp.AddFn([&] { released = TargetHeight(); });
        Drag({0, c.pixels}, c.moveFrames);
        InputManager::OnInputUp.RemoveFn(token);
        // Dragging upwards moves the view down the track, so the track follows the finger.
        EXPECT_EQ(released < start, c.pixels < 0);
        EXPECT_EQ(Controller()->IsGliding(), c.glides);
        float previous = TargetHeight();
        bool slowedDown = true;
        float lastStep = 1e9f;
        for (int frame = 0; frame < 40; ++frame)
        {
            Step(1);
            const float y = TargetHeight();
            ASSERT_GE(y, bottom - 1e-4f) << "frame " << frame;
            ASSERT_LE(y, top + 1e-4f) << "frame " << frame;
            const float step = std::abs(y - previous);
            if (step > lastStep + 1e-5f)
                slowedDown = false;
            lastStep = step;
            EXPECT_TRUE(y == previous || (y < previous) == (c.pixels < 0))
                << "the glide keeps the drag's direction";
            previous = y;
        }
        EXPECT_FALSE(Controller()->IsGliding()) << "a glide lasts half a second";
        EXPECT_TRUE(slowedDown) << "and slows down as it goes";
        if (c.glides)
            EXPECT_GT(std::abs(previous - released), 0.2f) << "it went on after the release";
        else
            EXPECT_EQ(previous, released);
        if (c.endsAt < 0)
            EXPECT_FLOAT_EQ(previous, bottom);
        else if (c.endsAt > 0)
            EXPECT_FLOAT_EQ(previous, top);
        else
        {
            EXPECT_GT(previous, bottom);
            EXPECT_LT(previous, top);
        }
    }

    // A segment bought during play lowers the bottom bound to its end at the next move.
    const float oldBottom = Bottom();
    ASSERT_TRUE(CurrentLevel()->ActivateNextLoopPart(true, false));
    StepSeconds(1.2f);
    Drag({0, -400}, 5);
    StepSeconds(0.6f);
    EXPECT_LT(TargetHeight(), oldBottom - 1.0f);
    EXPECT_FLOAT_EQ(TargetHeight(), Bottom());

    // With movement switched off no drag moves the view.
    Config().GamePlay.IsCameraMovementDisabled = true;
    const float still = TargetHeight();
    Drag({0, 400}, 5);
    StepSeconds(0.6f);
    EXPECT_EQ(TargetHeight(), still);
}

TEST_F(GameplayCameraTest, OnlyATapOnThePlayAreaSpeedsThePlayUpAndSounds)
{
    LaunchAt();
    StartLevel();
    struct Case
    {
        const char* name;
        glm::vec2 way; // window pixels; zero is a tap
        int moveFrames;
        bool isTap;
    };
    const Case cases[] = {
        {"a tap", {0, 0}, 0, true},
        {"a tap with a finger's jitter", {3, -4}, 2, true},
        {"a slow drag", {0, -150}, 30, false},
        {"a sideways drag", {200, 0}, 6, false},
        {"a flick", {0, 300}, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Back to no speed-up between cases, so every tap raises it again.
        StepSeconds(0.5f);
        Voxloop::Level* level = CurrentLevel();
        const float fireRate = level->CurrentFireRateMultiplier();
        const double tapSound = SoundManager::Instance()->LastPlayed(eGameSound::Tap);
        const auto haptics = vx::HapticsService::Current().Recorder().TotalCount();
        if (c.moveFrames == 0)
            Tap(PlayArea());
        else
            Drag(c.way, c.moveFrames);
        EXPECT_EQ(level->CurrentFireRateMultiplier() > fireRate, c.isTap);
        EXPECT_EQ(SoundManager::Instance()->LastPlayed(eGameSound::Tap) != tapSound, c.isTap);
        EXPECT_EQ(vx::HapticsService::Current().Recorder().TotalCount() != haptics, c.isTap);
    }
}

} // namespace
