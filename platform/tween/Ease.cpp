/*
 * Evaluates one eased value on demand: the curve is resolved to a valid one, its parameters are
 * built, then the matching formula runs.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

#include <type_traits>

namespace vx
{

float EvaluateEase(EaseType i_Ease, float t, float i_Amplitude, float i_Period)
{
    using namespace ease_detail;
    const EaseType ease = Resolve(i_Ease, k_DefaultEase);
    const CurveParams params = MakeCurveParams(ease, i_Amplitude, i_Period);
    return WithCurve(ease, [&](auto i_Curve) { return Curve<decltype(i_Curve)::value>(t, params); });
}

} // namespace vx
