/*
 * Turns the SDK's rewarded-video events into steps on the main thread and reports them to the
 * current request's hub. Initialize subscribes and asks for the first video; a show then leads
 * through displayed, reward and hidden to a delayed close, while the hidden step already requests
 * the next video. The hub pointer and the success flag link these steps: a show sets the first, a
 * reward sets the second, and the close reads and clears the flag. The simulate methods queue the
 * same steps without the SDK's events.
 */
#include "sdk/ads/MAXRewardVideo.h"

#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/ads/MAXMediation.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/core/AudioUtils.h"
#include "sdk/core/GameSettings.h"

#include <algorithm>
#include <cmath>

namespace TavroGamesSDKSlim
{

namespace
{
vx::MediationSdk& Sdk()
{
    return vx::MediationSdk::Of(vx::World::Current());
}
} // namespace

std::string MAXRewardVideo::AdUnitId()
{
    const AdsMediationEditor& s = GameSettings::Instance()->AdsMediation;
    return MAXMediation::IsAndroidPlatform() ? s.MAXRewardVideoAdUnitIdAndroid : s.MAXRewardVideoAdUnitIdIOS;
}

// Queues a member step through a handle that is resolved only when the entry runs, so a step whose
// adapter has been destroyed meanwhile does nothing.
void MAXRewardVideo::Run(void (MAXRewardVideo::*i_Step)(), float i_Delay)
{
    const vx::Handle<MAXRewardVideo> self(this);
    MainThreadDispatcher::Enqueue(
        [self, i_Step]
        {
            if (MAXRewardVideo* p = self.Get())
                (p->*i_Step)();
        },
        i_Delay);
}

void MAXRewardVideo::Initialize()
{
    // Subscribes once even if called again, while the load at the end is requested on each call.
    // OnDestroy removes the tokens by index, so the order of the pushes below matters.
    if (m_Tokens.empty())
    {
        vx::MediationSdk& sdk = Sdk();
        const vx::Handle<MAXRewardVideo> self(this);
        // Called on the SDK's threads: only the handle is touched there, never the adapter.
        auto onMain = [self](void (MAXRewardVideo::*i_Step)())
        {
            MainThreadDispatcher::Enqueue(
                [self, i_Step]
                {
                    if (MAXRewardVideo* p = self.Get())
                        (p->*i_Step)();
                });
        };
        m_Tokens.push_back(sdk.OnRewardedAdLoaded.Add([onMain](const std::string&)
                                                      { onMain(&MAXRewardVideo::HandleLoaded); }));
        m_Tokens.push_back(sdk.OnRewardedAdLoadFailed.Add([onMain](const std::string&, int)
                                                          { onMain(&MAXRewardVideo::HandleLoadFailed); }));
        m_Tokens.push_back(sdk.OnRewardedAdFailedToDisplay.Add(
            [self, onMain](const std::string& i_AdUnit, int i_Code)
            {
                // This entry is queued before the reload; both stem from one SDK event, and the
                // dispatcher keeps their order, so the hub hears of the failure before the next
                // load is requested.
                MainThreadDispatcher::Enqueue(
                    [self, i_AdUnit, i_Code]
                    {
                        if (MAXRewardVideo* p = self.Get())
                            p->HandleDisplayFailed(IAdNetworkError(i_Code, i_AdUnit));
                    });
                onMain(&MAXRewardVideo::LoadRewardVideo);
            }));
        m_Tokens.push_back(sdk.OnRewardedAdDisplayed.Add([onMain](const std::string&)
                                                         { onMain(&MAXRewardVideo::HandleDisplayed); }));
        // Does nothing on a click, but its token fills index 4; without it OnDestroy's count of 7
        // and its later indices would no longer match.
        m_Tokens.push_back(sdk.OnRewardedAdClicked.Add([](const std::string&) {}));
        m_Tokens.push_back(sdk.OnRewardedAdHidden.Add(
            [self](const std::string&)
            {
                MainThreadDispatcher::Enqueue(
                    [self]
                    {
                        if (MAXRewardVideo* p = self.Get())
                            p->ScheduleClose();
                    });
            }));
        m_Tokens.push_back(
            sdk.OnRewardedAdReceivedReward.Add([onMain](const std::string&, const vx::MediationReward&)
                                               { onMain(&MAXRewardVideo::HandleReward); }));
    }
    LoadRewardVideo();
}

void MAXRewardVideo::OnDestroy()
{
    vx::MediationSdk* sdk = vx::MediationSdk::FindIn(vx::World::Current());
    if (sdk && m_Tokens.size() == 7)
    {
        sdk->OnRewardedAdLoaded.Remove(m_Tokens[0]);
        sdk->OnRewardedAdLoadFailed.Remove(m_Tokens[1]);
        sdk->OnRewardedAdFailedToDisplay.Remove(m_Tokens[2]);
        sdk->OnRewardedAdDisplayed.Remove(m_Tokens[3]);
        sdk->OnRewardedAdClicked.Remove(m_Tokens[4]);
        sdk->OnRewardedAdHidden.Remove(m_Tokens[5]);
        sdk->OnRewardedAdReceivedReward.Remove(m_Tokens[6]);
    }
    // Emptying the list also lets a later Initialize subscribe again.
    m_Tokens.clear();
}

// Falls back to an own hub when no request has supplied one or a show passed null. It takes the
// global listeners as they are at that moment, so one added to the global hub later isn't in it.
// Its placement stays "None".
RewardVideoEvents* MAXRewardVideo::Hub()
{
    if (!m_RewardVideoEventsDummy)
    {
        m_OwnHub = std::make_unique<RewardVideoEvents>();
        m_OwnHub->InjectCallBacks(AdsManagerBase::RewardVideoEventsGlobal, true);
        m_RewardVideoEventsDummy = m_OwnHub.get();
    }
    return m_RewardVideoEventsDummy;
}

void MAXRewardVideo::LoadRewardVideo()
{
    Sdk().LoadRewardedAd(AdUnitId());
}

bool MAXRewardVideo::IsRewardVideoAvailable()
{
    return Sdk().IsRewardedAdReady(AdUnitId());
}

void MAXRewardVideo::ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd)
{
    // The hub is borrowed, not owned: the caller must keep it alive until the close has been
    // raised, which comes after the video is hidden.
    m_RewardVideoEventsDummy = i_RewardVideoEvents;
    if (i_IsDummyAd)
    {
        // The displayed step only; the test screens simulate the reward and the close.
        Run(&MAXRewardVideo::HandleDisplayed);
        return;
    }
    // Nothing ready: nothing happens (the ads manager asked for availability first).
    if (IsRewardVideoAvailable())
        Sdk().ShowRewardedAd(AdUnitId(), Hub()->PlacementId);
}

void MAXRewardVideo::HandleLoaded()
{
    // Starts the back-off over, so the next failure waits 2 seconds again.
    m_RetryAttempt = 0;
}

void MAXRewardVideo::HandleLoadFailed()
{
    ++m_RetryAttempt;
    // The exponent is capped at 4: the third failure in a row waits 2^3 = 8 seconds, while the
    // fifth gives min(4, 5) = 4 and so 16.
    m_RetryDelay = std::pow(2.0, std::min(4, m_RetryAttempt));
    Run(&MAXRewardVideo::LoadRewardVideo, static_cast<float>(m_RetryDelay));
}

// The mute here is undone by the close or by a display failure, so a new way for a video to end
// must unmute too.
void MAXRewardVideo::HandleDisplayed()
{
    AudioUtils::MuteAllAudioSources();
    Hub()->OnOpened();
}

void MAXRewardVideo::HandleReward()
{
    m_IsRVSuccess = true;
    Hub()->OnSuccess();
}

void MAXRewardVideo::ScheduleClose()
{
    const vx::Handle<MAXRewardVideo> self(this);
    MainThreadDispatcher::Enqueue(
        [self]
        {
            MAXRewardVideo* p = self.Get();
            if (!p)
                return;
            // The flag is read before it is cleared; clearing it first would report each close as
            // unrewarded, and not clearing it would carry the success over to the next video.
            p->Hub()->OnClosed(p->m_IsRVSuccess);
            p->m_IsRVSuccess = false;
            AudioUtils::UnmuteAllAudioSources();
        },
        k_CloseDelaySeconds);
    // Requested at once rather than inside the delayed entry, so the next load doesn't wait for
    // the close.
    LoadRewardVideo();
}

// Raises no close itself, so it has to lift the mute on its own.
void MAXRewardVideo::HandleDisplayFailed(const IAdNetworkError& i_Error)
{
    Hub()->OnFailed(i_Error);
    AudioUtils::UnmuteAllAudioSources();
}

void MAXRewardVideo::SimulateShownSuccessAndClose()
{
    Hub();
    // Both steps run in one drain, reward first, and the close is delayed beyond it, so the
    // listeners get success and then a close with true.
    Run(&MAXRewardVideo::HandleReward);
    Run(&MAXRewardVideo::ScheduleClose);
}

void MAXRewardVideo::SimulateFailedRewardVideoLoad()
{
    Hub();
    const vx::Handle<MAXRewardVideo> self(this);
    MainThreadDispatcher::Enqueue(
        [self]
        {
            if (MAXRewardVideo* p = self.Get())
                p->HandleDisplayFailed(IAdNetworkError(100, AdUnitId()));
        });
    // Queued after the failure, so the hub sees the failure first and the close last. That close
    // passes on the flag as it stands, which is false unless a reward came since the previous
    // close.
    Run(&MAXRewardVideo::LoadRewardVideo);
    Run(&MAXRewardVideo::ScheduleClose);
}

} // namespace TavroGamesSDKSlim
