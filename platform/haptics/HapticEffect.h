// A haptic effect as a device plays it: a short sequence of pulses, each with a strength for the
// low-frequency (heavy) and high-frequency (buzzing) motors, a length and a pause after it.
// Depends on: the standard library only.
#pragma once

#include <array>
#include <cstdint>

namespace vx
{

struct HapticPulse
{
    float lowMotor = 0.0f;  // 0..1
    float highMotor = 0.0f; // 0..1
    float seconds = 0.0f;
    float pauseAfter = 0.0f; // seconds before the next pulse
};

struct HapticEffect
{
    static constexpr std::size_t k_MaxPulses = 4;

    // The caller's number for the effect, kept in the records (the SDK's haptic kind); -1 none.
    int kind = -1;
    std::array<HapticPulse, k_MaxPulses> pulses{};
    std::uint8_t count = 0;

    bool IsEmpty() const { return count == 0; }
    // From the first pulse's start to the last one's end.
    float TotalSeconds() const
    {
        float total = 0.0f;
        for (std::uint8_t i = 0; i < count; ++i)
            total += pulses[i].seconds + (i + 1 < count ? pulses[i].pauseAfter : 0.0f);
        return total;
    }
};

// What a phone does when asked for a plain vibration: both motors, full strength, a while.
inline constexpr float k_PlainVibrateSeconds = 0.4f;

} // namespace vx
