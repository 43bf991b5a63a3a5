// The free-upgrade badge on an upgrade button: a pulsing video mark that, one badge at a time
// across the upgrade buttons, offers the upgrade for watching an interstitial, and hides by
// itself after a while. Its click is the upgrade button's free upgrade.
// Depends on: platform/core (Component, Handle), platform/tween (Tween), game/economy
// (LevelUpButton); the extended button and the configuration in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace vx
{
class Transform;
}

namespace TavroGamesSDKSlim
{
class ExtendedButton;
}

namespace Voxloop
{

class LevelUpButton;

class FreeButton : public vx::ComponentT<FreeButton>
{
public:
    friend void RemapFields(FreeButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_ExtendedButton", m_ExtendedButton, vx::Required("a reference to the badge's extended button"));
        v("m_Animator", m_Animator);
        v("LevelUpButton", LevelUpButton, vx::Required("a reference to the upgrade button of the badge"));
        v("m_FreeButtons", m_FreeButtons);
    }

    static constexpr float k_HideSeconds = 0.25f;
    static constexpr float k_PulseScale = 1.15f;
    static constexpr float k_PulseSeconds = 0.45f;

    // The badge is showing.
    bool IsButtonActive = false;
    vx::Handle<Voxloop::LevelUpButton> LevelUpButton;

    void OnEnable() override;
    void OnDestroy() override;

    // Shows the badge unless another one is showing, and schedules its automatic hide.
    void Activated();
    // Shrinks the badge away; every upgrade button checks again after the configured delay.
    void Hide();
    void Click();

    const std::vector<vx::Handle<FreeButton>>& FreeButtons() const { return m_FreeButtons; }
    bool IsPulsing() const { return m_Pulse.IsActive(); }

private:
    // Every badge below the upgrade buttons' common parent, unless the layout lists them. Found
    // at first use: a badge starts hidden, so it has no first frame before it is needed.
    void FindFreeButtons();
    void StopAnimation();
    void StartAnimation();

    vx::Handle<TavroGamesSDKSlim::ExtendedButton> m_ExtendedButton;
    // The transform the pulse scales (the video mark); none: the badge itself.
    vx::Transform* m_Animator = nullptr;
    std::vector<vx::Handle<FreeButton>> m_FreeButtons;
    vx::Tween m_HideTween;
    vx::Tween m_Pulse;
    vx::Tween m_Shrink;
};

} // namespace Voxloop
