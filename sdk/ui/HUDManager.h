// The HUD: the level caption, the coin counter, the level progress bar and the invisible
// full-screen "Input" button that hands presses on the play area to the input manager. Added
// to the root of the HUD layout, it finds its parts there by object name as it wakes; fades
// the whole HUD in and out (the settings screen takes over the view).
// Depends on: sdk/core (Singleton, GameManagerBase, StorageManager, InputManager, GameConfig),
// sdk/ui (ExtendedButton, HudPieces), platform/ui.
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandler.h"
#include "sdk/core/Singleton.h"

namespace vx
{
class Canvas;
class CanvasGroup;
class Text;
class Transform;
} // namespace vx

namespace TavroGamesSDKSlim
{

class ExtendedButton;
class HUDCoinCounter;
class ProgressBar;

class HUDManager : public Singleton<HUDManager>
{
public:
    static constexpr const char* k_InputName = "Input";
    static constexpr const char* k_LevelTextName = "Level ID";
    static constexpr const char* k_ProgressBarName = "ProgressBar";

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void UpdateCurrentLevelText();
    void SetLevelTextVisibility(bool i_Visible);
    // Fades the HUD's group to 1 / 0 (over the configured fade with i_Animate, else at once).
    // A running fade is not stopped: the later one overrides it as it runs.
    void Open(bool i_Animate);
    void Close(bool i_Animate);
    void InputDown(const vx::PointerEventData& i_Event);
    void InputUp(const vx::PointerEventData& i_Event);
    void OpenProgressBar();
    void CloseProgressBar();
    void SetProgressBarProgress(float i_Progress);

    // Where flying coins land unless they have a target of their own.
    vx::Transform* DefaultCoinsTarget() const;
    ExtendedButton* InputButton() const;
    vx::Text* LevelText() const;
    HUDCoinCounter* CoinCounter() const;
    ::TavroGamesSDKSlim::ProgressBar* HudProgressBar() const;
    vx::CanvasGroup* HudCanvasGroup() const;
    vx::Canvas* HudCanvas() const;

private:
    void FindParts();
    void SetupInputButton();
    void OnReset();
    void OnLevelFinished();
    void FadeTo(float i_Alpha, float i_Duration);

    vx::Handle<vx::Component> m_InputButton;
    vx::Handle<vx::Component> m_LevelText;
    vx::Handle<vx::Component> m_ProgressBar;
    vx::Handle<vx::Component> m_CoinUpdater;
    vx::Handle<vx::Component> m_Canvas;
    vx::Handle<vx::Component> m_CanvasGroup;
    // The number the caption shows, so an unchanged caption is not set again.
    int m_ShownLevel = -1;
};

} // namespace TavroGamesSDKSlim
