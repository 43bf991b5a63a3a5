#include "sdk/ui/MenuScreensRefs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

void MenuScreensRefs::Awake()
{
    MenuManager::Instance()->SetMenuScreensRefs(this);
    std::vector<MenuScreenBase*> screens;
    gameObject()->GetComponentsInChildren<MenuScreenBase>(screens, true);
    for (MenuScreenBase* screen : screens)
    {
        // Hidden screens have not woken: their references are found now.
        screen->SetRefs();
        AddScreen(screen->ScreenName(), screen);
    }
    reloadScreensList();
}

void MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase)
{
    if (!Find(i_Name))
        m_MenuScreenList.emplace_back(i_Name, i_MenuScreenBase);
}

MenuScreenBase* MenuScreensRefs::Find(const std::string& i_Name) const
{
    for (const auto& entry : m_MenuScreenList)
        if (entry.first == i_Name)
            return entry.second->IsPendingDestroy() ? nullptr : entry.second;
    return nullptr;
}

void MenuScreensRefs::reloadScreensList()
{
    m_ScreensList.clear();
    for (vx::Transform* child : transform()->Children())
        if (auto* screen = child->gameObject()->GetComponent<MenuScreenBase>())
            m_ScreensList.push_back(screen);
}

void MenuScreensRefs::HideAllScreens()
{
    for (MenuScreenBase* screen : m_ScreensList)
        screen->gameObject()->SetActive(false);
}

} // namespace TavroGamesSDKSlim
