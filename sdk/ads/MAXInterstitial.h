// The interstitial part of the MAX adapter: loads and shows the SDK's interstitial, retries a
// failed load after 2, 4, 8, 16, 16 ... seconds, mutes the game's audio while the ad is up, and
// raises the request's hub on the main thread.
// Depends on: sdk/ads (IInterstitial, InterstitialEvents), platform/core; the SDK in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "sdk/ads/IInterstitial.h"
#include "sdk/ads/InterstitialEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class IAdNetworkError;

class MAXInterstitial : public vx::ComponentT<MAXInterstitial>, public IInterstitial
{
public:
    MAXInterstitial() = default;
    // A copy takes the placements, not the request state.
    MAXInterstitial(const MAXInterstitial& i_Other)
        : ComponentT<MAXInterstitial>(i_Other), IInterstitial(i_Other),
          AndroidPlacementId(i_Other.AndroidPlacementId), IOSPlacementId(i_Other.IOSPlacementId)
    {
    }

    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(InterstitialEvents* i_InterstitialEvents, bool i_IsDummyAd) override;
    void LoadInterstitial() override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedInterstitialLoad() override;
    void OnDestroy() override;

    int RetryAttempt() const { return m_RetryAttempt; }
    double RetryDelay() const { return m_RetryDelay; }
    static std::string AdUnitId();

private:
    // Main thread, through the dispatcher.
    void HandleLoaded();
    void HandleLoadFailed();
    void HandleDisplayed();
    void HandleHidden();
    void HandleDisplayFailed(const IAdNetworkError& i_Error);
    InterstitialEvents* Hub();

    InterstitialEvents* m_InterstitialEventsDummy = nullptr;
    std::unique_ptr<InterstitialEvents> m_OwnHub;
    int m_RetryAttempt = 0;
    double m_RetryDelay = 0.0;
    std::vector<std::uint32_t> m_Tokens;
};

} // namespace TavroGamesSDKSlim
