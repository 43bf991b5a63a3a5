/*
 * Turns a named sound into a clip, a volume and a minimum gap through one table indexed by the
 * enumeration. Waking resolves the clips once; a play request then goes from the static entry to
 * the live manager, through a gap check per sound, and on to the interface or the game-effects
 * source. The clip and last-play arrays share the table's index, so the enumeration and the
 * table's rows must keep the same order.
 */
#include "sdk/core/SoundManager.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace TavroGamesSDKSlim
{

namespace
{
struct SoundEntry
{
    const char* clip;
    float volume;
    // Shortest gap between two plays, in seconds of unscaled game time.
    double minGap;
};

// By eGameSound. Shots and hits come in volleys, coins in streams: their gaps keep a busy
// level from stacking effects into noise while still sounding every beat of it.
constexpr std::array<SoundEntry, static_cast<std::size_t>(eGameSound::Count)> k_Sounds{{
    {"sounds/Tap", 0.8f, 0.03},
    {"sounds/UIClick", 1.0f, 0.03},
    {"sounds/Shot", 0.45f, 0.06},
    {"sounds/VoxelHit", 0.55f, 0.05},
    {"sounds/Coin", 0.5f, 0.08},
    {"sounds/RevealComplete", 0.9f, 0.5},
    {"sounds/LevelComplete", 1.0f, 0.5},
    {"sounds/Unlock", 0.9f, 0.5},
}};
} // namespace

void SoundManager::OnAwakeEvent()
{
    SoundManagerBase::OnAwakeEvent();
    vx::AudioService& audio = vx::AudioService::Current();
    for (std::size_t i = 0; i < k_Sounds.size(); ++i)
        m_Clips[i] = audio.Clip(k_Sounds[i].clip);
    // -1 means not yet played, so a first play passes the gap check even at time 0.
    m_LastPlayed.fill(-1.0);
    UIClickSFX = m_Clips[static_cast<std::size_t>(eGameSound::ButtonPress)];
    // A clip already set on the music source is kept.
    if (vx::AudioSource* music = MusicSource.Get(); music && !music->Clip().IsValid())
        music->SetClip(audio.Clip(k_MusicClip));
}

vx::AudioClip SoundManager::ClipOf(eGameSound i_Sound) const
{
    return i_Sound < eGameSound::Count ? m_Clips[static_cast<std::size_t>(i_Sound)] : vx::AudioClip{};
}

double SoundManager::LastPlayed(eGameSound i_Sound) const
{
    return i_Sound < eGameSound::Count ? m_LastPlayed[static_cast<std::size_t>(i_Sound)] : -1.0;
}

void SoundManager::Play(eGameSound i_Sound)
{
    // Tested before Instance(), which would create a manager object where the scene has none.
    if (IsInstanceNull() || i_Sound >= eGameSound::Count)
        return;
    SoundManager* manager = Instance();
    if (manager->IsActiveAndEnabled())
        manager->PlayNamed(i_Sound);
}

void SoundManager::PlayNamed(eGameSound i_Sound)
{
    const std::size_t index = static_cast<std::size_t>(i_Sound);
    const double now = vx::World::Current().time().unscaledTime;
    const double last = m_LastPlayed[index];
    // For a coin, with a gap of 0.08, a play at 10.00 drops a request at 10.05 and lets one at
    // 10.10 through. A dropped request leaves the stored time alone, so a steady stream keeps
    // sounding.
    if (last >= 0.0 && now - last < k_Sounds[index].minGap)
        return;
    m_LastPlayed[index] = now;
    if (i_Sound == eGameSound::ButtonPress)
    {
        if (vx::AudioSource* ui = SFXUIAudioSource.Get())
            ui->PlayOneShot(m_Clips[index], k_Sounds[index].volume);
        return;
    }
    PlaySFX(m_Clips[index], k_Sounds[index].volume);
}

} // namespace TavroGamesSDKSlim
