// The screen manager: opens and closes screens by name. For now it records which screens
// are open (and in which order they were opened) so the state machine's flow can be driven
// and observed; the screens themselves plug in here.
// Depends on: sdk/core/Singleton.
#pragma once

#include "sdk/core/Singleton.h"

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class MenuManager;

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

    virtual void OpenMenuScreen(const std::string& i_Name);
    virtual void CloseMenuScreen(const std::string& i_Name);
    bool IsScreenOpened(const std::string& i_Name) const;

    const std::vector<std::string>& OpenScreens() const { return m_OpenScreens; }
    // Every open, in order, since the manager woke: lets tests and tools see the flow.
    const std::vector<std::string>& OpenHistory() const { return m_OpenHistory; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    virtual void OnCoreLoop_Reset();

protected:
    std::vector<std::string> m_OpenScreens;
    std::vector<std::string> m_OpenHistory;
};

class MenuManager : public MenuManagerBase
{
public:
    void Start() override;
};

} // namespace TavroGamesSDKSlim
