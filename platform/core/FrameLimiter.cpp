/*
 * Sleeps towards a schedule of due times and separately measures the time between calls.
 */
#include "platform/core/FrameLimiter.h"

#include <thread>

namespace vx
{

FrameLimiter::FrameLimiter() : m_Last(std::chrono::steady_clock::now()), m_Next(m_Last) {}

float FrameLimiter::Wait(int i_TargetFps, float i_MaxDelta)
{
    using clock = std::chrono::steady_clock;
    if (i_TargetFps > 0)
    {
        const auto period =
            std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / i_TargetFps));
        // Steps from the previous due time, not from now, so small delays do not add up. At 50 fps
        // the period is 20 ms: a frame up to 80 ms late keeps the schedule.
        m_Next += period;
        const auto now = clock::now();
        if (m_Next > now)
            std::this_thread::sleep_until(m_Next);
        else if (now - m_Next > period * 4)
            m_Next = now; // fell far behind: do not try to catch up with a burst
    }
    const auto now = clock::now();
    float delta = std::chrono::duration<float>(now - m_Last).count();
    m_Last = now;
    // m_Last already holds the true time, so the excess is dropped, not carried over.
    if (delta > i_MaxDelta)
        delta = i_MaxDelta;
    return delta;
}

} // namespace vx
