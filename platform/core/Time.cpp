/*
 * Forwards each call to the TimeState of World::Current(), so a live world is needed and the
 * values are those of the world now in force.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace vx
{

float Time::DeltaTime()
{
    return World::Current().time().deltaTime;
}
float Time::UnscaledDeltaTime()
{
    return World::Current().time().unscaledDeltaTime;
}
float Time::FixedDeltaTime()
{
    return World::Current().time().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float i_Seconds)
{
    World& w = World::Current();
    w.time().fixedDeltaTime = i_Seconds;
    // The clock holds its own step, so both change together; World::Frame also hands the state's
    // value to the clock before its fixed steps.
    w.fixedClock().SetStep(i_Seconds);
}
double Time::TimeSinceStart()
{
    return World::Current().time().time;
}
double Time::UnscaledTime()
{
    return World::Current().time().unscaledTime;
}
float Time::TimeScale()
{
    return World::Current().time().timeScale;
}
void Time::SetTimeScale(float i_Scale)
{
    // A negative scale becomes 0, which holds scaled time still while unscaled time runs on.
    World::Current().time().timeScale = i_Scale < 0.0f ? 0.0f : i_Scale;
}
std::int64_t Time::FrameCount()
{
    return World::Current().time().frameCount;
}
int Time::TargetFrameRate()
{
    return World::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int i_Fps)
{
    World::Current().time().targetFrameRate = i_Fps;
}

} // namespace vx
