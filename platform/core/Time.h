// Frame time as the running world sees it. Scaled values follow the time scale; the
// unscaled ones follow the frame clock (wall clock in a window, fixed delta headless).
// Inside a fixed step DeltaTime is the fixed delta, so fixed-step code reads one value.
// Depends on: World.
#pragma once

#include <cstdint>

namespace vx
{

struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

class Time
{
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float i_Seconds);
    static double TimeSinceStart();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float i_Scale);
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int i_Fps);
};

} // namespace vx
