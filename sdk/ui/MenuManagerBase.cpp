#include "sdk/ui/MenuManagerBase.h"

#include "platform/core/GameObject.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/MenuScreenBase.h"
#include "sdk/ui/MenuScreensRefs.h"

#include <algorithm>

namespace TavroGamesSDKSlim
{

MenuScreensRefs* MenuManagerBase::ScreensRegistry() const
{
    return static_cast<MenuScreensRefs*>(m_MenuScreensRefs.Get());
}

void MenuManagerBase::SetMenuScreensRefs(MenuScreensRefs* i_Refs)
{
    m_MenuScreensRefs = vx::Handle<vx::Component>(i_Refs);
}

MenuScreenBase* MenuManagerBase::FindScreen(const std::string& i_Name) const
{
    const MenuScreensRefs* refs = ScreensRegistry();
    return refs ? refs->Find(i_Name) : nullptr;
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen)
{
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen))
    {
        m_OpenHistory.push_back(i_MenuScreen);
        screen->Open();
    }
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate)
{
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen))
    {
        m_OpenHistory.push_back(i_MenuScreen);
        screen->Open(i_Animate);
    }
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen)
{
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen))
        screen->Close();
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate)
{
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen))
        screen->Close(i_Animate);
}

void MenuManagerBase::CloseAll()
{
    const MenuScreensRefs* refs = ScreensRegistry();
    if (!refs)
        return;
    for (const auto& entry : refs->MenuScreenList())
        entry.second->Close();
}

bool MenuManagerBase::IsScreenOpened(const std::string& i_MenuScreen) const
{
    const MenuScreenBase* screen = FindScreen(i_MenuScreen);
    VX_ASSERT(screen, "IsScreenOpened needs a registered screen name: pass one of the k_Screen names");
    if (!screen)
        return false;
    const std::string& name = screen->gameObject()->Name();
    return std::find(m_OpenedScreens.begin(), m_OpenedScreens.end(), name) != m_OpenedScreens.end();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase* i_Screen)
{
    (void)i_Screen;
}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase* i_Screen)
{
    m_OpenedScreens.push_back(i_Screen->gameObject()->Name());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase* i_Screen)
{
    (void)i_Screen;
}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase* i_Screen)
{
    const auto it = std::find(m_OpenedScreens.begin(), m_OpenedScreens.end(), i_Screen->gameObject()->Name());
    if (it != m_OpenedScreens.end())
        m_OpenedScreens.erase(it);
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
    m_OpenedScreens.clear();
    const MenuScreensRefs* refs = ScreensRegistry();
    if (!refs)
        return;
    for (const auto& entry : refs->MenuScreenList())
        entry.second->Reset();
}

void MenuManager::Start()
{
    MenuManagerBase::Start();
    GameManagerBase* gm = GameManagerBase::BaseInstance();
    const bool startedNew = gm && gm->IsGameStartedNew();
    // The state machine starts the level itself on a bypassed fresh start.
    if (startedNew && GameConfig::Instance()->Menus.BypassWelcomeScreen)
        return;
    if (!FindScreen(k_ScreenWelcome) || !IsScreenOpened(k_ScreenWelcome))
        OpenMenuScreen(k_ScreenWelcome);
    if (gm)
        gm->SetIsGameStartedNew(false);
}

} // namespace TavroGamesSDKSlim
