#include "game/flow/GameScene.h"

#include "game/economy/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/assets/Prefab.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/CameraTargetGroup.h"
#include "platform/render/Light.h"
#include "platform/render/RenderScene.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/CameraManager.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/InteractionManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/FPSManager.h"
#include "sdk/services/RateUsPopUp.h"
#include "sdk/services/RemoteSettingsManager.h"
#include "sdk/themes/ColorSchemeAsset.h"
#include "sdk/themes/ColorSchemeManager.h"
#include "sdk/ui/HUDManager.h"
#include "sdk/ui/MenuManagerBase.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
// Height change per drag report (world units per fixed step) above which a release glides:
// 0.05 is 2.5 units a second, a finger moving about an inch and a half a second.
constexpr float k_CameraGlideTreshold = 0.05f;

template <class T>
T* AddManager(vx::World& io_World, vx::GameObject* i_Root, const char* i_Name)
{
    vx::GameObject* go = io_World.CreateObject(i_Name, i_Root->transform());
    return go->AddComponent<T>();
}
// The sound manager over its three sources, which exist before it wakes so that it finds
// them and applies the stored mute switches at once. The music starts by itself.
void AddSoundManager(vx::World& io_World, vx::GameObject* i_Root)
{
    vx::GameObject* go = io_World.CreateObject("SoundManager", i_Root->transform());
    auto source = [&](const char* i_Name, float i_Volume)
    {
        vx::AudioSource* s = io_World.CreateObject(i_Name, go->transform())->AddComponent<vx::AudioSource>();
        s->SetVolume(i_Volume);
        return s;
    };
    vx::AudioSource* music = source("MusicSource", 0.55f);
    music->SetLoop(true);
    music->SetPlayOnStart(true);
    source("SFXGameAudioSource", 0.9f);
    source("SFXUIAudioSource", 1.0f);
    go->AddComponent<SoundManager>();
}
// The view of the play area: the camera manager's rig (its node follows the camera target,
// the "Gimbal" below it tilts the view a little downwards, the "Dolly" below that backs the
// main camera off) framing the level's four camera targets, the gameplay camera controller
// that scrolls the target, the key light and the themes that colour them all.
void BuildView(vx::World& io_World)
{
    vx::GameObject* rig = CameraManager::Instance()->gameObject();
    vx::GameObject* gimbal = io_World.CreateObject("Gimbal", rig->transform());
    gimbal->transform()->SetLocalEuler({3.0f, 0.0f, 0.0f});
    vx::GameObject* dolly = io_World.CreateObject("Dolly", gimbal->transform());
    // Until the first level frames the view, the camera stands where the level's middle is
    // seen whole in portrait.
    dolly->transform()->SetLocalPosition({0.0f, 0.0f, -28.0f});
    vx::GameObject* cameraObject = io_World.CreateObject("Main Camera", dolly->transform());
    vx::Camera* camera = cameraObject->AddComponent<vx::Camera>();
    vx::CameraData& view = camera->Settings();
    view.fieldOfView = 42.0f;
    CameraManager::Instance()->SetRef();

    vx::GameObject* gameplayCamera = io_World.CreateObject("GameplayCamera");
    vx::GameObject* target = io_World.CreateObject("CameraTarget", gameplayCamera->transform());
    target->transform()->SetPosition({0.0f, 0.6f, 0.0f});
    vx::CameraTargetGroup* group = gameplayCamera->AddComponent<vx::CameraTargetGroup>();
    vx::CameraRig* cameraRig = rig->AddComponent<vx::CameraRig>();
    cameraRig->SetCamera(camera);
    cameraRig->SetGroup(group);
    cameraRig->SetFollowTarget(target->transform());
    cameraRig->SetGimbal(gimbal->transform());
    cameraRig->SetDolly(dolly->transform());
    CameraController* controller = gameplayCamera->AddComponent<CameraController>();
    controller->SetCameraTarget(target->transform());
    controller->SetTargetGroup(group);
    controller->SetRig(cameraRig);
    controller->SetMovementTreshold(k_CameraGlideTreshold);

    // The key light; its colour, strength, shadows and aim, the ambient light, the fog and the
    // sky gradient come from the themes, which the colour scheme manager applies as it wakes.
    vx::GameObject* sun = io_World.CreateObject("Sun");
    sun->AddComponent<vx::Light>();
    vx::GameObject* themes = io_World.CreateObject("ColorSchemeManager");
    themes->AddComponent<ColorSchemeManager>(ColorSchemeAsset::Instance());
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
    AddSoundManager(io_World, root);
    AddManager<RemoteSettingsManager>(io_World, root, "RemoteSettingsManager");
    AddManager<AnalyticsManager>(io_World, root, "AnalyticsManager");
    // The level events carry its frame-rate samples.
    root->AddComponent<FPSManager>();
    AddManager<AdsManager>(io_World, root, "AdsManager");
    AddManager<MenuManager>(io_World, root, "MenuManager");
    // Presses on the play area reach the game only through the HUD's "Input" button, so a
    // press on a screen's button is never a tap as well.
    AddManager<InputManager>(io_World, root, "InputManager")->PressFromPointer = false;
    AddManager<CameraManager>(io_World, root, "CameraManager");
    AddManager<HapticManager>(io_World, root, "HapticManager");
    InteractionManager* interaction = AddManager<InteractionManager>(io_World, root, "InteractionManager");
    // Pools pre-build their objects as they wake.
    CreatePoolManager(root->transform());
    LevelManager* levels = AddManager<LevelManager>(io_World, root, "LevelManager");
    vx::GameObject* area = io_World.CreateObject("LevelArea");
    levels->levelArea = vx::Handle<vx::GameObject>(area);
    AddManager<GameManager>(io_World, root, "GameManager");
    managers->ResetReferences();
    vx::GameObject* hud = vx::PrefabLibrary::Current().Instantiate(k_HudTemplate, nullptr);
    hud->AddComponent<HUDManager>();
    // After the menu manager: the container hands its registry to the live one as it wakes.
    vx::PrefabLibrary::Current().Instantiate(k_ScreensTemplate, nullptr);
    vx::PrefabLibrary::Current().Instantiate(k_HandPointerTemplate, nullptr);
    vx::GameObject* popup = vx::PrefabLibrary::Current().Instantiate(k_RateUsPopupTemplate, nullptr);
    interaction->RateUsPopup = vx::Handle<RateUsPopUp>(popup->GetComponent<RateUsPopUp>());
    interaction->SelectedSchema = interaction->RateUsPopup->SelectedSchema().Name;
    BuildView(io_World);
}

} // namespace Voxloop
