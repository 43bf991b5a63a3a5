// The silent audio device of headless runs and tests: it checks each clip file as the real one
// would (a readable WAV) and records what it was asked to play, so tests can see which effect
// sounded on which bus, at what volume, and whether that bus was audible.
// Depends on: AudioDevice.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx
{

class NullAudioDevice final : public IAudioDevice
{
public:
    struct Play
    {
        int bus = -1;
        AudioClipId clip = k_NoClip;
        float volume = 0.0f;
        float busGain = 0.0f; // the bus's gain when it was asked: 0 plays silently
    };
    // The most recent plays kept; older ones are only counted.
    static constexpr std::size_t k_KeptPlays = 64;

    const char* Name() const override { return "null"; }
    AudioClipId LoadClip(const std::string& i_Path, std::string& o_Error) override;
    float ClipSeconds(AudioClipId i_Clip) const override;

    void SetBusGain(int i_Bus, float i_Gain) override;
    void PlayLoop(int i_Bus, AudioClipId i_Clip) override;
    void StopLoop(int i_Bus) override;
    bool IsLoopPlaying(int i_Bus) const override;
    void PlayOnce(int i_Bus, AudioClipId i_Clip, float i_Volume) override;
    void StopBus(int i_Bus) override;

    float BusGain(int i_Bus) const;
    AudioClipId LoopClip(int i_Bus) const;
    // One-shots asked for since start (or the last ClearPlays), of one clip or of all.
    std::uint64_t PlayCount(AudioClipId i_Clip) const;
    std::uint64_t PlayCount() const { return m_TotalPlays; }
    // The last plays, oldest first (at most k_KeptPlays).
    std::vector<Play> RecentPlays() const;
    void ClearPlays();

private:
    struct Bus
    {
        float gain = 1.0f;
        AudioClipId loop = k_NoClip;
    };
    static bool ValidBus(int i_Bus) { return i_Bus >= 0 && i_Bus < k_MaxAudioBuses; }

    std::array<Bus, k_MaxAudioBuses> m_Buses{};
    std::vector<float> m_ClipSeconds;
    std::vector<std::uint64_t> m_PlayCounts; // by clip
    std::array<Play, k_KeptPlays> m_Recent{};
    std::uint64_t m_TotalPlays = 0;
};

} // namespace vx
