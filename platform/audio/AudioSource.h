// A sound source on a game object: one clip it plays (looped or once), one-shot effects over
// it, a volume and a mute that apply at once to everything it is playing. A muted source keeps
// playing silently, so unmuting makes it audible again mid-loop. It plays on a bus of the
// world's AudioService, held from wake-up to destruction.
// Depends on: platform/core (Component), AudioService.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace vx
{

class AudioSource : public ComponentT<AudioSource>
{
public:
    AudioSource() = default;
    // A copy plays on a bus of its own, taken as it wakes.
    AudioSource(const AudioSource& i_Other);

    AudioClip Clip() const { return m_Clip; }
    void SetClip(AudioClip i_Clip) { m_Clip = i_Clip; }
    float Volume() const { return m_Volume; }
    void SetVolume(float i_Volume);
    bool IsMuted() const { return m_Mute; }
    void SetMute(bool i_Mute);
    bool IsLoop() const { return m_Loop; }
    void SetLoop(bool i_Loop) { m_Loop = i_Loop; }
    // Whether the source starts its clip by itself, at its first frame.
    bool IsPlayOnStart() const { return m_PlayOnStart; }
    void SetPlayOnStart(bool i_Play) { m_PlayOnStart = i_Play; }
    int Bus() const { return m_Bus; }

    // Starts the clip from its beginning: looped when IsLoop, else once.
    void Play();
    void Stop();
    // The looped clip is sounding (muted or not).
    bool IsPlaying() const;
    // The clip once at i_VolumeScale times the source's volume, overlapping what plays.
    void PlayOneShot(AudioClip i_Clip, float i_VolumeScale = 1.0f);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyGain();

    AudioClip m_Clip;
    float m_Volume = 1.0f;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_PlayOnStart = false;
    int m_Bus = -1;
};

} // namespace vx
