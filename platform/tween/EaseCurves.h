// The easing curves as inline functions of a curve known at compile time, for the tween
// engine's grouped update and for EvaluateEase (internal to platform/tween). Parameters that
// depend only on the curve's amplitude and period are worked out once (CurveParams), not per
// value.
// Depends on: EaseType.
#pragma once

#include "platform/tween/EaseType.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vx::ease_detail
{

inline constexpr float k_Pi = 3.14159265358979f;
inline constexpr float k_HalfPi = k_Pi * 0.5f;
inline constexpr float k_TwoPi = k_Pi * 2.0f;
inline constexpr float k_BackOvershoot = 1.70158f;
// Resolve takes this as the highest valid number, so a kind added after InOutFlash would be
// replaced by the default until this constant moves.
inline constexpr int k_LastEase = static_cast<int>(EaseType::InOutFlash);

// amplitude and period keep the caller's raw numbers; the other fields have defaults and limits
// already applied. FlashCurve takes the raw period and clamps it itself.
struct CurveParams
{
    float amplitude = 0.0f;
    float period = 0.0f;
    // Elastic swing: amplitude a (>= 1), period p, and s shifts the phase so the swing starts
    // at the curve's end value.
    float elasticA = 1.0f;
    float elasticP = 0.3f;
    float elasticS = 0.0f;
    float back = k_BackOvershoot;
    int flashes = 3;
};

inline CurveParams MakeCurveParams(EaseType i_Ease, float i_Amplitude, float i_Period)
{
    CurveParams c;
    c.amplitude = i_Amplitude;
    c.period = i_Period;
    if (i_Ease == EaseType::InElastic || i_Ease == EaseType::OutElastic || i_Ease == EaseType::InOutElastic)
    {
        // Below 1 the amplitude would push 1 / A outside the domain of asin. With A = 1 the asin
        // is a quarter turn, so s = p / 4: the default period 0.3 gives 0.075.
        c.elasticA = std::max(1.0f, i_Amplitude);
        c.elasticP = i_Period > 0.0f ? i_Period : (i_Ease == EaseType::InOutElastic ? 0.45f : 0.3f);
        c.elasticS = c.elasticP / k_TwoPi * std::asin(1.0f / c.elasticA);
    }
    c.back = i_Amplitude > 0.0f ? i_Amplitude : k_BackOvershoot;
    // A positive amplitude is rounded to the nearest count but never below one: 2.6 gives 3
    // flashes and 0.2 gives 1.
    c.flashes = i_Amplitude > 0.0f ? std::max(1, static_cast<int>(std::lround(i_Amplitude))) : 3;
    return c;
}

// Four arcs of one parabola, each touching 1 where it meets the next. As n = d * d, the first
// reaches 1 at t = 1 / d. The second is centred on 1.5 / d; at its edges, 0.5 / d away, 0.25 is
// added to its low point 0.75 and gives 1 again.
inline float BounceOut(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The second half is the first turned about the point (0.5, 0.5), where both give 0.5. With power
// 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
inline float InOutPower(float t, float i_Power)
{
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, i_Power) : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, i_Power);
}

// Splits progress into equal flashes, shapes the position inside the current one, then draws the
// result towards the end value by a weight. With 3 flashes and period 1, Flash at t = 0.4 has x =
// 1.2, step 1 and u = 0.2, so raw is 0.8, the weight 0.6 and the result 1 - 0.2 * 0.6 = 0.88.
inline float FlashCurve(EaseType i_Ease, float t, const CurveParams& i_C)
{
    const int flashes = i_C.flashes;
    const float finalValue = (flashes % 2 == 1) ? 1.0f : 0.0f;
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return finalValue;
    const float x = t * static_cast<float>(flashes);
    int step = static_cast<int>(std::floor(x));
    float u = x - static_cast<float>(step);
    // Should x reach the flash count, this stays at the end of the last flash; an extra step would
    // flip the even or odd test below.
    if (step >= flashes)
    {
        step = flashes - 1;
        u = 1.0f;
    }
    switch (i_Ease)
    {
    case EaseType::InFlash:
        u = u * u;
        break;
    case EaseType::OutFlash:
        u = 1.0f - (1.0f - u) * (1.0f - u);
        break;
    case EaseType::InOutFlash:
        u = InOutPower(u, 2.0f);
        break;
    default:
        break;
    }
    // Even steps rise towards 1, odd steps fall back towards 0.
    const float raw = (step % 2 == 0) ? u : 1.0f - u;
    // The limit keeps weight within 0..1, so the result stays between raw and finalValue.
    const float power = std::clamp(i_C.period, -1.0f, 1.0f);
    float weight = 1.0f;
    if (power > 0.0f)
        weight = 1.0f - power * t;
    else if (power < 0.0f)
        weight = 1.0f + power * (1.0f - t);
    return finalValue + (raw - finalValue) * weight;
}

// Eased progress of linear progress t on curve E (never Unset: callers resolve it first).
template <EaseType E>
inline float Curve(float t, const CurveParams& i_C)
{
    using enum EaseType;
    // The formula is picked at compile time for each E. The Flash family has no branch of its own
    // and reaches the last else.
    if constexpr (E == Linear)
        return t;
    else if constexpr (E == InSine)
        return 1.0f - std::cos(t * k_HalfPi);
    else if constexpr (E == OutSine)
        return std::sin(t * k_HalfPi);
    else if constexpr (E == InOutSine)
        return -0.5f * (std::cos(k_Pi * t) - 1.0f);
    else if constexpr (E == InQuad)
        return t * t;
    else if constexpr (E == OutQuad)
        return t * (2.0f - t);
    else if constexpr (E == InOutQuad)
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    else if constexpr (E == InCubic)
        return t * t * t;
    else if constexpr (E == OutCubic)
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    else if constexpr (E == InOutCubic)
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    else if constexpr (E == InQuart)
        return t * t * t * t;
    else if constexpr (E == OutQuart)
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    else if constexpr (E == InOutQuart)
        return InOutPower(t, 4.0f);
    else if constexpr (E == InQuint)
        return t * t * t * t * t;
    else if constexpr (E == OutQuint)
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    else if constexpr (E == InOutQuint)
        return InOutPower(t, 5.0f);
    else if constexpr (E == InExpo)
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    else if constexpr (E == OutExpo)
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    else if constexpr (E == InOutExpo)
    {
        // The powers of two do not reach the ends: at t = 0 the formula would give 0.5 * 2^-10,
        // about 0.0005, so both ends are returned exactly.
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    }
    else if constexpr (E == InCirc)
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    else if constexpr (E == OutCirc)
        return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    else if constexpr (E == InOutCirc)
        return t < 0.5f
                   ? 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)))
                   : 0.5f * (1.0f + std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))));
    else if constexpr (E == InElastic)
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        // At t = 1 the phase is -s, the sine is -1 / A and the product is 1, so the swing runs
        // into the end value without a jump.
        return -(i_C.elasticA * std::exp2(10.0f * (t - 1.0f)) *
                 std::sin((t - 1.0f - i_C.elasticS) * k_TwoPi / i_C.elasticP));
    }
    else if constexpr (E == OutElastic)
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        return i_C.elasticA * std::exp2(-10.0f * t) * std::sin((t - i_C.elasticS) * k_TwoPi / i_C.elasticP) +
               1.0f;
    }
    else if constexpr (E == InOutElastic)
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        // x runs from -1 to 1. At x = 0 wave is -1 / A, so both formulas give 0.5 and the halves
        // join.
        const float x = 2.0f * t - 1.0f;
        const float wave = std::sin((x - i_C.elasticS) * k_TwoPi / i_C.elasticP);
        return x < 0.0f ? -0.5f * i_C.elasticA * std::exp2(10.0f * x) * wave
                        : 0.5f * i_C.elasticA * std::exp2(-10.0f * x) * wave + 1.0f;
    }
    else if constexpr (E == InBack)
    {
        const float s = i_C.back;
        // The bracket is negative while t < s / (s + 1), about 0.63 with the default, which pulls
        // the curve below 0 before it climbs to 1.
        return t * t * ((s + 1.0f) * t - s);
    }
    else if constexpr (E == OutBack)
    {
        const float s = i_C.back;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    else if constexpr (E == InOutBack)
    {
        const float s = i_C.back * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((s + 1.0f) * u - s);
        }
        // u runs from -1 to 0 here. At t = 0.5 the result is 0.5 * (-1 + 2) = 0.5, where the first
        // half also ends.
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    else if constexpr (E == InBounce)
        return 1.0f - BounceOut(1.0f - t);
    else if constexpr (E == OutBounce)
        return BounceOut(t);
    else if constexpr (E == InOutBounce)
        return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + BounceOut(2.0f * t - 1.0f));
    else
        return FlashCurve(E, t, i_C);
}

// The curve a tween's ease stands for: Unset and numbers outside the enumeration (a damaged
// asset) ease like the default.
inline EaseType Resolve(EaseType i_Ease, EaseType i_Default)
{
    // i_Default is returned unchecked, so it must be a real curve itself.
    const int n = static_cast<int>(i_Ease);
    return (n <= 0 || n > k_LastEase) ? i_Default : i_Ease;
}

// Calls i_Fn(std::integral_constant<EaseType, E>{}) for a resolved curve.
template <class Fn>
inline decltype(auto) WithCurve(EaseType i_Ease, Fn&& i_Fn)
{
#define VX_EASE_CASE(name)                                                                                   \
    case EaseType::name:                                                                                     \
        return i_Fn(std::integral_constant<EaseType, EaseType::name>{});
    // Each case calls i_Fn with a different type, so the curve becomes a template argument inside
    // it. Those calls must all return the same type, since they share one deduced return type.
    switch (i_Ease)
    {
        VX_EASE_CASE(InSine)
        VX_EASE_CASE(OutSine)
        VX_EASE_CASE(InOutSine)
        VX_EASE_CASE(InQuad)
        VX_EASE_CASE(OutQuad)
        VX_EASE_CASE(InOutQuad)
        VX_EASE_CASE(InCubic)
        VX_EASE_CASE(OutCubic)
        VX_EASE_CASE(InOutCubic)
        VX_EASE_CASE(InQuart)
        VX_EASE_CASE(OutQuart)
        VX_EASE_CASE(InOutQuart)
        VX_EASE_CASE(InQuint)
        VX_EASE_CASE(OutQuint)
        VX_EASE_CASE(InOutQuint)
        VX_EASE_CASE(InExpo)
        VX_EASE_CASE(OutExpo)
        VX_EASE_CASE(InOutExpo)
        VX_EASE_CASE(InCirc)
        VX_EASE_CASE(OutCirc)
        VX_EASE_CASE(InOutCirc)
        VX_EASE_CASE(InElastic)
        VX_EASE_CASE(OutElastic)
        VX_EASE_CASE(InOutElastic)
        VX_EASE_CASE(InBack)
        VX_EASE_CASE(OutBack)
        VX_EASE_CASE(InOutBack)
        VX_EASE_CASE(InBounce)
        VX_EASE_CASE(OutBounce)
        VX_EASE_CASE(InOutBounce)
        VX_EASE_CASE(Flash)
        VX_EASE_CASE(InFlash)
        VX_EASE_CASE(OutFlash)
        VX_EASE_CASE(InOutFlash)
    default:
        break;
    }
#undef VX_EASE_CASE
    // Linear has no case above and comes here through default, as would a value that was not
    // resolved first.
    return i_Fn(std::integral_constant<EaseType, EaseType::Linear>{});
}

} // namespace vx::ease_detail
