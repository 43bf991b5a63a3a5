/*
 * Decides how an effect is played, records it and feeds its pulses to the device as time passes.
 * Play and Vibrate choose the form from the deciding support, then Start logs it, works out the
 * pulse start times and fires what is due. OnTweenPhase advances the clock each time it is called
 * and fires the rest. Start settles m_ToDevice once per effect, and later pulses follow it.
 */
#include "platform/haptics/HapticsService.h"

#include <algorithm>

namespace vx
{

namespace
{
HapticEffect PlainVibration(int i_Kind)
{
    HapticEffect e;
    e.kind = i_Kind;
    e.pulses[0] = {1.0f, 1.0f, k_PlainVibrateSeconds, 0.0f};
    e.count = 1;
    return e;
}

// An on/off vibrator keeps the rhythm and loses the strengths.
HapticEffect AsBuzz(const HapticEffect& i_Effect)
{
    HapticEffect e = i_Effect;
    for (std::uint8_t i = 0; i < e.count; ++i)
    {
        // A pulse with both motors at zero stays silent, so rests written as pulses survive.
        const bool moves = e.pulses[i].lowMotor > 0.0f || e.pulses[i].highMotor > 0.0f;
        e.pulses[i].lowMotor = moves ? 1.0f : 0.0f;
        e.pulses[i].highMotor = moves ? 1.0f : 0.0f;
    }
    return e;
}
} // namespace

HapticsService::HapticsService(World& io_World) : m_World(io_World) {}

HapticsService::~HapticsService()
{
    // A rumble still running would outlive the run.
    if (m_Device && m_ToDevice)
        m_Device->Stop();
    // Of registers a plain pointer with the world, which must not keep it once this object is
    // gone.
    m_World.RemoveSystem(this);
}

HapticsService& HapticsService::Of(World& io_World)
{
    if (HapticsService* existing = io_World.FindService<HapticsService>())
        return *existing;
    auto made = std::make_unique<HapticsService>(io_World);
    // The reference is taken before the move empties made; the object itself stays where it is.
    HapticsService& service = *made;
    io_World.SetService(std::move(made));
    io_World.AddSystem(&service);
    return service;
}

void HapticsService::SetDevice(std::unique_ptr<IHapticDevice> i_Device)
{
    // The old device is stopped while it is still owned. Clearing m_ToDevice below keeps the rest
    // of a running pattern off the new device, which first gets pulses at the next Start.
    if (m_Device && m_ToDevice)
        m_Device->Stop();
    m_Device = std::move(i_Device);
    m_ToDevice = false;
}

eHapticSupport HapticsService::DecidingSupport() const
{
    if (m_Device)
    {
        // A device that reports None counts as absent, so the assumed support decides and effects
        // are still recorded.
        const eHapticSupport connected = m_Device->Support();
        if (connected != eHapticSupport::None)
            return connected;
    }
    return m_AssumedSupport;
}

void HapticsService::Play(const HapticEffect& i_Effect, bool i_DefaultToRegularVibrate,
                          bool i_AllowVibrationOnLegacyDevices)
{
    if (i_Effect.IsEmpty())
        return;
    const eHapticSupport support = DecidingSupport();
    switch (support)
    {
    case eHapticSupport::None:
        return;
    case eHapticSupport::Plain:
        if (!i_AllowVibrationOnLegacyDevices)
            return;
        if (i_DefaultToRegularVibrate)
            Start(PlainVibration(i_Effect.kind), eHapticOutput::Vibrate, support, i_DefaultToRegularVibrate,
                  i_AllowVibrationOnLegacyDevices);
        else
            Start(AsBuzz(i_Effect), eHapticOutput::Buzz, support, i_DefaultToRegularVibrate,
                  i_AllowVibrationOnLegacyDevices);
        return;
    case eHapticSupport::Shaped:
        Start(i_Effect, eHapticOutput::Effect, support, i_DefaultToRegularVibrate,
              i_AllowVibrationOnLegacyDevices);
        return;
    }
}

void HapticsService::Vibrate()
{
    const eHapticSupport support = DecidingSupport();
    if (support != eHapticSupport::None)
        Start(PlainVibration(-1), eHapticOutput::Vibrate, support, true, true);
}

void HapticsService::Start(const HapticEffect& i_Effect, eHapticOutput i_Output, eHapticSupport i_Support,
                           bool i_Default, bool i_AllowLegacy)
{
    // Asked of the device itself, since the deciding support may be only the assumed one.
    m_ToDevice = m_Device && m_Device->Support() != eHapticSupport::None;

    HapticRecord record;
    record.time = m_World.time().unscaledTime;
    record.kind = i_Effect.kind;
    record.output = i_Output;
    record.support = i_Support;
    record.defaultToRegularVibrate = i_Default;
    record.allowVibrationOnLegacyDevices = i_AllowLegacy;
    record.reachedDevice = m_ToDevice;
    record.effect = i_Effect;
    m_Recorder.Add(record);

    m_Playing = i_Effect;
    // Keeps the loops over m_StartsAt and the pulses within their arrays if a caller's count is
    // too high.
    m_Playing.count =
        static_cast<std::uint8_t>(std::min<std::size_t>(m_Playing.count, HapticEffect::k_MaxPulses));
    // Two pulses of 0.1 s with a 0.05 s pause between them start at 0 and 0.15.
    float at = 0.0f;
    for (std::uint8_t i = 0; i < m_Playing.count; ++i)
    {
        m_StartsAt[i] = at;
        at += m_Playing.pulses[i].seconds + m_Playing.pulses[i].pauseAfter;
    }
    m_Clock = 0.0f;
    m_Next = 0;
    // The first pulse starts at 0, so it goes out within this call and not a frame later.
    StartDuePulses();
}

void HapticsService::StartDuePulses()
{
    // A loop, because one long frame can pass several start times; the device then ends up with
    // the last pulse due, as each Rumble replaces the one before.
    while (m_Next < m_Playing.count && m_StartsAt[m_Next] <= m_Clock)
    {
        const HapticPulse& p = m_Playing.pulses[m_Next];
        if (m_ToDevice && p.seconds > 0.0f)
            m_Device->Rumble(p.lowMotor, p.highMotor, p.seconds);
        ++m_Next;
    }
}

void HapticsService::OnTweenPhase(float i_ScaledDelta, float i_UnscaledDelta)
{
    (void)i_ScaledDelta;
    // Polled even when nothing plays, so that the device can notice controllers coming and going.
    if (m_Device)
        m_Device->Poll(i_UnscaledDelta);
    if (!IsPlaying())
        return;
    m_Clock += i_UnscaledDelta;
    StartDuePulses();
}

} // namespace vx
