// The button that plays a rewarded video: it follows the video's availability through the ads
// manager (enabled only while one is loaded; otherwise the disabled look), asks for the video
// with its placement on a click and reports the request's result and the video's outcome.
// Depends on: sdk/ui (ExtendedButton_FadeAnim), sdk/ads (AdsManagerBase, eRewardVideoCallResult).
#pragma once

#include "sdk/ads/RewardVideoCallResult.h"
#include "sdk/ui/ExtendedButton.h"

#include <functional>
#include <string>

namespace TavroGamesSDKSlim
{

using RewardVideoResultAction = std::function<void(eRewardVideoCallResult)>;

class ExtendedButton_RV : public vx::ComponentT<ExtendedButton_RV, ExtendedButton_FadeAnim>
{
public:
    friend void RemapFields(ExtendedButton_RV&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ExtendedButtonFields(v);
        v("DisableButtonAfterAdShown", DisableButtonAfterAdShown);
        v("DisableVisualOnClick", DisableVisualOnClick);
    }

    // After a video paid out the button stops following availability and stays disabled.
    bool DisableButtonAfterAdShown = true;
    // False: the look is forced back to normal on manual changes and while a video shows.
    bool DisableVisualOnClick = true;

    // Follows availability from now on. Nothing when already set up.
    void Setup(RewardVideoResultAction i_RewardVideoCallResult, ButtonAction i_CloseWithSuccessCallback,
               ButtonAction i_CloseWithFailCallback, std::string i_PlacementID,
               InteractivityAction i_OnInteractivityChanged = {});
    // Fades in first (see ExtendedButton_FadeAnim) and follows availability once the fade's
    // delay has passed. Nothing when already set up.
    void Setup(const TweenData& i_TweenData, RewardVideoResultAction i_RewardVideoCallResult,
               ButtonAction i_CloseWithSuccessCallback, ButtonAction i_CloseWithFailCallback,
               std::string i_PlacementID, InteractivityAction i_OnInteractivityChanged = {});

    void OnDisable() override;
    void ResetState() override;
    // True: follow availability; false: stop following and disable.
    void SetInteractable(bool i_Value) override;
    void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) override;
    void OnFadeAnimDelayCallback() override;
    virtual void onRewardVideoAvailabilityChange(bool i_IsAvailable);

    bool IsShowingAd() const { return m_IsShowingAd; }
    bool IsFollowingAvailability() const { return m_IsAutoInteractivityEventSetup; }
    const std::string& PlacementID() const { return m_PlacementID; }

private:
    void SetupCommon(RewardVideoResultAction i_RewardVideoCallResult, ButtonAction i_CloseWithSuccessCallback,
                     ButtonAction i_CloseWithFailCallback, std::string i_PlacementID,
                     InteractivityAction i_OnInteractivityChanged);
    void StartFollowing();
    void StopFollowing();
    // The base change, then the look rule of DisableVisualOnClick.
    void ChangeInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason);
    void OnClickShowVideo();
    void OnVideoClosedWithReward();
    void OnVideoClosedWithoutReward();
    static bool IsVideoLoaded();

    bool m_IsShowingAd = false;
    bool m_IsAutoInteractivityEventSetup = false;
    std::string m_PlacementID;
    RewardVideoResultAction m_OnResult;
    ButtonAction m_OnSuccess;
    ButtonAction m_OnFail;
};

} // namespace TavroGamesSDKSlim
