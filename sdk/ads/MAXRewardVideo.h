// The rewarded-video part of the MAX adapter: loads (from its start-up on) and shows the SDK's
// rewarded video, retries a failed load after 2, 4, 8, 16, 16 ... seconds, mutes the game's
// audio while the video plays, and raises the request's hub on the main thread. The close
// waits 0.05 s of real time after the hide, so a reward the SDK reports around the hide is
// counted first: a video closes with success exactly when its reward arrived.
// Depends on: sdk/ads (IRewardVideo, RewardVideoEvents), platform/core; the SDK in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "sdk/ads/IRewardVideo.h"
#include "sdk/ads/RewardVideoEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class IAdNetworkError;

class MAXRewardVideo : public vx::ComponentT<MAXRewardVideo>, public IRewardVideo
{
public:
    MAXRewardVideo() = default;
    MAXRewardVideo(const MAXRewardVideo& i_Other) : ComponentT<MAXRewardVideo>(i_Other), IRewardVideo(i_Other)
    {
    }

    static constexpr float k_CloseDelaySeconds = 0.05f;

    void Initialize() override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(RewardVideoEvents* i_RewardVideoEvents, bool i_IsDummyAd) override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedRewardVideoLoad() override;
    void OnDestroy() override;
    void LoadRewardVideo();

    int RetryAttempt() const { return m_RetryAttempt; }
    double RetryDelay() const { return m_RetryDelay; }
    bool IsRVSuccess() const { return m_IsRVSuccess; }
    static std::string AdUnitId();

private:
    // Main thread, through the dispatcher.
    void HandleLoaded();
    void HandleLoadFailed();
    void HandleDisplayed();
    void HandleReward();
    // The hidden step: schedules the close, then asks for the next video.
    void ScheduleClose();
    void HandleDisplayFailed(const IAdNetworkError& i_Error);
    void Run(void (MAXRewardVideo::*i_Step)(), float i_Delay = 0.0f);
    RewardVideoEvents* Hub();

    RewardVideoEvents* m_RewardVideoEventsDummy = nullptr;
    std::unique_ptr<RewardVideoEvents> m_OwnHub;
    bool m_IsRVSuccess = false;
    int m_RetryAttempt = 0;
    double m_RetryDelay = 0.0;
    std::vector<std::uint32_t> m_Tokens;
};

} // namespace TavroGamesSDKSlim
