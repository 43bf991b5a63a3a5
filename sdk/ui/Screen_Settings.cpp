/*
 * Binds up to three toggles, by their order among the children, to music, sound and vibration.
 * Start gives each its title, state and change callback; later enables only bring the shown states
 * in line with the stored ones. Closing leads back to a started level or to the welcome screen.
 */
#include "sdk/ui/Screen_Settings.h"

#include "platform/core/GameObject.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/HudFade.h"
#include "sdk/ui/MenuLevelLink.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/Toggles.h"

namespace TavroGamesSDKSlim
{

void Screen_Settings::SetRefs()
{
    MenuScreenBase::SetRefs();
    // Emptied first so that a repeated call does not keep toggles from an earlier search.
    m_Toggles.clear();
    gameObject()->GetComponentsInChildren<ToggleButton2>(m_Toggles, true);
    vx::GameObject* close = gameObject()->FindChild(k_CloseButtonName);
    m_CloseButton = vx::Handle<ExtendedButton>(close ? close->GetComponent<ExtendedButton>() : nullptr);
}

void Screen_Settings::OnEnable()
{
    MenuScreenBase::OnEnable();
    if (ExtendedButton* close = m_CloseButton.Get())
    {
        Screen_Settings* self = this;
        close->Setup([self] { self->Close(); });
    }
    // Before Start the toggles have no titles or callbacks yet, so the first enable leaves their
    // states to Start.
    if (m_Started)
        ShowStoredStates();
}

void Screen_Settings::Start()
{
    MenuScreenBase::Start();
    m_Started = true;
    // The managers store mute while the switch shows sound on, hence the negation in both
    // directions: muted true shows as off. Vibration is stored as on and needs none. A layout with
    // fewer toggles leaves the later settings unbound.
    if (m_Toggles.size() > 0)
        m_Toggles[0]->Set(k_MusicTitle, !SoundManager::Instance()->IsMusicMuted(),
                          [](bool i_On) { SoundManager::Instance()->SetMusicMute(!i_On); });
    if (m_Toggles.size() > 1)
        m_Toggles[1]->Set(k_SoundTitle, !SoundManager::Instance()->IsSFXMuted(),
                          [](bool i_On) { SoundManager::Instance()->SetSFXMute(!i_On); });
    if (m_Toggles.size() > 2)
        m_Toggles[2]->Set(k_VibrationTitle, StorageManager::Instance()->IsVibrationOn(),
                          [](bool i_On) { StorageManager::Instance()->SetIsVibrationOn(i_On); });
}

void Screen_Settings::ShowStoredStates()
{
    const bool stored[3] = {!SoundManager::Instance()->IsMusicMuted(),
                            !SoundManager::Instance()->IsSFXMuted(),
                            StorageManager::Instance()->IsVibrationOn()};
    // The order must match the one in Start, and toggles beyond the third are left alone.
    for (std::size_t i = 0; i < m_Toggles.size() && i < 3; ++i)
        if (m_Toggles[i]->IsOn() != stored[i])
            m_Toggles[i]->SetState(stored[i]);
}

void Screen_Settings::Close()
{
    // A screen that is not shown has no flow to undo.
    const bool shown = gameObject()->ActiveSelf();
    MenuScreenBase::Close();
    if (!shown)
        return;
    const IMenuLevelLink* level = MenuLevelLink::Find();
    // No level at all counts as not started and leads to the welcome screen.
    if (level && level->IsLevelStarted())
    {
        if (GameManagerBase* game = GameManagerBase::BaseInstance())
            game->UnPauseGame();
    }
    else
        MenuManager::Instance()->OpenMenuScreen(MenuManagerBase::k_ScreenWelcome, true);
    FadeHud(true);
}

} // namespace TavroGamesSDKSlim
