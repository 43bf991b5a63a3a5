/*
 * Owns one device, lends its buses to audio sources and loads clips by name through a cache. Clip
 * turns a name into a path, asks the device for an id and remembers the answer, while AcquireBus
 * and ReleaseBus keep the table of lent buses. Gains are stored here before they reach the device,
 * so a global mute can be undone. The device has to be set first, because clip ids and bus state
 * belong to it.
 */
#include "platform/audio/AudioService.h"

#include "platform/assets/AssetStore.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Assert.h"

#include <cstdio>

namespace vx
{

AudioService::AudioService() : m_Device(std::make_unique<NullAudioDevice>()) {}

AudioService::~AudioService() = default;

AudioService& AudioService::Current()
{
    return World::Current().Service<AudioService>();
}

AudioService& AudioService::Of(World& i_World)
{
    return i_World.Service<AudioService>();
}

void AudioService::SetDevice(std::unique_ptr<IAudioDevice> i_Device)
{
    VX_ASSERT(i_Device, "SetDevice needs a device; keep the null one instead of passing none");
    VX_ASSERT(m_Clips.empty(), "SetDevice must come before any clip is loaded: clip ids belong to a device");
    for (bool used : m_BusUsed)
        VX_ASSERT(!used, "SetDevice must come before any audio source wakes: buses belong to a device");
    m_Device = std::move(i_Device);
}

AudioClip AudioService::Clip(std::string_view i_Name)
{
    if (auto found = m_Clips.find(std::string(i_Name)); found != m_Clips.end())
        return found->second;
    AudioClip clip;
    std::string why;
    AssetStore& assets = World::Current().Service<AssetStore>();
    if (!AssetStore::IsValidName(i_Name, &why))
        m_LastError = "sound \"" + std::string(i_Name) + "\": " + why;
    else if (clip.id = m_Device->LoadClip(assets.PathOf(i_Name, ".wav"), why); !clip.IsValid())
        m_LastError = why;
    if (!clip.IsValid())
        std::fprintf(stderr, "audio: %s; playing on without it\n", m_LastError.c_str());
    // Failures are cached too, so a bad name is tried and reported once.
    m_Clips.emplace(std::string(i_Name), clip);
    return clip;
}

int AudioService::AcquireBus()
{
    // The lowest free bus wins: with 0 and 2 lent, the next source gets 1.
    for (int bus = 0; bus < k_MaxAudioBuses; ++bus)
        if (!m_BusUsed[bus])
        {
            m_BusUsed[bus] = true;
            m_Device->StopBus(bus);
            m_Device->SetBusGain(bus, 1.0f);
            return bus;
        }
    return -1;
}

void AudioService::ReleaseBus(int i_Bus)
{
    // The -1 of a failed AcquireBus and a second release of the same bus both end here.
    if (i_Bus < 0 || i_Bus >= k_MaxAudioBuses || !m_BusUsed[i_Bus])
        return;
    m_Device->StopBus(i_Bus);
    m_BusUsed[i_Bus] = false;
}

void AudioService::SetBusGain(int i_Bus, float i_Gain)
{
    if (i_Bus < 0 || i_Bus >= k_MaxAudioBuses)
        return;
    // Stored even during a global mute: 0.5 set then sends 0 now and 0.5 on unmuting.
    m_BusGain[static_cast<std::size_t>(i_Bus)] = i_Gain;
    m_Device->SetBusGain(i_Bus, m_AllMuted ? 0.0f : i_Gain);
}

void AudioService::SetAllMuted(bool i_Muted)
{
    m_AllMuted = i_Muted;
    for (int bus = 0; bus < k_MaxAudioBuses; ++bus)
        if (m_BusUsed[static_cast<std::size_t>(bus)])
            m_Device->SetBusGain(bus, m_AllMuted ? 0.0f : m_BusGain[static_cast<std::size_t>(bus)]);
}

} // namespace vx
