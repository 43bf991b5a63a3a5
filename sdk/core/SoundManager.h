// The game's sound manager: the SDK behaviour plus the game's named sounds, loaded once as it
// wakes from assets/sounds, and a minimum gap per sound so that a burst (forty coins in a
// second) is heard as a patter instead of a roar.
// Depends on: SoundManagerBase.
#pragma once

#include "sdk/core/SoundManagerBase.h"

#include <array>
#include <cstdint>

namespace TavroGamesSDKSlim
{

enum class eGameSound : std::uint8_t
{
    Tap,
    ButtonPress,
    Shot,
    VoxelHit,
    Coin,
    RevealComplete,
    LevelComplete,
    Unlock,
    Count,
};

class SoundManager : public SoundManagerBase
{
public:
    static constexpr const char* k_MusicClip = "sounds/Music";

    // Plays a named sound through the live manager, if the scene has one (tests without a
    // scene stay silent and build nothing). Button presses go to the interface source, the
    // rest to the game-effects source.
    static void Play(eGameSound i_Sound);

    vx::AudioClip ClipOf(eGameSound i_Sound) const;
    // Game time (unscaled) of the last time each sound actually played, -1 before.
    double LastPlayed(eGameSound i_Sound) const;

    void OnAwakeEvent() override;

private:
    void PlayNamed(eGameSound i_Sound);

    std::array<vx::AudioClip, static_cast<std::size_t>(eGameSound::Count)> m_Clips{};
    std::array<double, static_cast<std::size_t>(eGameSound::Count)> m_LastPlayed{};
};

} // namespace TavroGamesSDKSlim
