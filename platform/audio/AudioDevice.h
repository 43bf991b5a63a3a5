// The audio device interface every backend implements: the null device for headless runs and
// tests, SDL2_mixer for a window. Sounds play on buses (one per audio source): a bus has a gain
// (0 when its source is muted), at most one looping clip, and one-shot effects on a shared
// pool of channels. Calls come from the frame thread only and allocate nothing once clips are
// loaded.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <string>

namespace vx
{

using AudioClipId = std::int32_t;
inline constexpr AudioClipId k_NoClip = -1;
// Buses a device offers; the game needs three (music, game effects, interface effects).
inline constexpr int k_MaxAudioBuses = 8;
// One-shot effects that can sound at once; a further one takes the oldest channel.
inline constexpr int k_EffectChannels = 8;

// A loaded clip as components hold it; the default one is "no clip" and plays nothing.
struct AudioClip
{
    AudioClipId id = k_NoClip;
    bool IsValid() const { return id != k_NoClip; }
    bool operator==(const AudioClip&) const = default;
};

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;

    virtual const char* Name() const = 0;
    // Loads a WAV file; k_NoClip with o_Error saying why (missing, not a sound, no memory).
    virtual AudioClipId LoadClip(const std::string& i_Path, std::string& o_Error) = 0;
    // Seconds of sound in a loaded clip, 0 for an unknown id.
    virtual float ClipSeconds(AudioClipId i_Clip) const = 0;

    // Gain applies at once to what the bus is playing and to what it plays later.
    virtual void SetBusGain(int i_Bus, float i_Gain) = 0;
    // Replaces the bus's loop (from its start); k_NoClip only stops it.
    virtual void PlayLoop(int i_Bus, AudioClipId i_Clip) = 0;
    virtual void StopLoop(int i_Bus) = 0;
    virtual bool IsLoopPlaying(int i_Bus) const = 0;
    // Plays the clip once at i_Volume times the bus gain, over whatever else plays.
    virtual void PlayOnce(int i_Bus, AudioClipId i_Clip, float i_Volume) = 0;
    // Stops the bus's loop and its effects.
    virtual void StopBus(int i_Bus) = 0;
};

} // namespace vx
