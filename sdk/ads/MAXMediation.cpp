/*
 * Starts the mediation SDK, waits for its initialised event and then brings up the banner,
 * interstitial and rewarded parts one after another. Both SDK listeners only enqueue work on
 * MainThreadDispatcher, so the adapter's own state changes in the main thread's drain. The parts
 * are reached through handles that are filled on demand, so each accessor works whether or not
 * SetRefs has run before. The tokens gathered by Init are what OnDestroy needs to unsubscribe.
 */
#include "sdk/ads/MAXMediation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"
#include "sdk/ads/MAXBanner.h"
#include "sdk/ads/MAXInterstitial.h"
#include "sdk/ads/MAXRewardVideo.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace TavroGamesSDKSlim
{

namespace
{
// Keeps a reference that still resolves; otherwise takes a part found on the object or its
// children, and adds one only when that search finds none, so repeated calls don't pile up parts.
template <class T>
void Fill(vx::GameObject* i_Object, vx::Handle<T>& io_Ref)
{
    if (io_Ref.Get())
        return;
    T* found = i_Object->GetComponentInChildren<T>(true);
    io_Ref.Reset(found ? found : i_Object->AddComponent<T>());
}
} // namespace

void MAXMediation::SetRefs()
{
    Fill(gameObject(), m_MAXBanner);
    Fill(gameObject(), m_MAXInterstitial);
    Fill(gameObject(), m_MAXRewardVideo);
}

MAXBanner* MAXMediation::BannerPart()
{
    SetRefs();
    return m_MAXBanner.Get();
}
MAXInterstitial* MAXMediation::InterstitialPart()
{
    SetRefs();
    return m_MAXInterstitial.Get();
}
MAXRewardVideo* MAXMediation::RewardVideoPart()
{
    SetRefs();
    return m_MAXRewardVideo.Get();
}
IBanner* MAXMediation::Banner()
{
    return BannerPart();
}
IInterstitial* MAXMediation::Interstitial()
{
    return InterstitialPart();
}
IRewardVideo* MAXMediation::RewardVideo()
{
    return RewardVideoPart();
}

void MAXMediation::Init(Action i_InitializedCallback)
{
    if (i_InitializedCallback)
        m_OnInitializedCallback.AddFn(std::move(i_InitializedCallback));
    vx::MediationSdk& sdk = vx::MediationSdk::Of(vx::World::Current());
    // The token list doubles as the subscribed flag: a second Init still adds its callback and
    // calls the SDK, but doesn't subscribe again, which would run both steps twice per event.
    if (m_Tokens.empty())
    {
        const vx::Handle<MAXMediation> self(this);
        m_Tokens.push_back(sdk.OnSdkInitialized.Add(
            [self](const vx::MediationSdkConfiguration& i_Configuration)
            {
                // The configuration is captured by value because the entry runs after this
                // listener has returned.
                MainThreadDispatcher::Enqueue(
                    [self, i_Configuration]
                    {
                        if (MAXMediation* m = self.Get())
                            m->HandleSdkInitialized(i_Configuration);
                    });
            }));
        m_Tokens.push_back(sdk.OnInterstitialAdLoaded.Add(
            [self](const std::string&, const vx::MediationAdInfo&)
            {
                MainThreadDispatcher::Enqueue(
                    [self]
                    {
                        if (MAXMediation* m = self.Get())
                            m->RaiseOnInterstitialAdReadyEvent();
                    });
            }));
    }
    sdk.SetSdkKey(GameSettings::Instance()->AdsMediation.MAXSDKKey);
    sdk.InitializeSdk();
}

void MAXMediation::HandleSdkInitialized(const vx::MediationSdkConfiguration& i_Configuration)
{
    // The network is told the user consented before the consent screen is answered.
    vx::MediationSdk::Of(vx::World::Current()).SetHasUserConsent(true);
    const bool consentMayApply = i_Configuration.ConsentDialogState == vx::eConsentDialogState::Unknown ||
                                 i_Configuration.ConsentDialogState == vx::eConsentDialogState::Applies;
    if (GameConfig::Instance()->Menus.GDPR.IsGDPRRequired &&
        !StorageManager::Instance()->IsGDPRConsentGiven() && consentMayApply)
        MenuManager::Instance()->OpenMenuScreen("Screen_GDPR");
    SetRefs();
    const vx::Handle<MAXMediation> self(this);
    // Each start looks the adapter up again when it is due, so destroying the adapter in between
    // drops the starts still waiting.
    auto later = [self](float i_Delay, void (*i_Step)(MAXMediation&))
    {
        MainThreadDispatcher::Enqueue(
            [self, i_Step]
            {
                if (MAXMediation* m = self.Get())
                    i_Step(*m);
            },
            i_Delay);
    };
    // The wait counts from this step, not from Init: with m_DelayInit at 2 the parts start after
    // 2, 7 and 11 seconds.
    const float delay = static_cast<float>(m_DelayInit);
    later(delay, [](MAXMediation& m) { m.BannerPart()->Initialize(); });
    later(delay + 5.0f, [](MAXMediation& m) { m.InterstitialPart()->Initialize(); });
    later(delay + 9.0f, [](MAXMediation& m) { m.RewardVideoPart()->Initialize(); });
    // Set and announced while the starts above are still queued, so a listener can't expect a part
    // to be initialised yet.
    m_IsInit = true;
    RaiseOnInitializedCallback();
}

void MAXMediation::OnDestroy()
{
    vx::MediationSdk* sdk = vx::MediationSdk::FindIn(vx::World::Current());
    // Init pushes the tokens in this order, so a listener added there needs its index and the
    // count changed here.
    if (sdk && m_Tokens.size() == 2)
    {
        sdk->OnSdkInitialized.Remove(m_Tokens[0]);
        sdk->OnInterstitialAdLoaded.Remove(m_Tokens[1]);
    }
    m_Tokens.clear();
}

void MAXMediation::ShowMediationDebugger()
{
    vx::MediationSdk::Of(vx::World::Current()).ShowMediationDebugger();
}

} // namespace TavroGamesSDKSlim
