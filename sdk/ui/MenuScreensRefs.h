// The screen container's registry: when the container wakes it hands itself to the menu
// manager and registers every screen below it (hidden ones included) by class name.
// Depends on: platform/core (Component, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/DumpDescribed.h"

#include <string>
#include <utility>
#include <vector>

namespace TavroGamesSDKSlim
{

class MenuScreenBase;

class MenuScreensRefs : public vx::ComponentT<MenuScreensRefs>, public vx::IDumpDescribed
{
public:
    // Paths in the canvas dump start at each screen.
    bool IsDumpContainer() const override { return true; }

    friend void RemapFields(MenuScreensRefs&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        (void)v;
    }

    void Awake() override;

    // First screen of a name wins; later ones are ignored.
    void AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase);
    MenuScreenBase* Find(const std::string& i_Name) const;
    // Registration order.
    const std::vector<std::pair<std::string, MenuScreenBase*>>& MenuScreenList() const
    {
        return m_MenuScreenList;
    }

    // The container's direct children that are screens, and hiding them all (authoring aids).
    void reloadScreensList();
    void HideAllScreens();

private:
    // A list keeps registration order, which CloseAll follows; eight entries.
    std::vector<std::pair<std::string, MenuScreenBase*>> m_MenuScreenList;
    std::vector<MenuScreenBase*> m_ScreensList;
};

} // namespace TavroGamesSDKSlim
