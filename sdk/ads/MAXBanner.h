// The banner part of the MAX adapter: creates the SDK's banner at the bottom centre on the
// first request since the last destroy, shows, hides and destroys it, and raises the request's
// hub. A load failure is reported once (no retry).
// Depends on: sdk/ads (IBanner, BannerEvents), platform/core (Component); the SDK in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "sdk/ads/BannerEvents.h"
#include "sdk/ads/IBanner.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TavroGamesSDKSlim
{

class MAXBanner : public vx::ComponentT<MAXBanner>, public IBanner
{
public:
    MAXBanner() = default;
    // A copy takes the placements, not the request state.
    MAXBanner(const MAXBanner& i_Other)
        : ComponentT<MAXBanner>(i_Other), IBanner(i_Other), AndroidPlacementId(i_Other.AndroidPlacementId),
          IOSPlacementId(i_Other.IOSPlacementId)
    {
    }

    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override;
    void ShowBanner(BannerEvents* i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SimulateFailedBannerLoad() override;
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    void OnDestroy() override;

    bool IsBannerRequested() const { return m_IsBannerRequested; }
    // The ad unit of this platform, from the settings.
    static std::string AdUnitId();

private:
    void HandleLoadFailed(const std::string& i_AdUnit, int i_Code);
    BannerEvents* Hub();

    BannerEvents* m_BannerEventsDummy = nullptr;
    std::unique_ptr<BannerEvents> m_OwnHub;
    bool m_IsBannerRequested = false;
    std::uint32_t m_LoadFailedToken = 0;
};

} // namespace TavroGamesSDKSlim
