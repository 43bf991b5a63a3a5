// The screen manager: opens and closes screens by name through the registry the screen
// container fills when it wakes, and keeps the names of the screens whose fade-in has ended
// (and whose fade-out has not). Opening never closes another screen; flows close explicitly.
// Depends on: sdk/core/Singleton.
#pragma once

#include "sdk/core/Singleton.h"

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class MenuManager;
class MenuScreenBase;
class MenuScreensRefs;

class MenuManagerBase : public Singleton<MenuManager>
{
public:
    static constexpr const char* k_ScreenWelcome = "Screen_Welcome";
    static constexpr const char* k_ScreenGameplay = "Screen_Gameplay";
    static constexpr const char* k_ScreenLevelCompleted = "Screen_LevelCompleted";
    static constexpr const char* k_ScreenLevelFailed = "Screen_LevelFailed";
    static constexpr const char* k_ScreenLevelFailedWithRevive = "Screen_LevelFailedwithRevive";
    static constexpr const char* k_ScreenNewItemUnlocked = "Screen_NewItemUnlocked";
    static constexpr const char* k_ScreenSettings = "Screen_Settings";
    static constexpr const char* k_ScreenGDPR = "Screen_GDPR";

    // The registry; set by the container when it wakes (null until then).
    TavroGamesSDKSlim::MenuScreensRefs* ScreensRegistry() const;
    void SetMenuScreensRefs(TavroGamesSDKSlim::MenuScreensRefs* i_Refs);

    // Unregistered names (or no registry yet) do nothing.
    void OpenMenuScreen(const std::string& i_MenuScreen);
    void OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    void CloseMenuScreen(const std::string& i_MenuScreen);
    void CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    // Close() on every registered screen, open or not, in registration order.
    void CloseAll();
    // Whether the screen's fade-in has ended and its fade-out has not. The name must be
    // registered (callers pass only the known screen names).
    bool IsScreenOpened(const std::string& i_MenuScreen) const;
    // The registered screen of that class, or null.
    template <class T>
    T* GetMenuScreen() const
    {
        return static_cast<T*>(FindScreen(T::k_Name));
    }
    MenuScreenBase* FindScreen(const std::string& i_Name) const;

    // Names of the screens counted as opened; a name may appear twice (opened again
    // during its fade-out).
    const std::vector<std::string>& OpenedScreens() const { return m_OpenedScreens; }
    const std::vector<std::string>& OpenScreens() const { return m_OpenedScreens; }
    // Every open asked of a registered screen, in order, since the manager woke: lets
    // tests and tools see the flow.
    const std::vector<std::string>& OpenHistory() const { return m_OpenHistory; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    virtual void OnCoreLoop_Reset();
    virtual void OnMenu_ScreenOpenStart(MenuScreenBase* i_Screen);
    virtual void OnMenu_ScreenOpenEnd(MenuScreenBase* i_Screen);
    virtual void OnMenu_ScreenCloseStart(MenuScreenBase* i_Screen);
    virtual void OnMenu_ScreenCloseEnd(MenuScreenBase* i_Screen);

protected:
    vx::Handle<vx::Component> m_MenuScreensRefs;
    std::vector<std::string> m_OpenedScreens;
    std::vector<std::string> m_OpenHistory;
};

class MenuManager : public MenuManagerBase
{
public:
    void Start() override;
};

} // namespace TavroGamesSDKSlim
