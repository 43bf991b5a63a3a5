// The real game scene at a phone's window size, played through pointer events on the play
// area: taps, drags and waits in frames of a 60 Hz display.
#pragma once

#include "tests/game/flow/FlowFixture.h"

#include "game/economy/CameraController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

namespace VoxloopTest
{

class GameplayViewFixture : public FlowFixture
{
protected:
    static constexpr int k_Width = 540;
    static constexpr int k_Height = 960;

    void LaunchAt(int i_Width = k_Width, int i_Height = k_Height,
                  const std::function<void()>& i_Configure = {})
    {
        Launch(i_Configure);
        Resize(i_Width, i_Height);
    }
    void Resize(int i_Width, int i_Height)
    {
        m_World->screen().width = i_Width;
        m_World->screen().height = i_Height;
        Step(1);
    }
    void StepSeconds(float i_Seconds) { Step(static_cast<int>(i_Seconds * 60.0f + 0.5f)); }
    // Starts play once the view has framed the loaded track (the grinder takes a moment to
    // sink to the track's end).
    void StartLevel()
    {
        for (int i = 0; i < 120 && Controller()->IsSettlingFraming(); ++i)
            Step(1);
        ASSERT_FALSE(Controller()->IsSettlingFraming());
        GM()->StartGame();
        StepScreenFade();
        ASSERT_EQ(GM()->GameState, TavroGamesSDKSlim::eGameState::Playing);
    }

    vx::InputSystem& Input() { return vx::InputSystem::Of(*m_World); }
    // Middle of the play area, clear of the HUD's top bar and of the bottom row.
    glm::vec2 PlayArea() const { return {m_World->screen().width * 0.5f, m_World->screen().height * 0.5f}; }
    void Tap(glm::vec2 i_Pixels)
    {
        Input().InjectTap(i_Pixels);
        Step(2);
    }
    // A drag of the finger by i_Pixels (window pixels, y down) from the play area's middle,
    // one move a frame; the release lands in the frame after the last move.
    void Drag(glm::vec2 i_Pixels, int i_MoveFrames)
    {
        const glm::vec2 from = PlayArea() - i_Pixels * 0.5f;
        Input().InjectDrag(from, from + i_Pixels, i_MoveFrames);
        Step(i_MoveFrames + 2);
    }

    static Voxloop::Level* CurrentLevel() { return Voxloop::LevelManager::Instance()->CurrentLevel(); }
    Voxloop::CameraController* Controller() const
    {
        return m_World->FindObjectOfType<Voxloop::CameraController>();
    }
    float TargetHeight() const { return Controller()->CameraTarget()->Position().y; }
    void SetTargetHeight(float i_Y)
    {
        vx::Transform* t = Controller()->CameraTarget();
        glm::vec3 p = t->Position();
        p.y = i_Y;
        t->SetPosition(p);
    }
};

} // namespace VoxloopTest
