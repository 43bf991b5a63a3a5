/*
 * Turns a component's clip, volume and mute into calls on one bus of the world's audio service.
 * Awake borrows the bus and OnDestroy returns it; in between, volume and mute fold into a single
 * bus gain that scales loops and one-shots alike. Without a bus, playback and gain calls do
 * nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"

#include <algorithm>

namespace vx
{

namespace
{
// The world's audio if it still has one: sources destroyed in a world's teardown go after
// its objects, before its services, but a source may outlive a test's service swap.
AudioService* Audio()
{
    World* world = World::CurrentOrNull();
    return world ? world->FindService<AudioService>() : nullptr;
}
} // namespace

// The bus is not copied and stays -1: two sources on one bus would stop each other's sounds.
AudioSource::AudioSource(const AudioSource& i_Other)
    : ComponentT<AudioSource>(i_Other), m_Clip(i_Other.m_Clip), m_Volume(i_Other.m_Volume),
      m_Mute(i_Other.m_Mute), m_Loop(i_Other.m_Loop), m_PlayOnStart(i_Other.m_PlayOnStart)
{
}

void AudioSource::Awake()
{
    m_Bus = AudioService::Current().AcquireBus();
    ApplyGain();
}

void AudioSource::Start()
{
    // Play restarts a loop from its beginning, so one begun before Start is left running.
    if (m_PlayOnStart && !IsPlaying())
        Play();
}

void AudioSource::SetVolume(float i_Volume)
{
    m_Volume = std::clamp(i_Volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool i_Mute)
{
    m_Mute = i_Mute;
    ApplyGain();
}

void AudioSource::ApplyGain()
{
    if (AudioService* audio = Audio(); audio && m_Bus >= 0)
        audio->SetBusGain(m_Bus, m_Mute ? 0.0f : m_Volume);
}

void AudioSource::Play()
{
    AudioService* audio = Audio();
    if (!audio || m_Bus < 0 || !IsActiveAndEnabled())
        return;
    // A loop passes even an invalid clip on, which stops the old loop. One-shots go at 1.0 because
    // the bus gain already holds the volume.
    if (m_Loop)
        audio->Device().PlayLoop(m_Bus, m_Clip.id);
    else if (m_Clip.IsValid())
        audio->Device().PlayOnce(m_Bus, m_Clip.id, 1.0f);
}

void AudioSource::Stop()
{
    // Ends the loop only; OnDisable also cuts the effects.
    if (AudioService* audio = Audio(); audio && m_Bus >= 0)
        audio->Device().StopLoop(m_Bus);
}

bool AudioSource::IsPlaying() const
{
    AudioService* audio = Audio();
    return audio && m_Bus >= 0 && audio->Device().IsLoopPlaying(m_Bus);
}

void AudioSource::PlayOneShot(AudioClip i_Clip, float i_VolumeScale)
{
    AudioService* audio = Audio();
    if (!audio || m_Bus < 0 || !i_Clip.IsValid() || i_VolumeScale <= 0.0f || !IsActiveAndEnabled())
        return;
    audio->Device().PlayOnce(m_Bus, i_Clip.id, i_VolumeScale);
}

void AudioSource::OnDisable()
{
    if (AudioService* audio = Audio(); audio && m_Bus >= 0)
        audio->Device().StopBus(m_Bus);
}

void AudioSource::OnDestroy()
{
    if (AudioService* audio = Audio())
        audio->ReleaseBus(m_Bus);
    // Keeps late calls off a bus that may already be lent to another source.
    m_Bus = -1;
}

} // namespace vx
