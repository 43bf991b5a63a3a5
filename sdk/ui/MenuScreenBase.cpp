#include "sdk/ui/MenuScreenBase.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "sdk/core/GameConfig.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuManagerBase.h"

namespace TavroGamesSDKSlim
{

void MenuScreenBase::SetRefs()
{
    m_RefsSet = true;
    vx::GameObject* group = gameObject()->FindChild(k_CanvasGroupName);
    m_CanvasGroup = vx::Handle<vx::CanvasGroup>(group ? group->GetComponent<vx::CanvasGroup>() : nullptr);

    m_AllPlainButtons.clear();
    m_AllPlainButtonsOriginalInteractivity.clear();
    m_AllExtendedButtons.clear();
    std::vector<vx::Button*> buttons;
    gameObject()->GetComponentsInChildren<vx::Button>(buttons, true);
    for (vx::Button* button : buttons)
    {
        if (auto* extended = dynamic_cast<ExtendedButton*>(button))
            m_AllExtendedButtons.push_back(extended);
        else
        {
            m_AllPlainButtons.push_back(button);
            m_AllPlainButtonsOriginalInteractivity.push_back(button->interactable());
        }
    }
}

void MenuScreenBase::Awake()
{
    if (!m_RefsSet)
        SetRefs();
}

void MenuScreenBase::Reset()
{
    m_FadeTween.Kill();
    gameObject()->SetActive(!m_HideOnReset);
    if (vx::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(m_HideOnReset ? 0.0f : 1.0f);
}

void MenuScreenBase::Open()
{
    Open(DefaultAnimateOnOpen);
}

void MenuScreenBase::Open(bool i_Animate)
{
    m_AnimateOnOpen = i_Animate;
    OnScreenOpenStart();
    OpenAnim();
    ResetPlainButtonsToOriginalInteractivity();
}

void MenuScreenBase::OpenAnim()
{
    gameObject()->SetActive(true);
    VX_ASSERT(m_CanvasGroup.Get(), "a screen needs a \"Canvas Group\" child with a CanvasGroup to fade");
    if (vx::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(0.0f);
    const float duration = m_AnimateOnOpen ? GameConfig::Instance()->Menus.ScreenFadeInDuration : 0.0f;
    StartFade(1.0f, duration, true);
}

void MenuScreenBase::OnScreenOpenEnd()
{
    MenuManager::Instance()->OnMenu_ScreenOpenEnd(this);
}

void MenuScreenBase::Close()
{
    Close(DefaultAnimateOnClose);
}

void MenuScreenBase::Close(bool i_Animate)
{
    m_AnimateOnClose = i_Animate;
    OnScreenCloseStart();
    ResetButtonsState();
    CloseAnim();
}

void MenuScreenBase::CloseAnim()
{
    const float duration = m_AnimateOnClose ? GameConfig::Instance()->Menus.ScreenFadeOutDuration : 0.0f;
    StartFade(0.0f, duration, false);
}

void MenuScreenBase::OnScreenCloseEnd()
{
    MenuManager::Instance()->OnMenu_ScreenCloseEnd(this);
    gameObject()->SetActive(false);
}

void MenuScreenBase::StartFade(float i_To, float i_Duration, bool i_Opening)
{
    // A killed fade's end step must not run: Kill without completing.
    m_FadeTween.Kill();
    vx::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group)
        return;
    MenuScreenBase* self = this;
    m_FadeTween = vx::Tweens::Float([group] { return group->alpha(); },
                                    [group](float i_A) { group->SetAlpha(i_A); }, i_To, i_Duration)
                      .SetTarget(group)
                      .OnComplete(
                          [self, i_Opening]
                          {
                              if (i_Opening)
                                  self->OnScreenOpenEnd();
                              else
                                  self->OnScreenCloseEnd();
                          });
}

void MenuScreenBase::OnScreenOpenStart()
{
    MenuManager::Instance()->OnMenu_ScreenOpenStart(this);
}

void MenuScreenBase::OnScreenCloseStart()
{
    MenuManager::Instance()->OnMenu_ScreenCloseStart(this);
}

void MenuScreenBase::SetButtonsInteractivityOn()
{
    SetButtonsInteractivity(true);
}

void MenuScreenBase::SetButtonsInteractivityOff(bool i_TurnOnWithTimer)
{
    SetButtonsInteractivity(false);
    if (!i_TurnOnWithTimer)
        return;
    m_UnblockTween.Kill();
    MenuScreenBase* self = this;
    m_UnblockTween = vx::Tweens::DelayedCall(GameConfig::Instance()->Menus.RV_ButtonBlockDuration,
                                             [self] { self->SetButtonsInteractivityOn(); })
                         .SetTarget(this);
}

void MenuScreenBase::SetButtonsInteractivity(bool i_Value)
{
    for (ExtendedButton* button : m_AllExtendedButtons)
        button->SetInteractable(i_Value);
    for (vx::Button* button : m_AllPlainButtons)
        button->SetInteractableRaw(i_Value);
}

void MenuScreenBase::ResetButtonsState()
{
    for (ExtendedButton* button : m_AllExtendedButtons)
        button->ResetState();
    for (vx::Button* button : m_AllPlainButtons)
        button->SetInteractableRaw(false);
}

void MenuScreenBase::ResetPlainButtonsToOriginalInteractivity()
{
    for (std::size_t i = 0; i < m_AllPlainButtons.size(); ++i)
        m_AllPlainButtons[i]->SetInteractableRaw(m_AllPlainButtonsOriginalInteractivity[i]);
}

} // namespace TavroGamesSDKSlim
