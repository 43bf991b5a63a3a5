#include "sdk/ads/IronSourceMediation.h"

#include "platform/core/GameObject.h"

namespace TavroGamesSDKSlim
{

namespace
{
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

void IronSourceMediation::SetRefs()
{
    Fill(gameObject(), m_IronSourceBanner);
    Fill(gameObject(), m_IronSourceInterstitial);
    Fill(gameObject(), m_IronSourceRewardVideo);
}

IBanner* IronSourceMediation::Banner()
{
    return Fill(gameObject(), m_IronSourceBanner);
}
IInterstitial* IronSourceMediation::Interstitial()
{
    return Fill(gameObject(), m_IronSourceInterstitial);
}
IRewardVideo* IronSourceMediation::RewardVideo()
{
    return Fill(gameObject(), m_IronSourceRewardVideo);
}

// There is no authoring editor here, so the parts are always asked.
bool IronSourceMediation::IsInterstitialAvailable()
{
    return Interstitial()->IsInterstitialAvailable();
}
bool IronSourceMediation::IsRewardVideoAvailable()
{
    return RewardVideo()->IsRewardVideoAvailable();
}
void IronSourceMediation::ShowBanner(BannerEvents* i_BannerEvents)
{
    Banner()->ShowBanner(i_BannerEvents);
}
void IronSourceMediation::ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd)
{
    Interstitial()->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}
void IronSourceMediation::ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd)
{
    RewardVideo()->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}
void IronSourceMediation::HideBanner()
{
    Banner()->HideBanner();
}
void IronSourceMediation::DestroyBanner()
{
    Banner()->DestroyBanner();
}
void IronSourceMediation::LoadInterstitial()
{
    Interstitial()->LoadInterstitial();
}

} // namespace TavroGamesSDKSlim
