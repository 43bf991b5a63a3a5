/*
 * Keeps a record of playback requests instead of making sound. LoadClip reads a WAV header and
 * appends to two vectors in step, and the shared index is the clip id. The play methods use a
 * clip's length to tell whether its id is usable, then update the bus's loop or a ring of recent
 * plays.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/WavFile.h"

namespace vx
{

AudioClipId NullAudioDevice::LoadClip(const std::string& i_Path, std::string& o_Error)
{
    WavInfo info;
    // Returning before either vector grows keeps ids consecutive.
    if (!ReadWavInfo(i_Path, info, o_Error))
        return k_NoClip;
    m_ClipSeconds.push_back(info.Seconds());
    m_PlayCounts.push_back(0);
    return static_cast<AudioClipId>(m_ClipSeconds.size() - 1);
}

float NullAudioDevice::ClipSeconds(AudioClipId i_Clip) const
{
    return i_Clip >= 0 && static_cast<std::size_t>(i_Clip) < m_ClipSeconds.size() ? m_ClipSeconds[i_Clip]
                                                                                  : 0.0f;
}

void NullAudioDevice::SetBusGain(int i_Bus, float i_Gain)
{
    if (ValidBus(i_Bus))
        m_Buses[i_Bus].gain = i_Gain;
}

void NullAudioDevice::PlayLoop(int i_Bus, AudioClipId i_Clip)
{
    // An unknown id has length 0, so it clears the loop, as k_NoClip does.
    if (ValidBus(i_Bus))
        m_Buses[i_Bus].loop = ClipSeconds(i_Clip) > 0.0f ? i_Clip : k_NoClip;
}

void NullAudioDevice::StopLoop(int i_Bus)
{
    if (ValidBus(i_Bus))
        m_Buses[i_Bus].loop = k_NoClip;
}

bool NullAudioDevice::IsLoopPlaying(int i_Bus) const
{
    return ValidBus(i_Bus) && m_Buses[i_Bus].loop != k_NoClip;
}

void NullAudioDevice::PlayOnce(int i_Bus, AudioClipId i_Clip, float i_Volume)
{
    // The length check also bounds the index into m_PlayCounts below.
    if (!ValidBus(i_Bus) || ClipSeconds(i_Clip) <= 0.0f)
        return;
    ++m_PlayCounts[i_Clip];
    // The 65th play overwrites slot 0. The gain is copied, so later changes leave the record
    // alone.
    m_Recent[m_TotalPlays % k_KeptPlays] = Play{i_Bus, i_Clip, i_Volume, m_Buses[i_Bus].gain};
    ++m_TotalPlays;
}

void NullAudioDevice::StopBus(int i_Bus)
{
    StopLoop(i_Bus);
}

float NullAudioDevice::BusGain(int i_Bus) const
{
    return ValidBus(i_Bus) ? m_Buses[i_Bus].gain : 0.0f;
}

AudioClipId NullAudioDevice::LoopClip(int i_Bus) const
{
    return ValidBus(i_Bus) ? m_Buses[i_Bus].loop : k_NoClip;
}

std::uint64_t NullAudioDevice::PlayCount(AudioClipId i_Clip) const
{
    return i_Clip >= 0 && static_cast<std::size_t>(i_Clip) < m_PlayCounts.size() ? m_PlayCounts[i_Clip] : 0;
}

std::vector<NullAudioDevice::Play> NullAudioDevice::RecentPlays() const
{
    std::vector<Play> plays;
    const std::uint64_t kept = m_TotalPlays < k_KeptPlays ? m_TotalPlays : k_KeptPlays;
    // After 70 plays, i runs from 6 to 69: slots 6 to 63, then 0 to 5.
    for (std::uint64_t i = m_TotalPlays - kept; i < m_TotalPlays; ++i)
        plays.push_back(m_Recent[i % k_KeptPlays]);
    return plays;
}

void NullAudioDevice::ClearPlays()
{
    // Old ring entries can stay, since RecentPlays reads no further back than this count.
    m_TotalPlays = 0;
    for (std::uint64_t& count : m_PlayCounts)
        count = 0;
}

} // namespace vx
