/*
 * Gives adapters default format requests: each call fetches the part through the virtual Banner,
 * Interstitial or RewardVideo and passes its arguments on unchanged. The part is asked for on
 * every call, so a replaced one is picked up at once. Those accessors must not return null, as
 * their results are used unchecked.
 */
#include "sdk/ads/IMediationNetwork.h"

#include "sdk/ads/IBanner.h"
#include "sdk/ads/IInterstitial.h"
#include "sdk/ads/IRewardVideo.h"

namespace TavroGamesSDKSlim
{

bool IMediationNetwork::IsInterstitialAvailable()
{
    return Interstitial()->IsInterstitialAvailable();
}
bool IMediationNetwork::IsRewardVideoAvailable()
{
    return RewardVideo()->IsRewardVideoAvailable();
}
void IMediationNetwork::ShowBanner(BannerEvents* i_BannerEvents)
{
    Banner()->ShowBanner(i_BannerEvents);
}
void IMediationNetwork::ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd)
{
    Interstitial()->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}
void IMediationNetwork::ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd)
{
    RewardVideo()->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}
void IMediationNetwork::HideBanner()
{
    Banner()->HideBanner();
}
void IMediationNetwork::DestroyBanner()
{
    Banner()->DestroyBanner();
}
void IMediationNetwork::LoadInterstitial()
{
    Interstitial()->LoadInterstitial();
}

} // namespace TavroGamesSDKSlim
