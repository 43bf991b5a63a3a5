// Paces a windowed loop to a target frame rate with its own sleeps, since vsync cannot be
// relied on (headless, Xvfb, some drivers). Measures the real frame delta for the world.
// Depends on: the standard library clock.
#pragma once

#include <chrono>

namespace vx
{

class FrameLimiter
{
public:
    FrameLimiter();
    // Sleeps until the next frame is due at i_TargetFps (0 or less: no limit) and returns
    // the real seconds since the previous call, clamped to i_MaxDelta.
    float Wait(int i_TargetFps, float i_MaxDelta = 0.1f);

private:
    std::chrono::steady_clock::time_point m_Last;
    std::chrono::steady_clock::time_point m_Next;
};

} // namespace vx
