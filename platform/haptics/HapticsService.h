// Haptics for one world: plays effects on the connected device, if any, and records every effect
// it played or would have played (tests read the recorder). Patterns of several pulses are driven
// from the world's frame in real time, so they never block it and run on through a pause.
//
// The two flags, as callers pass them:
//   allowVibrationOnLegacyDevices  an on/off vibrator (eHapticSupport::Plain) plays at all
//   defaultToRegularVibrate        on such a vibrator, a plain vibration replaces the effect;
//                                  without it the effect's timing buzzes at full strength
// A device that can shape the feel plays the effect as written whatever the flags say.
// Depends on: World (IWorldService, IWorldSystem), HapticEffect, IHapticDevice, HapticRecorder.
#pragma once

#include "platform/core/World.h"
#include "platform/haptics/HapticEffect.h"
#include "platform/haptics/HapticRecorder.h"
#include "platform/haptics/IHapticDevice.h"

#include <array>
#include <memory>

namespace vx
{

class HapticsService final : public IWorldService, public IWorldSystem
{
public:
    explicit HapticsService(World& io_World);
    ~HapticsService() override;
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    // The world's service, created and added to its systems on first use (with no device).
    static HapticsService& Of(World& io_World);
    static HapticsService& Current() { return Of(World::Current()); }

    // The device effects reach; none records only. The service owns it.
    void SetDevice(std::unique_ptr<IHapticDevice> i_Device);
    IHapticDevice* Device() const { return m_Device.get(); }
    // What a record assumes while no device is connected: a phone with a haptic engine unless
    // told otherwise (tests set the others to see the flags at work).
    eHapticSupport AssumedSupport() const { return m_AssumedSupport; }
    void SetAssumedSupport(eHapticSupport i_Support) { m_AssumedSupport = i_Support; }

    // Starts the effect at once, cutting short one still running. An empty effect plays nothing.
    void Play(const HapticEffect& i_Effect, bool i_DefaultToRegularVibrate,
              bool i_AllowVibrationOnLegacyDevices);
    // A plain vibration on whatever can vibrate.
    void Vibrate();
    bool IsPlaying() const { return m_Next < m_Playing.count; }

    const HapticRecorder& Recorder() const { return m_Recorder; }
    HapticRecorder& Recorder() { return m_Recorder; }

    void OnTweenPhase(float i_ScaledDelta, float i_UnscaledDelta) override;

private:
    eHapticSupport DecidingSupport() const;
    void Start(const HapticEffect& i_Effect, eHapticOutput i_Output, eHapticSupport i_Support, bool i_Default,
               bool i_AllowLegacy);
    void StartDuePulses();

    World& m_World;
    std::unique_ptr<IHapticDevice> m_Device;
    eHapticSupport m_AssumedSupport = eHapticSupport::Shaped;
    HapticRecorder m_Recorder;
    // The pattern in flight: its pulses' start times from its own start.
    HapticEffect m_Playing;
    std::array<float, HapticEffect::k_MaxPulses> m_StartsAt{};
    float m_Clock = 0.0f;
    std::uint8_t m_Next = 0;
    bool m_ToDevice = false;
};

} // namespace vx
