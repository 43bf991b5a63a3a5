// A whole game scene on the shipped assets (the default level template, the food figures'
// pool templates), as the app builds it, with helpers to reach the live level, start play
// and step game time.
#pragma once

#include "FlowFixture.h"

#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"

#include <vector>

namespace VoxloopTest
{

class LevelScenario : public FlowFixture
{
protected:
    static constexpr float k_Frame = 1.0f / 60.0f;

    static Voxloop::Level* CurrentLevel() { return Voxloop::LevelManager::Instance()->CurrentLevel(); }

    // Launches, then plays level i_Level (the first frame has loaded level 1).
    void LaunchLevel(int i_Level, const std::function<void()>& i_Configure = {})
    {
        Launch(i_Configure);
        if (i_Level != 1)
        {
            Storage()->SetCurrentLevel(i_Level);
            GM()->ResetGame();
            Step(1);
        }
    }

    std::vector<Voxloop::LoopPart*> Segments() const
    {
        std::vector<Voxloop::LoopPart*> out;
        for (const auto& part : CurrentLevel()->LoopParts())
            out.push_back(part.Get());
        return out;
    }

    double GameTime() const { return m_World->time().time; }
    double RealTime() const { return m_World->time().unscaledTime; }

    // Steps until i_Done() holds or i_Seconds of game time have passed; whether it held.
    template <class F>
    bool StepUntil(F i_Done, float i_Seconds)
    {
        const int frames = static_cast<int>(i_Seconds / k_Frame) + 1;
        for (int i = 0; i < frames; ++i)
        {
            if (i_Done())
                return true;
            Step(1);
        }
        return i_Done();
    }
};

} // namespace VoxloopTest
