/*
 * Runs the revive countdown as one linear tween on m_CurrReviveDuration, whose updates drive the
 * circle's fill and the seconds text. The end of the tween and the no-thanks button both lead to
 * GameOver, a successful revive to ReviveSuccess. The tween is paused while the video has the
 * player and resumed by ReviveFailed. Both endings kill it before they call the game manager, so
 * the countdown cannot act on a level already decided.
 */
#include "sdk/ui/Screen_LevelFailedwithRevive.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/ExtendedButton_RV.h"
#include "sdk/ui/PlayScreenParts.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace TavroGamesSDKSlim
{

namespace
{
void ShowSeconds(vx::Text* io_Text, int i_Seconds)
{
    if (!io_Text)
        return;
    char digits[16];
    const int n = std::snprintf(digits, sizeof(digits), "%d", i_Seconds);
    // A negative result from snprintf becomes a length of 0, so a failed format shows empty text
    // instead of reading past the buffer.
    io_Text->SetText(std::string_view(digits, n > 0 ? static_cast<std::size_t>(n) : 0));
}
} // namespace

void Screen_LevelFailedwithRevive::SetRefs()
{
    MenuScreenBase::SetRefs();
    const vx::GameObject& root = *gameObject();
    m_LevelNumber = FindPart<vx::Text>(root, k_LevelNumberName);
    m_RVCircle = FindPart<vx::Image>(root, k_RVCircleName);
    m_ReviveTime = FindPart<vx::Text>(root, k_ReviveTimeName);
    m_ReviveButton = FindPart<ExtendedButton_RV>(root, k_ReviveButtonName);
    m_NoThanks = FindPart<ExtendedButton_FadeAnim>(root, k_NoThanksName);
}

void Screen_LevelFailedwithRevive::OnEnable()
{
    MenuScreenBase::OnEnable();
    Screen_LevelFailedwithRevive* self = this;
    if (ExtendedButton_RV* revive = m_ReviveButton.Get())
        revive->Setup([self](eRewardVideoCallResult i_Result) { self->RewardVideoButtonCallback(i_Result); },
                      [self] { self->ReviveSuccess(); }, [self] { self->ReviveFailed(); }, k_PlacementName);
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get())
        noThanks->Setup(NoThanksFade(), [self] { self->OnNoThanksButtonClick(); });

    const float total = GameConfig::Instance()->Menus.TimeToAllowRevive;
    m_CurrReviveDuration = total;
    if (vx::Image* circle = m_RVCircle.Get())
        circle->SetFillAmount(1.0f);
    // Rounded up, so a started second counts in full: with 2.4 left the text shows 3, and 0
    // appears only at the very end. Storing the value here keeps the first update from popping a
    // number that has not changed.
    m_ShownSeconds = static_cast<int>(std::ceil(total));
    ShowSeconds(m_ReviveTime.Get(), m_ShownSeconds);
    m_PopCount = 0;

    // The tween writes into a member and its callbacks hold this screen, so an earlier one must be
    // gone before a new one starts, and OnDisable kills it as well.
    m_CircleTween.Kill();
    m_CircleTween = vx::Tweens::Float(&m_CurrReviveDuration, 0.0f, total)
                        .SetEase(vx::EaseType::Linear)
                        .SetTarget(this)
                        .OnUpdate([self] { self->OnCountdownStep(); })
                        .OnComplete([self] { self->GameOver(); });
    ShowLevelCaption(m_LevelNumber.Get());
}

void Screen_LevelFailedwithRevive::OnDisable()
{
    MenuScreenBase::OnDisable();
    m_CircleTween.Kill();
    m_ReviveTimeScaler.Kill();
}

void Screen_LevelFailedwithRevive::OnCountdownStep()
{
    const float total = GameConfig::Instance()->Menus.TimeToAllowRevive;
    // The fill is the share of time left, 0.4 with 2 of 5 seconds to go; a configured time of zero
    // gives 0 instead of a division by zero.
    if (vx::Image* circle = m_RVCircle.Get())
        circle->SetFillAmount(total > 0.0f ? m_CurrReviveDuration / total : 0.0f);
    const int seconds = static_cast<int>(std::ceil(m_CurrReviveDuration));
    if (seconds == m_ShownSeconds)
        return;
    m_ShownSeconds = seconds;
    // The number pops first, then changes.
    if (vx::Text* text = m_ReviveTime.Get())
    {
        ++m_PopCount;
        vx::Transform* t = text->transform();
        // A punch cut short can leave the text at an in-between size, so the scale goes back to 1
        // before the next one starts.
        m_ReviveTimeScaler.Kill();
        t->SetLocalScale(glm::vec3(1.0f));
        m_ReviveTimeScaler = vx::Tweens::PunchScale(t, glm::vec3(0.3f, 0.3f, 0.0f), 0.3f, 6, 0.5f);
    }
    ShowSeconds(m_ReviveTime.Get(), seconds);
}

void Screen_LevelFailedwithRevive::RewardVideoButtonCallback(eRewardVideoCallResult i_Result)
{
    // Other results leave the countdown running and the buttons usable.
    if (i_Result != eRewardVideoCallResult::Success)
        return;
    SetButtonsInteractivityOff(true);
    m_CircleTween.Pause();
}

void Screen_LevelFailedwithRevive::ReviveSuccess()
{
    // Killed first, or the tween's completion could still call GameOver on a revived level.
    m_CircleTween.Kill();
    GameManagerBase::BaseInstance()->LevelContinue();
    Close();
}

void Screen_LevelFailedwithRevive::ReviveFailed()
{
    m_CircleTween.Play();
    SetButtonsInteractivityOn();
}

void Screen_LevelFailedwithRevive::OnNoThanksButtonClick()
{
    GameOver();
}

void Screen_LevelFailedwithRevive::GameOver()
{
    ResetButtonsState();
    m_CircleTween.Kill();
    GameManagerBase::BaseInstance()->GameOver(true);
    Close();
}

} // namespace TavroGamesSDKSlim
