#include "platform/core/FixedStepClock.h"

namespace vx
{

int FixedStepClock::Advance(double i_Delta)
{
    if (i_Delta > 0.0)
        m_Accumulator += i_Delta;
    // A small tolerance keeps 0.02 + 0.02 + ... from landing a hair short of a step.
    const double eps = m_Step * 1e-6;
    int steps = 0;
    while (m_Accumulator + eps >= m_Step && steps < m_MaxSteps)
    {
        m_Accumulator -= m_Step;
        ++steps;
    }
    if (steps == m_MaxSteps && m_Accumulator >= m_Step)
        m_Accumulator = 0.0;
    if (m_Accumulator < 0.0)
        m_Accumulator = 0.0;
    return steps;
}

} // namespace vx
