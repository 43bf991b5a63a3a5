/*
 * Serves a mediation adapter with no SDK behind it. Its parts are found or added on demand, and
 * start-up completes inside Init. Banner requests raise their hub before the call returns.
 */
#include "sdk/ads/DranicMediation.h"

#include "platform/core/GameObject.h"
#include "sdk/ads/BannerEvents.h"

namespace TavroGamesSDKSlim
{

namespace
{
// Keeps a filled handle, else takes what the child search finds, and adds a component only when
// there is none, so repeated calls make no duplicates.
template <class T>
T* Fill(vx::GameObject* i_Object, vx::Handle<T>& io_Ref)
{
    if (!io_Ref.Get())
    {
        T* found = i_Object->GetComponentInChildren<T>(true);
        io_Ref.Reset(found ? found : i_Object->AddComponent<T>());
    }
    return io_Ref.Get();
}
} // namespace

void DranicBanner::ShowBanner(BannerEvents* i_BannerEvents)
{
    m_BannerEventsDummy = i_BannerEvents;
    m_IsBannerRequested = true;
    if (m_BannerEventsDummy)
        m_BannerEventsDummy->OnShown();
}

void DranicBanner::HideBanner()
{
    // Before any ShowBanner, or after one given null, there is no hub to tell.
    if (!m_BannerEventsDummy)
        return;
    m_BannerEventsDummy->OnDestroyed();
    m_BannerEventsDummy->OnHidden();
}

void DranicMediation::SetRefs()
{
    Fill(gameObject(), m_VorsenaBanner);
    Fill(gameObject(), m_VorsenaInterstitial);
    Fill(gameObject(), m_VorsenaRewardVideo);
}

IBanner* DranicMediation::Banner()
{
    return Fill(gameObject(), m_VorsenaBanner);
}
IInterstitial* DranicMediation::Interstitial()
{
    return Fill(gameObject(), m_VorsenaInterstitial);
}
IRewardVideo* DranicMediation::RewardVideo()
{
    return Fill(gameObject(), m_VorsenaRewardVideo);
}

void DranicMediation::Init(Action i_InitializedCallback)
{
    if (i_InitializedCallback)
        m_OnInitializedCallback.AddFn(std::move(i_InitializedCallback));
    Banner()->Initialize();
    Interstitial()->Initialize();
    RewardVideo()->Initialize();
    // Set before the raise, so listeners already see IsInit true.
    m_IsInit = true;
    m_OnInitializedCallback.Raise();
}

} // namespace TavroGamesSDKSlim
