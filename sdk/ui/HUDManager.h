// The HUD: the level caption, the coin counter, the level progress bar and the invisible
// full-screen "Input" button that hands presses on the play area to the input manager. Added
// to the root of the HUD layout, it finds its parts there by object name as it wakes, puts the
// collectable manager on the icon layer and keeps only the counter of the money family the
// configuration selects; fades the whole HUD in and out (the settings screen takes over the view).
// Depends on: sdk/core (Singleton, GameManagerBase, StorageManager, InputManager, GameConfig),
// sdk/ui (ExtendedButton, HudPieces, CollectableUpdater, CoinContainer, CollectableManager), platform/ui.
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandler.h"
#include "sdk/core/Singleton.h"

namespace vx
{
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CoinUpdater;
class CollectableUpdater;
class ExtendedButton;
class ProgressBar;

class HUDManager : public Singleton<HUDManager>
{
public:
    static constexpr const char* k_InputName = "Input";
    static constexpr const char* k_LevelTextName = "Level ID";
    static constexpr const char* k_ProgressBarName = "ProgressBar";
    // The child canvas above every screen where money icons fly.
    static constexpr const char* k_IconLayerName = "Collectable Layer";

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
    vx::RectTransform* DefaultCoinsTarget() const;
    ExtendedButton* InputButton() const;
    vx::Text* LevelText() const;
    // The counter of the collectable family and that of the coin family; only the one the
    // configuration selects is enabled.
    CollectableUpdater* CoinCounter() const;
    CoinUpdater* CoinFamilyCounter() const;
    ::TavroGamesSDKSlim::ProgressBar* HudProgressBar() const;
    vx::CanvasGroup* HudCanvasGroup() const;
    vx::Canvas* HudCanvas() const;

private:
    void FindParts();
    void ChooseCounter();
    void SetupInputButton();
    void OnReset();
    void OnLevelFinished();
    void FadeTo(float i_Alpha, float i_Duration);

    vx::Handle<vx::Component> m_InputButton;
    vx::Handle<vx::Component> m_LevelText;
    vx::Handle<vx::Component> m_ProgressBar;
    vx::Handle<vx::Component> m_CoinUpdater;
    vx::Handle<vx::Component> m_CoinFamilyUpdater;
    vx::Handle<vx::Component> m_Canvas;
    vx::Handle<vx::Component> m_CanvasGroup;
    // The number the caption shows, so an unchanged caption is not set again.
    int m_ShownLevel = -1;
};

} // namespace TavroGamesSDKSlim
