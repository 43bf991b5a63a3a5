/*
 * Runs interstitials through the mediation SDK: load, show, report to a hub, load again.
 * Initialize subscribes five handlers, which the dispatcher runs later on the main thread, but it
 * starts no load itself. ShowInterstitial sets the hub that those handlers raise until the next
 * request. A failed load is retried after a growing delay, and a closed or undisplayable ad leads
 * straight to the next load.
 */
#include "sdk/ads/MAXInterstitial.h"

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

std::string MAXInterstitial::AdUnitId()
{
    const AdsMediationEditor& s = GameSettings::Instance()->AdsMediation;
    return MAXMediation::IsAndroidPlatform() ? s.MAXInterstitialAdUnitIdAndroid
                                             : s.MAXInterstitialAdUnitIdIOS;
}

void MAXInterstitial::Initialize()
{
    // Tokens present mean the handlers are subscribed; adding them twice would run each one twice
    // per event.
    if (!m_Tokens.empty())
        return;
    vx::MediationSdk& sdk = Sdk();
    const vx::Handle<MAXInterstitial> self(this);
    // Every callback is taken to the main thread; the adapter's state lives there only.
    auto onMain = [self](void (MAXInterstitial::*i_Handler)())
    {
        MainThreadDispatcher::Enqueue(
            [self, i_Handler]
            {
                if (MAXInterstitial* p = self.Get())
                    (p->*i_Handler)();
            });
    };
    // The order of these five additions is fixed: OnDestroy removes the tokens by index.
    m_Tokens.push_back(sdk.OnInterstitialLoaded.Add([onMain](const std::string&)
                                                    { onMain(&MAXInterstitial::HandleLoaded); }));
    m_Tokens.push_back(sdk.OnInterstitialLoadFailed.Add([onMain](const std::string&, int)
                                                        { onMain(&MAXInterstitial::HandleLoadFailed); }));
    // Needs its own lambda because the handler takes an argument. The ad unit is captured by
    // value, as the queued work may outlive the referenced string.
    m_Tokens.push_back(sdk.OnInterstitialAdFailedToDisplay.Add(
        [self](const std::string& i_AdUnit, int i_Code)
        {
            MainThreadDispatcher::Enqueue(
                [self, i_AdUnit, i_Code]
                {
                    if (MAXInterstitial* p = self.Get())
                        p->HandleDisplayFailed(IAdNetworkError(i_Code, i_AdUnit));
                });
        }));
    m_Tokens.push_back(sdk.OnInterstitialDisplayed.Add([onMain](const std::string&)
                                                       { onMain(&MAXInterstitial::HandleDisplayed); }));
    m_Tokens.push_back(sdk.OnInterstitialHidden.Add([onMain](const std::string&)
                                                    { onMain(&MAXInterstitial::HandleHidden); }));
}

void MAXInterstitial::OnDestroy()
{
    vx::MediationSdk* sdk = vx::MediationSdk::FindIn(vx::World::Current());
    // The indexes below are valid only for a full set of five; an empty list means Initialize
    // never ran.
    if (sdk && m_Tokens.size() == 5)
    {
        sdk->OnInterstitialLoaded.Remove(m_Tokens[0]);
        sdk->OnInterstitialLoadFailed.Remove(m_Tokens[1]);
        sdk->OnInterstitialAdFailedToDisplay.Remove(m_Tokens[2]);
        sdk->OnInterstitialDisplayed.Remove(m_Tokens[3]);
        sdk->OnInterstitialHidden.Remove(m_Tokens[4]);
    }
    // Emptied even without an SDK, so a later Initialize can subscribe again.
    m_Tokens.clear();
}

InterstitialEvents* MAXInterstitial::Hub()
{
    // With no hub from a request, builds one from the global callbacks as they are now; later
    // changes to the globals do not reach it.
    if (!m_InterstitialEventsDummy)
    {
        m_OwnHub = std::make_unique<InterstitialEvents>();
        m_OwnHub->InjectCallBacks(AdsManagerBase::InterstitialEventsGlobal, true);
        m_InterstitialEventsDummy = m_OwnHub.get();
    }
    return m_InterstitialEventsDummy;
}

bool MAXInterstitial::IsInterstitialAvailable()
{
    return Sdk().IsInterstitialReady(AdUnitId());
}

void MAXInterstitial::LoadInterstitial()
{
    Sdk().LoadInterstitial(AdUnitId());
}

void MAXInterstitial::ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd)
{
    // A null hub is allowed here and makes the Hub call build the fallback.
    m_InterstitialEventsDummy = i_InterstitialEvents;
    InterstitialEvents* hub = Hub();
    // A dummy ad reports only the opening and leaves the SDK untouched; no display or close
    // follows from here.
    if (i_IsDummyAd)
    {
        hub->OnOpened();
        return;
    }
    // With nothing ready, the request turns into a load and no hub event is raised. The ad is not
    // shown when that load finishes.
    if (!IsInterstitialAvailable())
    {
        LoadInterstitial();
        return;
    }
    // Every platform shows under the Android placement when the request names none.
    Sdk().ShowInterstitial(AdUnitId(), hub->PlacementId == "None" ? AndroidPlacementId : hub->PlacementId);
    hub->OnOpened();
}

void MAXInterstitial::HandleLoaded()
{
    // Puts the next failure back to the shortest delay.
    m_RetryAttempt = 0;
}

void MAXInterstitial::HandleLoadFailed()
{
    ++m_RetryAttempt;
    // Doubles per failure up to the fourth: attempts 1, 2, 3 and 4 give 2, 4, 8 and 16, and later
    // ones stay at 16.
    m_RetryDelay = std::pow(2.0, std::min(4, m_RetryAttempt));
    const vx::Handle<MAXInterstitial> self(this);
    MainThreadDispatcher::Enqueue(
        [self]
        {
            // Checked when the delay is over, as the component may have been destroyed meanwhile.
            if (MAXInterstitial* p = self.Get())
                p->LoadInterstitial();
        },
        static_cast<float>(m_RetryDelay));
}

void MAXInterstitial::HandleDisplayed()
{
    Hub()->OnShownSuccess();
    // Paired with the unmute in HandleHidden; muting on display rather than on request keeps sound
    // on if the ad fails to appear.
    AudioUtils::MuteAllAudioSources();
}

void MAXInterstitial::HandleHidden()
{
    // Requested before the listeners run, so the next ad is already on its way when they hear of
    // the close.
    LoadInterstitial();
    Hub()->OnClosed();
    AudioUtils::UnmuteAllAudioSources();
}

void MAXInterstitial::HandleDisplayFailed(const IAdNetworkError& i_Error)
{
    // No audio change is needed, since muting happens only once an ad is displayed.
    Hub()->OnShownFailed(i_Error);
    LoadInterstitial();
}

// Runs the real handlers in their normal order, so audio is muted and unmuted again and a real
// load is requested.
void MAXInterstitial::SimulateShownSuccessAndClose()
{
    Hub();
    HandleDisplayed();
    HandleHidden();
}

void MAXInterstitial::SimulateFailedInterstitialLoad()
{
    Hub();
    // Counts as a real failure: the attempt number rises and a delayed load is queued, but no hub
    // event is raised.
    HandleLoadFailed();
}

} // namespace TavroGamesSDKSlim
