/*
 * Builds the objects a run starts from: one root carrying the manager registry, the managers added
 * one after another on objects under it, and a separate object handed to the level manager as its
 * area. The order of the calls is part of the design, because a manager may do work as soon as it
 * is added. Call it with the world to fill; nothing is returned, so later code finds the managers
 * through the world.
 */
#include "app/lib/GameScene.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/World.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/CameraManager.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/RemoteSettingsManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
template <class T>
T* AddManager(vx::World& io_World, vx::GameObject* i_Root, const char* i_Name)
{
    vx::GameObject* go = io_World.CreateObject(i_Name, i_Root->transform());
    return go->AddComponent<T>();
}
} // namespace

void BuildGameScene(vx::World& io_World)
{
    vx::GameObject* root = io_World.CreateObject("Managers");
    // The registry first: it switches the engine log off before the others wake.
    Managers* managers = root->AddComponent<Managers>();
    managers->DontDestroyLoad = true;
    managers->setDontDestroyOnLoad();
    AddManager<StorageManager>(io_World, root, "StorageManager");
    AddManager<RemoteSettingsManager>(io_World, root, "RemoteSettingsManager");
    AddManager<AnalyticsManager>(io_World, root, "AnalyticsManager");
    AddManager<AdsManager>(io_World, root, "AdsManager");
    AddManager<MenuManager>(io_World, root, "MenuManager");
    AddManager<InputManager>(io_World, root, "InputManager");
    AddManager<CameraManager>(io_World, root, "CameraManager");
    // Pools pre-build their objects as they wake.
    CreatePoolManager(root->transform());
    LevelManager* levels = AddManager<LevelManager>(io_World, root, "LevelManager");
    vx::GameObject* area = io_World.CreateObject("LevelArea");
    // Set after AddManager has returned, so LevelManager has no area yet while it is being added.
    levels->levelArea = vx::Handle<vx::GameObject>(area);
    AddManager<GameManager>(io_World, root, "GameManager");
    // Stays last, when the registry's root already has every manager under it.
    managers->ResetReferences();
}

} // namespace Voxloop
