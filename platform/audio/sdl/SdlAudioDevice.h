// The audio device of a window: SDL2_mixer on the system's output (or SDL's "disk" driver,
// which writes the mixed stream to a file, for tests). Each bus's loop has a reserved channel;
// one-shots share a pool of k_EffectChannels, the oldest giving way when all sound.
// Depends on: AudioDevice, SDL2, SDL2_mixer.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace vx
{

class SdlAudioDevice final : public IAudioDevice
{
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the output; false with o_Error saying why (no audio device, mixer refused).
    bool Open(std::string& o_Error);
    void Close();

    const char* Name() const override { return "sdl-mixer"; }
    AudioClipId LoadClip(const std::string& i_Path, std::string& o_Error) override;
    float ClipSeconds(AudioClipId i_Clip) const override;

    void SetBusGain(int i_Bus, float i_Gain) override;
    void PlayLoop(int i_Bus, AudioClipId i_Clip) override;
    void StopLoop(int i_Bus) override;
    bool IsLoopPlaying(int i_Bus) const override;
    void PlayOnce(int i_Bus, AudioClipId i_Clip, float i_Volume) override;
    void StopBus(int i_Bus) override;

private:
    static constexpr int k_Channels = k_MaxAudioBuses + k_EffectChannels;
    struct Effect
    {
        int bus = -1;
        float volume = 0.0f;
        std::uint64_t started = 0; // play order, to find the oldest
    };
    static bool ValidBus(int i_Bus) { return i_Bus >= 0 && i_Bus < k_MaxAudioBuses; }
    Mix_Chunk* ChunkOf(AudioClipId i_Clip) const;
    int FreeEffectChannel() const;

    bool m_Open = false;
    int m_Frequency = 0;
    int m_Channels = 0;
    std::uint16_t m_Format = 0;
    std::vector<Mix_Chunk*> m_Chunks;
    std::array<float, k_MaxAudioBuses> m_Gains{};
    std::array<Effect, k_EffectChannels> m_Effects{};
    std::uint64_t m_Plays = 0;
};

} // namespace vx
