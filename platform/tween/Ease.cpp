#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace vx
{
namespace
{
constexpr float k_Pi = 3.14159265358979f;
constexpr float k_HalfPi = k_Pi * 0.5f;
constexpr float k_TwoPi = k_Pi * 2.0f;
constexpr float k_BackOvershoot = 1.70158f;

float OutBounce(float t)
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

// Elastic swing with amplitude a (>= 1) and period p; s shifts the phase so the swing
// starts at the curve's end value.
struct Elastic
{
    float a;
    float p;
    float s;
};
Elastic MakeElastic(float i_Amplitude, float i_Period, float i_DefaultPeriod)
{
    Elastic e{std::max(1.0f, i_Amplitude), i_Period > 0.0f ? i_Period : i_DefaultPeriod, 0.0f};
    e.s = e.p / k_TwoPi * std::asin(1.0f / e.a);
    return e;
}

float InOutPower(float t, float i_Power)
{
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, i_Power) : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, i_Power);
}

float Flash(EaseType i_Ease, float t, float i_Amplitude, float i_Period)
{
    const int flashes = i_Amplitude > 0.0f ? std::max(1, static_cast<int>(std::lround(i_Amplitude))) : 3;
    const float finalValue = (flashes % 2 == 1) ? 1.0f : 0.0f;
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return finalValue;
    const float x = t * static_cast<float>(flashes);
    int step = static_cast<int>(std::floor(x));
    float u = x - static_cast<float>(step);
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
    const float power = std::clamp(i_Period, -1.0f, 1.0f);
    float weight = 1.0f;
    if (power > 0.0f)
        weight = 1.0f - power * t;
    else if (power < 0.0f)
        weight = 1.0f + power * (1.0f - t);
    return finalValue + (raw - finalValue) * weight;
}
} // namespace

float EvaluateEase(EaseType i_Ease, float t, float i_Amplitude, float i_Period)
{
    switch (i_Ease)
    {
    case EaseType::Unset:
        return EvaluateEase(k_DefaultEase, t, i_Amplitude, i_Period);
    case EaseType::Linear:
        return t;
    case EaseType::InSine:
        return 1.0f - std::cos(t * k_HalfPi);
    case EaseType::OutSine:
        return std::sin(t * k_HalfPi);
    case EaseType::InOutSine:
        return -0.5f * (std::cos(k_Pi * t) - 1.0f);
    case EaseType::InQuad:
        return t * t;
    case EaseType::OutQuad:
        return t * (2.0f - t);
    case EaseType::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::InCubic:
        return t * t * t;
    case EaseType::OutCubic:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case EaseType::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case EaseType::InQuart:
        return t * t * t * t;
    case EaseType::OutQuart:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case EaseType::InOutQuart:
        return InOutPower(t, 4.0f);
    case EaseType::InQuint:
        return t * t * t * t * t;
    case EaseType::OutQuint:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case EaseType::InOutQuint:
        return InOutPower(t, 5.0f);
    case EaseType::InExpo:
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case EaseType::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case EaseType::InOutExpo:
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case EaseType::InCirc:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case EaseType::OutCirc:
        return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case EaseType::InOutCirc:
        return t < 0.5f
                   ? 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)))
                   : 0.5f * (1.0f + std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))));
    case EaseType::InElastic:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        const Elastic e = MakeElastic(i_Amplitude, i_Period, 0.3f);
        return -(e.a * std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - e.s) * k_TwoPi / e.p));
    }
    case EaseType::OutElastic:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        const Elastic e = MakeElastic(i_Amplitude, i_Period, 0.3f);
        return e.a * std::exp2(-10.0f * t) * std::sin((t - e.s) * k_TwoPi / e.p) + 1.0f;
    }
    case EaseType::InOutElastic:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        const Elastic e = MakeElastic(i_Amplitude, i_Period, 0.45f);
        const float x = 2.0f * t - 1.0f;
        const float wave = std::sin((x - e.s) * k_TwoPi / e.p);
        return x < 0.0f ? -0.5f * e.a * std::exp2(10.0f * x) * wave
                        : 0.5f * e.a * std::exp2(-10.0f * x) * wave + 1.0f;
    }
    case EaseType::InBack:
    {
        const float s = i_Amplitude > 0.0f ? i_Amplitude : k_BackOvershoot;
        return t * t * ((s + 1.0f) * t - s);
    }
    case EaseType::OutBack:
    {
        const float s = i_Amplitude > 0.0f ? i_Amplitude : k_BackOvershoot;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case EaseType::InOutBack:
    {
        const float s = (i_Amplitude > 0.0f ? i_Amplitude : k_BackOvershoot) * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((s + 1.0f) * u - s);
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case EaseType::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case EaseType::OutBounce:
        return OutBounce(t);
    case EaseType::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case EaseType::Flash:
    case EaseType::InFlash:
    case EaseType::OutFlash:
    case EaseType::InOutFlash:
        return Flash(i_Ease, t, i_Amplitude, i_Period);
    }
    // A number outside the enumeration (a damaged asset) eases like the default.
    return EvaluateEase(k_DefaultEase, t, i_Amplitude, i_Period);
}

} // namespace vx
