// The hardware side of haptics: something that can run its motors for a while (a game
// controller, a phone's vibrator), and tell whether it can shape the feel or only buzz.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace vx
{

enum class eHapticSupport : std::uint8_t
{
    None,   // nothing connected, or nothing that moves
    Plain,  // an on/off vibrator: strengths are lost (a legacy device)
    Shaped, // two motors with strengths: the effect plays as written
};

class IHapticDevice
{
public:
    virtual ~IHapticDevice() = default;
    virtual const char* Name() const = 0;
    // Of what is connected now.
    virtual eHapticSupport Support() const = 0;
    // Runs the motors at these strengths (0..1) for i_Seconds, replacing whatever ran before;
    // the device stops by itself afterwards.
    virtual void Rumble(float i_LowMotor, float i_HighMotor, float i_Seconds) = 0;
    virtual void Stop() = 0;
    // Once a frame with the real time that passed: follows devices plugged in or out.
    virtual void Poll(float i_UnscaledDelta) { (void)i_UnscaledDelta; }
};

} // namespace vx
