/*
 * Drives one SDK banner and reports its life to a hub. Initialize subscribes to load failures and
 * OnDestroy unsubscribes; in between, show, hide and destroy call the SDK first and then raise the
 * hub. Hub supplies a fallback built from the global callbacks when a request brought none.
 */
#include "sdk/ads/MAXBanner.h"

#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/IAdNetworkError.h"
#include "sdk/ads/MAXMediation.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/core/GameSettings.h"

namespace TavroGamesSDKSlim
{

std::string MAXBanner::AdUnitId()
{
    const AdsMediationEditor& s = GameSettings::Instance()->AdsMediation;
    return MAXMediation::IsAndroidPlatform() ? s.MAXBannerAdUnitIdAndroid : s.MAXBannerAdUnitIdIOS;
}

void MAXBanner::Initialize()
{
    // Token 0 stands for not subscribed, so a second call does not add a second listener.
    if (m_LoadFailedToken != 0)
        return;
    vx::Handle<MAXBanner> self(this);
    m_LoadFailedToken = vx::MediationSdk::Of(vx::World::Current())
                            .OnBannerAdLoadFailed.Add(
                                [self](const std::string& i_AdUnit, int i_Code)
                                {
                                    // Hub listeners run on the main thread, so the failure goes
                                    // through the dispatcher like every other callback.
                                    MainThreadDispatcher::Enqueue(
                                        [self, i_AdUnit, i_Code]
                                        {
                                            // The component may be gone by the time the queued
                                            // work runs; the failure is then dropped.
                                            if (MAXBanner* b = self.Get())
                                                b->HandleLoadFailed(i_AdUnit, i_Code);
                                        });
                                });
}

void MAXBanner::OnDestroy()
{
    // Uses FindIn and tests for null, since the SDK may already be gone at teardown.
    if (m_LoadFailedToken != 0)
        if (vx::MediationSdk* sdk = vx::MediationSdk::FindIn(vx::World::Current()))
            sdk->OnBannerAdLoadFailed.Remove(m_LoadFailedToken);
    m_LoadFailedToken = 0;
}

BannerEvents* MAXBanner::Hub()
{
    if (!m_BannerEventsDummy)
    {
        // The fallback hub is owned here, while m_BannerEventsDummy only points at it. Its
        // placement stays "None", as InjectCallBacks copies lists only.
        m_OwnHub = std::make_unique<BannerEvents>();
        m_OwnHub->InjectCallBacks(AdsManagerBase::BannerEventsGlobal, true);
        m_BannerEventsDummy = m_OwnHub.get();
    }
    return m_BannerEventsDummy;
}

void MAXBanner::ShowBanner(BannerEvents* i_BannerEvents)
{
    m_BannerEventsDummy = i_BannerEvents;
    vx::MediationSdk& sdk = vx::MediationSdk::Of(vx::World::Current());
    const std::string unit = AdUnitId();
    // Only the first request since a destroy creates the banner. A show after HideBanner reuses
    // it, along with the placement set at creation.
    if (!m_IsBannerRequested)
    {
        m_IsBannerRequested = true;
        sdk.DestroyBanner(unit);
        sdk.CreateBanner(unit, vx::eBannerPosition::BottomCenter);
        sdk.SetBannerBackgroundColor(unit, 0xffffffffu);
        const std::string& placement = Hub()->PlacementId;
        // A hub with "None" gives the default "banner_android"; one with "home" gives "home".
        sdk.SetBannerPlacement(unit, placement == "None" ? AndroidPlacementId : placement);
    }
    sdk.ShowBanner(unit);
    Hub()->OnShown();
}

void MAXBanner::HideBanner()
{
    vx::MediationSdk::Of(vx::World::Current()).HideBanner(AdUnitId());
    Hub()->OnHidden();
}

void MAXBanner::DestroyBanner()
{
    vx::MediationSdk::Of(vx::World::Current()).DestroyBanner(AdUnitId());
    // Cleared before the events are raised, so a listener that shows again gets a newly created
    // banner.
    m_IsBannerRequested = false;
    BannerEvents* hub = Hub();
    hub->OnDestroyed();
    hub->OnHidden();
}

void MAXBanner::HandleLoadFailed(const std::string& i_AdUnit, int i_Code)
{
    // The ad unit id travels as the error's description.
    Hub()->OnFailed(IAdNetworkError(i_Code, i_AdUnit));
}

void MAXBanner::SimulateFailedBannerLoad()
{
    // Calls the handler directly, so the hub is raised before this returns, without the
    // dispatcher.
    HandleLoadFailed(AdUnitId(), 100);
}

} // namespace TavroGamesSDKSlim
