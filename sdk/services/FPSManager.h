// The frame-rate sampler the level events carry: counts frames over game time (frames in which
// the game clock stood, as while the time scale is 0, are not frames of play) and takes a sample
// every 1 / m_UpdatesPerSecond game seconds; the samples taken while playing are averaged per
// level, from one level start to the next.
// Depends on: platform/core (Component, Time), sdk/core/GameManagerBase (state, level start).
#pragma once

#include "platform/core/Component.h"

namespace TavroGamesSDKSlim
{

class FPSManager : public vx::Component
{
public:
    FPSManager() { SetUpdatePhases(vx::k_PhaseUpdate); }

    // The last sample, frames per second, rounded.
    inline static int FPSAverageLastUpdate = 0;
    // Frames counted since the last sample.
    inline static int FPSTicksLastUpdate = 0;
    // The rounded mean of the samples taken while playing since the last level start.
    inline static int FPSAveragePreviousLevel = 0;
    // The number of those samples.
    inline static int FPSTickPreviousLevel = 0;

    float UpdatesPerSecond() const { return m_UpdatesPerSecond; }
    void SetUpdatesPerSecond(float i_Value) { m_UpdatesPerSecond = i_Value; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleLevelStarted();

    float m_UpdatesPerSecond = 5.0f;
    // The game clock runs for hours; a float would lose the frame in it.
    double m_LastTime = 0.0;
    float m_DeltaTime = 0.0f;
    float m_DeltaTimeSum = 0.0f;
    float m_FPSSumPreviousLevel = 0.0f;
};

} // namespace TavroGamesSDKSlim
