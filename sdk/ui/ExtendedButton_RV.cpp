/*
 * Keeps a rewarded-video button in step with whether a video is loaded and carries a click through
 * to the caller's callbacks. Either Setup stores the callbacks and hooks the click; the plain one
 * follows availability at once, the fading one when OnFadeAnimDelayCallback runs. Enabled-state
 * changes made here pass through ChangeInteractable. A click requests the video, reports the
 * result and disables the button, and the close handlers then settle its state.
 */
#include "sdk/ui/ExtendedButton_RV.h"

#include "sdk/ads/AdsManagerBase.h"

namespace TavroGamesSDKSlim
{

bool ExtendedButton_RV::IsVideoLoaded()
{
    return AdsManager::Instance()->IsRewardVideoLoaded();
}

void ExtendedButton_RV::Setup(RewardVideoResultAction i_RewardVideoCallResult,
                              ButtonAction i_CloseWithSuccessCallback, ButtonAction i_CloseWithFailCallback,
                              std::string i_PlacementID, InteractivityAction i_OnInteractivityChanged)
{
    // A repeated call is dropped whole, its new callbacks and placement included, so the click
    // handler is not added twice.
    if (m_IsSetupFlag)
        return;
    Setm_IsSetup(true);
    SetupCommon(std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), std::move(i_PlacementID),
                std::move(i_OnInteractivityChanged));
    StartFollowing();
    ChangeInteractable(IsVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::Setup(const TweenData& i_TweenData, RewardVideoResultAction i_RewardVideoCallResult,
                              ButtonAction i_CloseWithSuccessCallback, ButtonAction i_CloseWithFailCallback,
                              std::string i_PlacementID, InteractivityAction i_OnInteractivityChanged)
{
    if (m_IsSetupFlag)
        return;
    // The fading set-up marks the button set up and schedules OnFadeAnimDelayCallback, which
    // starts following availability.
    ExtendedButton_FadeAnim::Setup(i_TweenData);
    SetupCommon(std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), std::move(i_PlacementID),
                std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::SetupCommon(RewardVideoResultAction i_RewardVideoCallResult,
                                    ButtonAction i_CloseWithSuccessCallback,
                                    ButtonAction i_CloseWithFailCallback, std::string i_PlacementID,
                                    InteractivityAction i_OnInteractivityChanged)
{
    m_IsShowingAd = false;
    m_OnResult = std::move(i_RewardVideoCallResult);
    m_OnSuccess = std::move(i_CloseWithSuccessCallback);
    m_OnFail = std::move(i_CloseWithFailCallback);
    m_PlacementID = std::move(i_PlacementID);
    ExtendedButton_RV* self = this;
    onClick.AddFn([self] { self->OnClickShowVideo(); });
    if (i_OnInteractivityChanged)
        OnInteractivityChanged.AddFn(std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::StartFollowing()
{
    // Setup, SetInteractable(true) and the fade callback can all get here; the flag keeps the
    // event from being subscribed a second time.
    if (m_IsAutoInteractivityEventSetup)
        return;
    m_IsAutoInteractivityEventSetup = true;
    AdsManagerBase::OnRewardVideoAvailabilityChange.Add<&ExtendedButton_RV::onRewardVideoAvailabilityChange>(
        this);
}

void ExtendedButton_RV::StopFollowing()
{
    if (!m_IsAutoInteractivityEventSetup)
        return;
    m_IsAutoInteractivityEventSetup = false;
    AdsManagerBase::OnRewardVideoAvailabilityChange
        .Remove<&ExtendedButton_RV::onRewardVideoAvailabilityChange>(this);
}

void ExtendedButton_RV::onRewardVideoAvailabilityChange(bool i_IsAvailable)
{
    ChangeInteractable(i_IsAvailable, eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::ChangeInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason)
{
    // The qualified call skips this class's own override; an unqualified one would come back here
    // through SetInteractable and recurse without end.
    ExtendedButton::SetInteractable(i_Value, i_Reason);
    // The look is set after the base change so that it has the last word. With
    // DisableVisualOnClick false, the Manual change after a click leaves the button disabled but
    // drawn as normal; with the default true this branch does not run.
    if ((i_Reason == eButtonInteractivityChangeReason::Manual || m_IsShowingAd) && !DisableVisualOnClick)
        SetAssetsState(eButtonState::Normal);
}

void ExtendedButton_RV::SetInteractable(bool i_Value)
{
    SetInteractable(i_Value, eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason)
{
    // With true and no video loaded the button stays disabled for now, but the next availability
    // event can enable it; after false no such event reaches it.
    if (i_Value)
        StartFollowing();
    else
        StopFollowing();
    ChangeInteractable(i_Value && IsVideoLoaded(), i_Reason);
}

void ExtendedButton_RV::OnFadeAnimDelayCallback()
{
    StartFollowing();
    ChangeInteractable(IsVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::OnDisable()
{
    // A disabled button hears no availability; the reset on disable stops following too.
    ExtendedButton_FadeAnim::OnDisable();
    StopFollowing();
}

void ExtendedButton_RV::ResetState()
{
    StopFollowing();
    ExtendedButton_FadeAnim::ResetState();
}

void ExtendedButton_RV::OnClickShowVideo()
{
    // The video may close after the button is gone.
    vx::Handle<ExtendedButton_RV> self(this);
    const eRewardVideoCallResult result = AdsManager::Instance()->ShowRewardVideo(
        [self]
        {
            if (ExtendedButton_RV* button = self.Get())
                button->OnVideoClosedWithReward();
        },
        [self]
        {
            if (ExtendedButton_RV* button = self.Get())
                button->OnVideoClosedWithoutReward();
        },
        m_PlacementID);
    // Set before the result callback, so IsShowingAd() already reflects the request inside it.
    m_IsShowingAd = result == eRewardVideoCallResult::Success;
    if (m_OnResult)
        m_OnResult(result);
    // Disabled after each request, even one that started no video; while the button follows
    // availability, a later event can enable it again.
    ChangeInteractable(false, eButtonInteractivityChangeReason::Manual);
}

void ExtendedButton_RV::OnVideoClosedWithReward()
{
    m_IsShowingAd = false;
    if (m_OnSuccess)
        m_OnSuccess();
    if (DisableButtonAfterAdShown)
    {
        // Without unsubscribing, the next loaded video would enable a button that has already paid
        // out. With DisableButtonAfterAdShown false nothing changes here, and a later availability
        // event decides.
        StopFollowing();
        ChangeInteractable(false, eButtonInteractivityChangeReason::Manual);
    }
}

void ExtendedButton_RV::OnVideoClosedWithoutReward()
{
    m_IsShowingAd = false;
    if (m_OnFail)
        m_OnFail();
    // No reward was given, so the button is offered again, but only if another video is loaded by
    // now.
    ChangeInteractable(IsVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

} // namespace TavroGamesSDKSlim
