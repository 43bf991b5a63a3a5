// The adapter of the MAX-style mediation SDK: starts the SDK with the settings' key, asks for
// the consent screen where the SDK says consent applies, initialises its three format parts
// 5, 10 and 14 seconds after the start, and forwards the ads manager's requests to them.
// Depends on: sdk/ads (IMediationNetwork, the MAX parts), platform/core; the SDK in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/ads/IMediationNetwork.h"

#include <cstdint>
#include <vector>

namespace vx
{
struct MediationSdkConfiguration;
}

namespace TavroGamesSDKSlim
{

class MAXBanner;
class MAXInterstitial;
class MAXRewardVideo;

class MAXMediation : public vx::ComponentT<MAXMediation>, public IMediationNetwork
{
public:
    MAXMediation() = default;
    // A copy (a template's) takes the settings, not the running state or the listeners.
    MAXMediation(const MAXMediation& i_Other)
        : ComponentT<MAXMediation>(i_Other), IMediationNetwork(i_Other), m_DelayInit(i_Other.m_DelayInit)
    {
    }

    // The desktop build is not Android: the iOS ad units are used (placements stay Android's).
    static constexpr bool IsAndroidPlatform() { return false; }

    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    void Init(Action i_InitializedCallback) override;
    void OnValidate() override { SetRefs(); }
    // Fills empty part references from this object and its children; adds a missing part here.
    void SetRefs() override;
    void ShowMediationDebugger() override;
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    vx::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    vx::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    IBanner* Banner() override;
    IInterstitial* Interstitial() override;
    IRewardVideo* RewardVideo() override;

    MAXBanner* BannerPart();
    MAXInterstitial* InterstitialPart();
    MAXRewardVideo* RewardVideoPart();

    void Awake() override { SetRefs(); }
    void OnDestroy() override;

    int DelayInit() const { return m_DelayInit; }
    void SetDelayInit(int i_Seconds) { m_DelayInit = i_Seconds; }

private:
    void HandleSdkInitialized(const vx::MediationSdkConfiguration& i_Configuration);
    void RaiseOnInterstitialAdReadyEvent() { m_OnInterstitialAdReadyEvent.Raise(); }
    void RaiseOnInitializedCallback() { m_OnInitializedCallback.Raise(); }

    bool m_IsInit = false;
    vx::Handle<MAXBanner> m_MAXBanner;
    vx::Handle<MAXInterstitial> m_MAXInterstitial;
    vx::Handle<MAXRewardVideo> m_MAXRewardVideo;
    vx::Event<> m_OnInterstitialAdReadyEvent;
    vx::Event<> m_OnInitializedCallback;
    int m_DelayInit = 5;
    std::vector<std::uint32_t> m_Tokens;
};

} // namespace TavroGamesSDKSlim
