// Turns frame time into a whole number of fixed steps. Fed the (scaled) frame delta from
// outside; never reads a clock, so headless runs and tests are exact. Caps the steps run
// in one frame so a long stall does not spiral; the excess time is dropped.
// Depends on: nothing.
#pragma once

namespace vx
{

class FixedStepClock
{
public:
    explicit FixedStepClock(double i_Step = 0.02, int i_MaxStepsPerFrame = 8)
        : m_Step(i_Step), m_MaxSteps(i_MaxStepsPerFrame)
    {
    }

    // Adds i_Delta seconds and returns how many fixed steps are due now.
    int Advance(double i_Delta);

    double Step() const { return m_Step; }
    void SetStep(double i_Step) { m_Step = i_Step; }
    int MaxStepsPerFrame() const { return m_MaxSteps; }
    double Accumulated() const { return m_Accumulator; }
    void Reset() { m_Accumulator = 0.0; }

private:
    double m_Step;
    int m_MaxSteps;
    double m_Accumulator = 0.0;
};

} // namespace vx
