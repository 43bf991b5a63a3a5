/*
 * Wires a button to the settings screen: Awake finds the button, OnEnable gives it the click
 * handler, and the handler decides what has to stop before settings open.
 */
#include "sdk/ui/SettingsButton.h"

#include "platform/core/GameObject.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/HudFade.h"
#include "sdk/ui/MenuLevelLink.h"
#include "sdk/ui/MenuManagerBase.h"

namespace TavroGamesSDKSlim
{

void SettingsButton::Awake()
{
    if (!m_SettingsButton.Get())
        m_SettingsButton =
            vx::Handle<ExtendedButton>(gameObject()->GetComponentInChildren<ExtendedButton>(true));
}

void SettingsButton::OnEnable()
{
    if (ExtendedButton* button = m_SettingsButton.Get())
    {
        SettingsButton* self = this;
        button->Setup([self] { self->OnSettingsButtonDown(); });
    }
}

void SettingsButton::OnSettingsButtonDown()
{
    // No level found counts as no level started, so the welcome screen is closed. A started level
    // is paused instead, and only if a game manager exists.
    const IMenuLevelLink* level = MenuLevelLink::Find();
    if (level && level->IsLevelStarted())
    {
        if (GameManagerBase* game = GameManagerBase::BaseInstance())
            game->PauseGame();
    }
    else
        MenuManager::Instance()->CloseMenuScreen(MenuManagerBase::k_ScreenWelcome);
    MenuManager::Instance()->OpenMenuScreen(MenuManagerBase::k_ScreenSettings);
    FadeHud(false);
}

} // namespace TavroGamesSDKSlim
