/*
 * Plays clips through SDL2_mixer, with loops on channels 0 to 7 and one-shots on 8 to 15. Open
 * must succeed before clips load or anything sounds; Close frees the chunks, and clip ids handed
 * out earlier lose their meaning. Mixer volumes belong to channels, so bus gains are kept here: a
 * loop sounds at its bus gain, an effect at its own volume times that gain.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace vx
{

namespace
{
// Rounds to the mixer's whole steps of 0 to 128: 0.7 becomes 89.6, then 90. The clamp matters
// below zero too, where Mix_Volume would only query the volume.
int MixVolume(float i_Volume)
{
    return static_cast<int>(std::clamp(i_Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

SdlAudioDevice::~SdlAudioDevice()
{
    Close();
}

bool SdlAudioDevice::Open(std::string& o_Error)
{
    if (m_Open)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        o_Error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    // A short buffer keeps effects close to the tap that caused them.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    {
        o_Error = std::string("the mixer cannot open the audio device: ") + Mix_GetError();
        // Undone here because Close does nothing while m_Open is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(k_Channels);
    // Loops sit on channels 0 .. k_MaxAudioBuses-1, which automatic picking never takes.
    Mix_ReserveChannels(k_MaxAudioBuses);
    // Loaded clips are converted to the mixer's actual output format, so ClipSeconds needs these
    // values.
    Mix_QuerySpec(&m_Frequency, &m_Format, &m_Channels);
    m_Gains.fill(1.0f);
    m_Open = true;
    return true;
}

void SdlAudioDevice::Close()
{
    if (!m_Open)
        return;
    // Playback stops before the chunks it reads are freed, and they are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : m_Chunks)
        Mix_FreeChunk(chunk);
    m_Chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_Open = false;
}

AudioClipId SdlAudioDevice::LoadClip(const std::string& i_Path, std::string& o_Error)
{
    if (!m_Open)
    {
        o_Error = i_Path + ": the audio device is not open";
        return k_NoClip;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(i_Path.c_str());
    if (!chunk)
    {
        o_Error = i_Path + ": " + Mix_GetError();
        return k_NoClip;
    }
    m_Chunks.push_back(chunk);
    return static_cast<AudioClipId>(m_Chunks.size() - 1);
}

Mix_Chunk* SdlAudioDevice::ChunkOf(AudioClipId i_Clip) const
{
    return i_Clip >= 0 && static_cast<std::size_t>(i_Clip) < m_Chunks.size() ? m_Chunks[i_Clip] : nullptr;
}

float SdlAudioDevice::ClipSeconds(AudioClipId i_Clip) const
{
    const Mix_Chunk* chunk = ChunkOf(i_Clip);
    // Bytes per frame of the converted clip: 16-bit stereo takes 4, so 176400 bytes at 44100 Hz
    // last one second.
    const int frameBytes = m_Channels * static_cast<int>(SDL_AUDIO_BITSIZE(m_Format)) / 8;
    if (!chunk || frameBytes <= 0 || m_Frequency <= 0)
        return 0.0f;
    return static_cast<float>(chunk->alen / static_cast<Uint32>(frameBytes)) /
           static_cast<float>(m_Frequency);
}

void SdlAudioDevice::SetBusGain(int i_Bus, float i_Gain)
{
    if (!m_Open || !ValidBus(i_Bus))
        return;
    m_Gains[i_Bus] = i_Gain;
    Mix_Volume(i_Bus, MixVolume(i_Gain));
    // Finished effects keep their bus number until the slot is reused, hence the playing test.
    // Scaling starts from the effect's own volume, so a gain of 0 and then 1 restores it exactly.
    for (int i = 0; i < k_EffectChannels; ++i)
        if (m_Effects[i].bus == i_Bus && Mix_Playing(k_MaxAudioBuses + i))
            Mix_Volume(k_MaxAudioBuses + i, MixVolume(m_Effects[i].volume * i_Gain));
}

void SdlAudioDevice::PlayLoop(int i_Bus, AudioClipId i_Clip)
{
    if (!m_Open || !ValidBus(i_Bus))
        return;
    // Halting comes before the clip lookup, so k_NoClip or an unknown id just stops the loop.
    Mix_HaltChannel(i_Bus);
    if (Mix_Chunk* chunk = ChunkOf(i_Clip))
    {
        // Set before playing, so the loop starts at the right volume; the -1 below repeats it
        // without end.
        Mix_Volume(i_Bus, MixVolume(m_Gains[i_Bus]));
        Mix_PlayChannel(i_Bus, chunk, -1);
    }
}

void SdlAudioDevice::StopLoop(int i_Bus)
{
    if (m_Open && ValidBus(i_Bus))
        Mix_HaltChannel(i_Bus);
}

bool SdlAudioDevice::IsLoopPlaying(int i_Bus) const
{
    return m_Open && ValidBus(i_Bus) && Mix_Playing(i_Bus) != 0;
}

int SdlAudioDevice::FreeEffectChannel() const
{
    // Used only when all channels are busy: with start numbers 9 to 16, the effect numbered 9
    // gives way.
    int oldest = 0;
    for (int i = 0; i < k_EffectChannels; ++i)
    {
        if (!Mix_Playing(k_MaxAudioBuses + i))
            return i;
        if (m_Effects[i].started < m_Effects[oldest].started)
            oldest = i;
    }
    return oldest;
}

void SdlAudioDevice::PlayOnce(int i_Bus, AudioClipId i_Clip, float i_Volume)
{
    Mix_Chunk* chunk = ChunkOf(i_Clip);
    if (!m_Open || !ValidBus(i_Bus) || !chunk)
        return;
    const int slot = FreeEffectChannel();
    const int channel = k_MaxAudioBuses + slot;
    // A taken-over effect must end before the new volume is set, or it would briefly sound at that
    // volume.
    Mix_HaltChannel(channel);
    m_Effects[slot] = Effect{i_Bus, i_Volume, ++m_Plays};
    Mix_Volume(channel, MixVolume(i_Volume * m_Gains[i_Bus]));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudioDevice::StopBus(int i_Bus)
{
    if (!m_Open || !ValidBus(i_Bus))
        return;
    Mix_HaltChannel(i_Bus);
    // A slot since reused carries its new bus number, so another bus's effect is not cut.
    for (int i = 0; i < k_EffectChannels; ++i)
        if (m_Effects[i].bus == i_Bus)
        {
            Mix_HaltChannel(k_MaxAudioBuses + i);
            m_Effects[i].bus = -1;
        }
}

} // namespace vx
