// The built-in player looks along a track that has outgrown the view by dragging the play area
// through the pointer path, and leaves a track that fits alone.
#include "tests/game/flow/GameplayViewFixture.h"

#include "app/lib/Autoplay.h"
#include "game/economy/Grinder.h"
#include "game/track/LoopPart.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "sdk/core/InputManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

class AutoplayScrollTest : public GameplayViewFixture
{
protected:
    static float GrinderBottomOnScreen()
    {
        const glm::vec3 p = CurrentLevel()->Grinder.Get()->BottomCameraTarget()->Position();
        return vx::Camera::Main()->WorldToScreenPoint(p).y;
    }
    static int ActiveSegments()
    {
        int count = 0;
        for (const auto& part : CurrentLevel()->LoopParts())
            count += part.Get()->IsActive() ? 1 : 0;
        return count;
    }
};

TEST_F(AutoplayScrollTest, DragsToTheGrinderOnceTheTrackIsTallerThanTheViewAndNeverAsATap)
{
    constexpr int k_Landscape = 720;
    LaunchAt(1280, k_Landscape);
    // Level 11 starts with all but one segment: framed whole, one purchase away from too tall.
    Storage()->SetCurrentLevel(11);
    GM()->ResetGame();
    StartLevel();
    Storage()->SetCoinsAmount(0);
    m_World->CreateObject("Run")->AddComponent<Voxloop::Autoplay>();
    int drags = 0, taps = 0;
    InputManager::OnInputUp.AddFn([&] { ++(InputManager::Instance()->IsDragGesture() ? drags : taps); });

    const int segments = ActiveSegments();
    StepSeconds(Voxloop::Autoplay::k_ScrollInterval * 3);
    ASSERT_EQ(ActiveSegments(), segments) << "no segment bought yet";
    EXPECT_EQ(drags, 0) << "a track in view is left alone";
    EXPECT_GT(taps, 20);
    EXPECT_LE(GrinderBottomOnScreen(), static_cast<float>(k_Landscape));

    // The bought segment sends the grinder below the window; the player's next look (its timing
    // jitters with the seed, so every frame is watched) drags the view down to it.
    const float framed = TargetHeight();
    ASSERT_TRUE(CurrentLevel()->ActivateNextLoopPart(true, false));
    float lowest = 0.0f;
    const int frames = static_cast<int>(
        (Voxloop::Grinder::k_MoveSeconds + Voxloop::Autoplay::k_ScrollInterval * 1.3f) * 60.0f);
    for (int i = 0; i < frames && drags == 0; ++i)
    {
        Step(1);
        lowest = std::max(lowest, GrinderBottomOnScreen());
    }
    EXPECT_GT(lowest, static_cast<float>(k_Landscape)) << "the grinder sank out of view";
    ASSERT_GE(drags, 1);
    // Let the glide and the grinder's last move end, then look.
    StepSeconds(Voxloop::Grinder::k_MoveSeconds);
    EXPECT_LT(TargetHeight(), framed) << "the view went down the track";
    EXPECT_LE(GrinderBottomOnScreen(), static_cast<float>(k_Landscape)) << "and shows the grinder";
    EXPECT_EQ(drags, 1) << "one look, counted as a drag, not a tap";
}

} // namespace
