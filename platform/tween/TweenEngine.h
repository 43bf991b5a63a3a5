// Placeholder of the tween engine so the world links; replaced by the full facility.
#pragma once

namespace vx
{

class TweenEngine
{
public:
    TweenEngine() = default;
    void Update(float i_ScaledDelta, float i_UnscaledDelta)
    {
        (void)i_ScaledDelta;
        (void)i_UnscaledDelta;
    }
    void OnTargetDestroyed(const void* i_Target) { (void)i_Target; }
};

} // namespace vx
