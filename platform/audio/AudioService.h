// The world's audio: the device every audio source plays through (the silent null device until
// the app hands over a real one), the buses it lends to sources, and the clips loaded by
// resource name ("sounds/Coin" = <assets>/sounds/Coin.wav), each loaded once.
// Depends on: platform/core/World (as a world service), platform/assets, AudioDevice.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/World.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx
{

class AudioService : public IWorldService
{
public:
    AudioService();
    ~AudioService() override;

    static AudioService& Current();
    static AudioService& Of(World& i_World);

    // Before any clip is loaded or bus lent (the app, right after opening the device).
    void SetDevice(std::unique_ptr<IAudioDevice> i_Device);
    IAudioDevice& Device() { return *m_Device; }

    // The clip of a resource name, loaded on first use. A clip that cannot be loaded is said
    // once on standard error (file and cause) and stays "no clip": the game plays on without it.
    AudioClip Clip(std::string_view i_Name);
    // The last load failure, empty when every clip loaded (tests, start-up checks).
    const std::string& LastError() const { return m_LastError; }

    // -1 when every bus is lent.
    int AcquireBus();
    void ReleaseBus(int i_Bus);

    // A source's gain for its bus; silenced while everything is muted.
    void SetBusGain(int i_Bus, float i_Gain);
    // Silences every source at once (a full-screen ad plays) without touching their own mutes,
    // so unmuting gives each back what it had.
    void SetAllMuted(bool i_Muted);
    bool IsAllMuted() const { return m_AllMuted; }

private:
    std::unique_ptr<IAudioDevice> m_Device;
    std::unordered_map<std::string, AudioClip> m_Clips;
    std::array<bool, k_MaxAudioBuses> m_BusUsed{};
    std::array<float, k_MaxAudioBuses> m_BusGain{};
    bool m_AllMuted = false;
    std::string m_LastError;
};

} // namespace vx
