/*
 * Finds or adds the adapter's three format parts, all together in SetRefs or singly when an
 * accessor is called.
 */
#include "sdk/ads/IronSourceMediation.h"

#include "platform/core/GameObject.h"

namespace TavroGamesSDKSlim
{

namespace
{
// The child search comes before adding, so a part already set up there is used and not doubled. A
// filled handle is returned without any search.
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

} // namespace TavroGamesSDKSlim
