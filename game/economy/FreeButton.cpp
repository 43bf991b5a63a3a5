/*
 * Runs the free-upgrade badge through one flag, IsButtonActive, which each badge reads on the
 * others to keep a single one showing. Activated shows the badge, starts the pulse and sets a
 * delayed call to Hide. Hide reverses this and then tells the owners of all listed badges, which
 * may start the next round. Three tweens share the work, and because pulse and shrink can scale
 * the same transform, one is stopped before the other starts.
 */
#include "game/economy/FreeButton.h"

#include "game/economy/LevelUpButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/GameConfig.h"
#include "sdk/ui/ExtendedButton.h"

namespace Voxloop
{

using TavroGamesSDKSlim::ExtendedButton;
using TavroGamesSDKSlim::GameConfig;

void FreeButton::FindFreeButtons()
{
    // A list from the template or an earlier search is final: badges added to the row later are
    // not picked up.
    if (!m_FreeButtons.empty())
        return;
    const Voxloop::LevelUpButton* owner = LevelUpButton.Get();
    vx::Transform* row = owner ? owner->transform()->Parent() : nullptr;
    if (!row)
        return;
    std::vector<FreeButton*> found;
    row->gameObject()->GetComponentsInChildren(found, true);
    for (FreeButton* badge : found)
        m_FreeButtons.emplace_back(badge);
}

void FreeButton::OnEnable()
{
    if (ExtendedButton* button = m_ExtendedButton.Get())
        button->Setup([this] { Click(); });
}

void FreeButton::OnDestroy()
{
    // The delayed call captures this, so it must not outlive the badge.
    m_HideTween.Kill();
    m_Pulse.Kill();
    m_Shrink.Kill();
}

void FreeButton::Click()
{
    if (Voxloop::LevelUpButton* owner = LevelUpButton.Get())
        owner->FreeUpgrade();
}

void FreeButton::Activated()
{
    // Several checks of one button may run at once: a badge already showing stays as it is
    // instead of counting itself as the other badge and hiding.
    if (IsButtonActive)
        return;
    FindFreeButtons();
    int showing = 0;
    for (const auto& handle : m_FreeButtons)
        if (const FreeButton* badge = handle.Get(); badge && badge != this && badge->IsButtonActive)
            ++showing;
    if (showing >= 1)
    {
        // Another badge holds the place, so this one is scaled to zero but its object is not
        // deactivated.
        StopAnimation();
        IsButtonActive = false;
        transform()->SetLocalScale(glm::vec3(0.0f));
        return;
    }
    gameObject()->SetActive(true);
    IsButtonActive = true;
    // A shrink still running from the last Hide would pull the scale set below back to zero.
    m_Shrink.Kill();
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (ExtendedButton* button = m_ExtendedButton.Get())
    {
        button->Setup([this] { Click(); });
        button->SetInteractable(true);
    }
    StartAnimation();
    m_HideTween.Kill();
    m_HideTween = vx::Tweens::DelayedCall(
        GameConfig::Instance()->Menus.DelayForHidingFreeButton,
        [this]
        {
            // Hide tells every upgrade button, this badge's own among them.
            Hide();
        },
        true);
}

void FreeButton::Hide()
{
    if (!IsButtonActive)
        return;
    // Without m_Animator the pulse scales the badge itself and would fight the shrink below.
    StopAnimation();
    m_HideTween.Kill();
    if (ExtendedButton* button = m_ExtendedButton.Get())
        button->SetInteractable(false);
    m_Shrink = vx::Tweens::Scale(transform(), 0.0f, k_HideSeconds).SetRealtime();
    // Cleared before the owners are told, so that a badge activated in response does not count
    // this one as showing.
    IsButtonActive = false;
    FindFreeButtons();
    for (const auto& handle : m_FreeButtons)
        if (FreeButton* badge = handle.Get())
            if (Voxloop::LevelUpButton* owner = badge->LevelUpButton.Get())
                owner->FreeButtonIsHided();
}

void FreeButton::StartAnimation()
{
    vx::Transform* pulsed = m_Animator ? m_Animator : transform();
    m_Pulse.Kill();
    pulsed->SetLocalScale(glm::vec3(1.0f));
    // Swings between 1 and 1.15, 0.45 seconds each way, until the tween is killed.
    m_Pulse = vx::Tweens::Scale(pulsed, k_PulseScale, k_PulseSeconds)
                  .SetEase(vx::EaseType::InOutSine)
                  .SetLoops(-1, vx::eLoopType::Yoyo)
                  .SetRealtime();
}

void FreeButton::StopAnimation()
{
    m_Pulse.Kill();
    if (m_Animator)
        m_Animator->SetLocalScale(glm::vec3(1.0f));
}

} // namespace Voxloop
