// The base of every full-screen panel: shown and faded in by Open, faded out and hidden by
// Close, through the alpha of its "Canvas Group" descendant; keeps its buttons (plain and
// extended) to block, reset and restore them. Screens override Open/Close and the lifecycle
// steps and run the base first.
// Depends on: platform/core (Component, Fields), platform/tween (Tween).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

#include <vector>

namespace vx
{
class Button;
} // namespace vx

namespace TavroGamesSDKSlim
{

class ExtendedButton;

class MenuScreenBase : public vx::Component
{
public:
    static constexpr const char* k_CanvasGroupName = "Canvas Group";

    bool DefaultAnimateOnOpen = false;
    bool DefaultAnimateOnClose = false;

    // The registration key: the screen's class name exactly.
    virtual const char* ScreenName() const = 0;

    // Finds the group and the buttons below the screen, hidden ones included. Run when the
    // container registers the screen (hidden screens never wake before their first Open).
    virtual void SetRefs();

    void Awake() override;
    void Start() override {}
    void Update() override {}
    void OnEnable() override {}
    void OnDisable() override {}

    // Game reset: shown at alpha 1 or hidden at alpha 0 by m_HideOnReset, at once.
    virtual void Reset();
    virtual void Open();
    virtual void Open(bool i_Animate);
    virtual void OpenAnim();
    virtual void OnScreenOpenEnd();
    virtual void Close();
    virtual void Close(bool i_Animate);
    virtual void CloseAnim();
    virtual void OnScreenCloseEnd();
    virtual void ResetButtonsState();
    virtual void ResetPlainButtonsToOriginalInteractivity();
    virtual void OpenDebug() { Open(); }
    virtual void CloseDebug() { Close(); }

    void OnScreenOpenStart();
    void OnScreenCloseStart();
    void SetButtonsInteractivityOn();
    // With i_TurnOnWithTimer the buttons come back by themselves after
    // GameConfig.Menus.RV_ButtonBlockDuration seconds.
    void SetButtonsInteractivityOff(bool i_TurnOnWithTimer);
    void SetButtonsInteractivity(bool i_Value);

    bool HideOnReset() const { return m_HideOnReset; }
    vx::CanvasGroup* ScreenCanvasGroup() const { return m_CanvasGroup.Get(); }
    bool IsFading() const { return m_FadeTween.IsActive(); }
    const std::vector<ExtendedButton*>& AllExtendedButtons() const { return m_AllExtendedButtons; }
    const std::vector<vx::Button*>& AllPlainButtons() const { return m_AllPlainButtons; }

protected:
    template <class V>
    void ScreenFields(V& v)
    {
        v("DefaultAnimateOnOpen", DefaultAnimateOnOpen);
        v("DefaultAnimateOnClose", DefaultAnimateOnClose);
        v("m_HideOnReset", m_HideOnReset);
    }
    // Starts the fade of the group's alpha; a running fade is killed without its end step.
    void StartFade(float i_To, float i_Duration, bool i_Opening);

    bool m_AnimateOnOpen = false;
    bool m_AnimateOnClose = false;
    bool m_HideOnReset = true;
    bool m_RefsSet = false;
    vx::Handle<vx::CanvasGroup> m_CanvasGroup;
    std::vector<vx::Button*> m_AllPlainButtons;
    std::vector<bool> m_AllPlainButtonsOriginalInteractivity;
    std::vector<ExtendedButton*> m_AllExtendedButtons;
    vx::Tween m_FadeTween;
    vx::Tween m_UnblockTween;
};

} // namespace TavroGamesSDKSlim
