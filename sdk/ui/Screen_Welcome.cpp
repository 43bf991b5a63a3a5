/*
 * Starts the game on a tap but closes only when the level-started event arrives, so a level
 * started in some other way closes the screen too. The subscription lasts from OnEnable to
 * OnDisable.
 */
#include "sdk/ui/Screen_Welcome.h"

#include "platform/core/GameObject.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/ExtendedButton.h"

namespace TavroGamesSDKSlim
{

void Screen_Welcome::SetRefs()
{
    MenuScreenBase::SetRefs();
    vx::GameObject* tap = gameObject()->FindChild(k_TapToStartName);
    // A missing object or component leaves the handle empty, and OnEnable then skips the tap
    // setup.
    m_TapToStart = vx::Handle<ExtendedButton>(tap ? tap->GetComponent<ExtendedButton>() : nullptr);
    m_SettingsButton = vx::Handle<vx::GameObject>(gameObject()->FindChild(k_SettingsButtonName));
    m_VibrationButton = vx::Handle<vx::GameObject>(gameObject()->FindChild(k_VibrationButtonName));
}

void Screen_Welcome::OnEnable()
{
    MenuScreenBase::OnEnable();
    GameManagerBase::OnLevelStarted.Add<&Screen_Welcome::OnLevelStarted>(this);
    if (ExtendedButton* tap = m_TapToStart.Get())
    {
        Screen_Welcome* self = this;
        tap->Setup([self] { self->OnTapToStart(); });
    }
    ShowSettingsOrVibration();
}

void Screen_Welcome::OnDisable()
{
    MenuScreenBase::OnDisable();
    // The event is static and would otherwise go on calling a disabled screen.
    GameManagerBase::OnLevelStarted.Remove<&Screen_Welcome::OnLevelStarted>(this);
}

void Screen_Welcome::Reset()
{
    MenuScreenBase::Reset();
    // Applied after the base reset, so the configured choice of button has the last word.
    ShowSettingsOrVibration();
}

void Screen_Welcome::ShowSettingsOrVibration()
{
    const bool settings = GameConfig::Instance()->Menus.UseScreenSettings;
    if (vx::GameObject* go = m_SettingsButton.Get())
        go->SetActive(settings);
    if (vx::GameObject* go = m_VibrationButton.Get())
        go->SetActive(!settings);
}

void Screen_Welcome::OnTapToStart()
{
    GameManagerBase::BaseInstance()->StartGame();
}

void Screen_Welcome::OnLevelStarted()
{
    Close();
}

} // namespace TavroGamesSDKSlim
