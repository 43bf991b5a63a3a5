#include "sdk/ui/MenuManagerBase.h"

#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"

#include <algorithm>

namespace TavroGamesSDKSlim
{

void MenuManagerBase::OpenMenuScreen(const std::string& i_Name)
{
    m_OpenHistory.push_back(i_Name);
    if (!IsScreenOpened(i_Name))
        m_OpenScreens.push_back(i_Name);
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_Name)
{
    m_OpenScreens.erase(std::remove(m_OpenScreens.begin(), m_OpenScreens.end(), i_Name), m_OpenScreens.end());
}

bool MenuManagerBase::IsScreenOpened(const std::string& i_Name) const
{
    return std::find(m_OpenScreens.begin(), m_OpenScreens.end(), i_Name) != m_OpenScreens.end();
}

void MenuManagerBase::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&MenuManagerBase::OnCoreLoop_Reset>(this);
}

void MenuManagerBase::OnDisable()
{
    GameManagerBase::OnGameReset.Remove<&MenuManagerBase::OnCoreLoop_Reset>(this);
}

void MenuManagerBase::Start() {}

void MenuManagerBase::OnCoreLoop_Reset()
{
    // Screens go back to their start setting without fades; the list of open screens empties.
    m_OpenScreens.clear();
}

void MenuManager::Start()
{
    MenuManagerBase::Start();
    GameManagerBase* gm = GameManagerBase::BaseInstance();
    const bool startedNew = gm && gm->IsGameStartedNew();
    // The state machine starts the level itself on a bypassed fresh start.
    if (startedNew && GameConfig::Instance()->Menus.BypassWelcomeScreen)
        return;
    if (!IsScreenOpened(k_ScreenWelcome))
        OpenMenuScreen(k_ScreenWelcome);
    if (gm)
        gm->SetIsGameStartedNew(false);
}

} // namespace TavroGamesSDKSlim
