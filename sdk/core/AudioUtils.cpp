/*
 * Keeps no state of its own: each call sets or reads the all-muted switch of whichever
 * AudioService is current at that moment.
 */
#include "sdk/core/AudioUtils.h"

#include "platform/audio/AudioService.h"

namespace TavroGamesSDKSlim
{

void AudioUtils::MuteAllAudioSources()
{
    vx::AudioService::Current().SetAllMuted(true);
}

void AudioUtils::UnmuteAllAudioSources()
{
    vx::AudioService::Current().SetAllMuted(false);
}

bool AudioUtils::AreAllAudioSourcesMuted()
{
    return vx::AudioService::Current().IsAllMuted();
}

} // namespace TavroGamesSDKSlim
