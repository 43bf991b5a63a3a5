// The SDK's audio utilities: silence every audio source of the scene while a full-screen ad
// plays, and give them back afterwards. The player's own sound switches are not touched.
// Depends on: platform/audio (in the .cpp).
#pragma once

namespace TavroGamesSDKSlim
{

class AudioUtils
{
public:
    static void MuteAllAudioSources();
    static void UnmuteAllAudioSources();
    static bool AreAllAudioSourcesMuted();
};

} // namespace TavroGamesSDKSlim
