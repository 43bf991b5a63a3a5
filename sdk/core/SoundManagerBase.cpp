/*
 * Keeps the two mute switches in the storage manager and pushes them onto the audio sources.
 * Waking fills the unset sources from named children and then applies the stored switches. A
 * toggle goes through its setter, which stores first and applies second, because the applying step
 * reads the switches back from storage. Enabling and disabling add and remove the game-reset
 * listener as a pair.
 */
#include "sdk/core/SoundManagerBase.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Assert.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"

namespace TavroGamesSDKSlim
{

namespace
{
// A handle that already resolves is left alone, so a source set in the scene wins over the child.
// With no child of that name the handle stays empty.
void TakeChild(vx::GameObject* i_Self, vx::Handle<vx::AudioSource>& io_Source, const char* i_Name)
{
    if (io_Source.Get())
        return;
    if (vx::GameObject* child = i_Self->FindChild(i_Name))
        io_Source.Reset(child->GetComponent<vx::AudioSource>());
}
} // namespace

bool SoundManagerBase::IsMusicMuted() const
{
    return StorageManager::Instance()->IsMusicMuted();
}

void SoundManagerBase::SetIsMusicMuted(bool i_Value)
{
    StorageManager::Instance()->SetIsMusicMuted(i_Value);
}

bool SoundManagerBase::IsSFXMuted() const
{
    return StorageManager::Instance()->IsSFXMuted();
}

void SoundManagerBase::SetIsSFXMuted(bool i_Value)
{
    StorageManager::Instance()->SetIsSFXMuted(i_Value);
}

void SoundManagerBase::OnAwakeEvent()
{
    Singleton::OnAwakeEvent();
    TakeChild(gameObject(), MusicSource, "MusicSource");
    TakeChild(gameObject(), SFXGameAudioSource, "SFXGameAudioSource");
    TakeChild(gameObject(), SFXUIAudioSource, "SFXUIAudioSource");
    // Comes after the handles are filled, since it reaches the sources through them. The storage
    // manager need not have woken yet: its getters read the preference store directly.
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::Start()
{
    Singleton::Start();
}

void SoundManagerBase::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&SoundManagerBase::OnGameReset>(this);
    m_IsListening = true;
}

void SoundManagerBase::OnDisable()
{
    Singleton::OnDisable();
    // The flag makes a repeated disable, or one with no enable before it, leave the event
    // untouched.
    if (!m_IsListening)
        return;
    GameManagerBase::OnGameReset.Remove<&SoundManagerBase::OnGameReset>(this);
    m_IsListening = false;
}

void SoundManagerBase::OnGameReset() {}

void SoundManagerBase::PlayUIClickSound()
{
    if (vx::AudioSource* ui = SFXUIAudioSource.Get())
        ui->PlayOneShot(UIClickSFX);
}

void SoundManagerBase::PlaySFX(vx::AudioClip i_Clip, float i_VolumeScale)
{
    if (i_VolumeScale <= 0.0f)
        return;
    if (vx::AudioSource* game = SFXGameAudioSource.Get())
        game->PlayOneShot(i_Clip, i_VolumeScale);
}

void SoundManagerBase::PlayMusic(vx::AudioClip i_Clip)
{
    if (vx::AudioSource* music = MusicSource.Get())
        music->SetClip(i_Clip);
    // Starts through the virtual overload, so an override of that one covers this path too.
    PlayMusic();
}

void SoundManagerBase::PlayMusic()
{
    if (vx::AudioSource* music = MusicSource.Get())
        music->Play();
}

void SoundManagerBase::ToggleMusicMute()
{
    SetMusicMute(!IsMusicMuted());
}

void SoundManagerBase::SetMusicMute(bool i_IsMute)
{
    SetIsMusicMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute()
{
    SetSFXMute(!IsSFXMuted());
}

void SoundManagerBase::SetSFXMute(bool i_IsMute)
{
    SetIsSFXMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

// Takes both switches from storage instead of from arguments, so it fits after a change to either.
// The interface and game-effects sources share the one effects switch.
void SoundManagerBase::UpdateAudioSourcesMuteState()
{
    if (vx::AudioSource* music = MusicSource.Get())
        music->SetMute(IsMusicMuted());
    if (vx::AudioSource* ui = SFXUIAudioSource.Get())
    {
        vx::AudioSource* game = SFXGameAudioSource.Get();
        VX_ASSERT(game, "SoundManager: an interface source needs a game-effects source beside it; set both");
        const bool muted = IsSFXMuted();
        if (game)
            game->SetMute(muted);
        ui->SetMute(muted);
    }
}

} // namespace TavroGamesSDKSlim
