// Builds the screen container by hand (no assets): a canvas whose eight hidden screens each
// have a "Canvas Group" at alpha 0, registered with the menu manager as the container wakes.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ui/MenuScreensRefs.h"
#include "sdk/ui/Screen_GDPR.h"
#include "sdk/ui/Screen_Gameplay.h"
#include "sdk/ui/Screen_LevelCompleted.h"
#include "sdk/ui/Screen_LevelFailed.h"
#include "sdk/ui/Screen_LevelFailedwithRevive.h"
#include "sdk/ui/Screen_NewItemUnlocked.h"
#include "sdk/ui/Screen_Settings.h"
#include "sdk/ui/Screen_Welcome.h"

namespace ScreenKit
{

inline void FullScreen(vx::GameObject* io_Object)
{
    auto* rect = io_Object->AddComponent<vx::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
}

// A hidden screen of type T under i_Parent with its group; returns the screen.
template <class T>
T* AddScreen(vx::World& io_World, vx::GameObject* i_Parent, const char* i_Name = T::k_Name)
{
    vx::GameObject* go = io_World.CreateObject(i_Name, i_Parent->transform());
    go->SetActive(false);
    FullScreen(go);
    T* screen = go->AddComponent<T>();
    vx::GameObject* group =
        io_World.CreateObject(TavroGamesSDKSlim::MenuScreenBase::k_CanvasGroupName, go->transform());
    FullScreen(group);
    group->AddComponent<vx::CanvasGroup>()->SetAlpha(0.0f);
    return screen;
}

// The container with all eight screens; the welcome screen stays shown on a game reset.
inline vx::GameObject* BuildScreens(vx::World& io_World)
{
    using namespace TavroGamesSDKSlim;
    vx::GameObject* root = io_World.CreateObject("Screens");
    root->AddComponent<vx::RectTransform>();
    root->AddComponent<vx::Canvas>();
    vx::FieldOf<bool>(*AddScreen<Screen_Welcome>(io_World, root), "m_HideOnReset") = false;
    AddScreen<Screen_Gameplay>(io_World, root);
    AddScreen<Screen_LevelCompleted>(io_World, root);
    AddScreen<Screen_LevelFailed>(io_World, root);
    AddScreen<Screen_LevelFailedwithRevive>(io_World, root);
    AddScreen<Screen_NewItemUnlocked>(io_World, root);
    AddScreen<Screen_Settings>(io_World, root);
    AddScreen<Screen_GDPR>(io_World, root);
    // Last: it registers what is below it when it wakes.
    root->AddComponent<MenuScreensRefs>();
    return root;
}

} // namespace ScreenKit
