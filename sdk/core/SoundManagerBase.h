// The SDK's sound singleton: three audio sources (music, game effects, interface effects), the
// interface click, and the player's two mute switches, which live in storage and apply to the
// sources at once. A muted source keeps playing silently, so unmuting resumes mid-loop.
// Depends on: sdk/core (Singleton, StorageManager, GameManagerBase), platform/audio.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "sdk/core/Singleton.h"

namespace vx
{
class AudioSource;
}

namespace TavroGamesSDKSlim
{

class SoundManager;

class SoundManagerBase : public Singleton<SoundManager>
{
public:
    // Set in the scene; absent sources make the calls that need them do nothing. Left unset,
    // wake-up takes the children named "MusicSource", "SFXGameAudioSource", "SFXUIAudioSource".
    vx::Handle<vx::AudioSource> MusicSource;
    vx::Handle<vx::AudioSource> SFXGameAudioSource;
    vx::Handle<vx::AudioSource> SFXUIAudioSource;
    vx::AudioClip UIClickSFX;

    // The stored switches; writing them does not change the sources (SetMusicMute does).
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);

    void OnEnable() override;
    virtual void OnGameReset();
    virtual void PlayUIClickSound();
    // Nothing plays for a scale of 0 or less.
    virtual void PlaySFX(vx::AudioClip i_Clip, float i_VolumeScale);
    virtual void PlayMusic(vx::AudioClip i_Clip);
    virtual void PlayMusic();
    virtual void ToggleMusicMute();
    virtual void SetMusicMute(bool i_IsMute);
    virtual void ToggleSFXMute();
    virtual void SetSFXMute(bool i_IsMute);

    void OnAwakeEvent() override;
    void Start() override;
    void OnDisable() override;

protected:
    void UpdateAudioSourcesMuteState();

private:
    bool m_IsListening = false;
};

} // namespace TavroGamesSDKSlim
