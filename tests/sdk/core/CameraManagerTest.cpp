/*
 * Checks how CameraManager turns zoom deltas into camera changes. The fixture puts a bare state
 * machine into the game manager's singleton slot, so tests set GameState directly, and builds the
 * camera rig that the manager searches by name. Deltas come straight from InputManager's event or
 * from two injected touches. Each configured zoom kind moves its target by delta times
 * sensitivity, held within its limits, and only while the game is playing.
 */
#include "sdk/core/CameraManager.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace
{

using namespace TavroGamesSDKSlim;

// A state machine that only holds a state: it never wakes, so none of the level cycle runs.
class StateOnly final : public GameManagerBase
{
};

struct CameraManagerTest : ::testing::Test
{
    vx::World world;
    // Initialised after world, as the configuration belongs to the world that exists when Instance
    // is called; swapping the two members would break that.
    GameConfig* config = GameConfig::Instance();
    StateOnly* game = nullptr;
    vx::GameObject* dolly = nullptr;
    vx::Camera* camera = nullptr;
    vx::Camera* uiCamera = nullptr;
    CameraManager* manager = nullptr;

    void SetUp() override
    {
        vx::GameObject* holder = world.CreateObject("GameManager");
        holder->SetActive(false);
        game = holder->AddComponent<StateOnly>();
        // Filled by hand, so that code asking for the game manager finds this object although it
        // has not woken.
        world.SingletonSlot(std::type_index(typeid(Singleton<Voxloop::GameManager>))).Reset(game);

        CameraVariablesEditor& c = config->Camera;
        c.ZoomType = static_cast<eCameraZoomType>(3); // Dolly | Ortho
        // Each entry is a sensitivity followed by its limits. A delta of 0.5 moves the dolly by
        // 0.5 * 2 = 1 and the orthographic size by 0.5 * 1 = 0.5.
        c.ZoomDolly = {2.0f, {-5.0f, 5.0f}};
        c.ZoomOrtho = {1.0f, {2.0f, 5.0f}};
        c.ZoomPerspective = {20.0f, {25.0f, 90.0f}};
    }
    void MakeRig()
    {
        vx::GameObject* rig = world.CreateObject("CameraManager");
        // Stays inactive until the children, both cameras and the manager exist, so the manager
        // wakes with the whole rig in place.
        rig->SetActive(false);
        vx::GameObject* gimbal = world.CreateObject("Gimbal", rig->transform());
        dolly = world.CreateObject("Dolly", gimbal->transform());
        camera = world.CreateObject("Main Camera", dolly->transform())->AddComponent<vx::Camera>();
        camera->Settings().orthographicSize = 4.0f;
        camera->Settings().fieldOfView = 60.0f;
        uiCamera = world.CreateObject("Camera UI")->AddComponent<vx::Camera>();
        uiCamera->SetDepth(-1);
        manager = rig->AddComponent<CameraManager>();
        rig->SetActive(true);
    }
};

TEST_F(CameraManagerTest, FindsItsReferencesByName)
{
    MakeRig();
    EXPECT_EQ(manager->Rig(), manager->gameObject());
    ASSERT_NE(manager->Gimbal(), nullptr);
    EXPECT_EQ(manager->Gimbal()->Name(), "Gimbal");
    EXPECT_EQ(manager->Dolly(), dolly);
    EXPECT_EQ(manager->UICamera(), uiCamera);
    EXPECT_NE(manager->MainCamera(), nullptr);
}

TEST_F(CameraManagerTest, ZoomMovesEachFlaggedTargetWithinItsLimitsOnlyWhilePlaying)
{
    MakeRig();
    game->GameState = eGameState::Idle;
    InputManager::RaiseOnTouchZoomDelta(0.5f);
    EXPECT_EQ(dolly->transform()->LocalPosition().z, 0.0f);
    EXPECT_EQ(camera->Settings().orthographicSize, 4.0f);

    game->GameState = eGameState::Playing;
    InputManager::RaiseOnTouchZoomDelta(0.5f);
    EXPECT_EQ(dolly->transform()->LocalPosition().z, 1.0f);
    EXPECT_EQ(camera->Settings().orthographicSize, 4.5f);
    EXPECT_EQ(camera->Settings().fieldOfView, 60.0f) << "perspective is not flagged";

    // Unlimited, this would take the dolly to 1 + 20 = 21 and the size to 4.5 + 10 = 14.5; both
    // stop at their upper limit of 5.
    InputManager::RaiseOnTouchZoomDelta(10.0f);
    EXPECT_EQ(dolly->transform()->LocalPosition().z, 5.0f);
    EXPECT_EQ(camera->Settings().orthographicSize, 5.0f);
    InputManager::RaiseOnTouchZoomDelta(-100.0f);
    EXPECT_EQ(dolly->transform()->LocalPosition().z, -5.0f);
    EXPECT_EQ(camera->Settings().orthographicSize, 2.0f);

    game->GameState = eGameState::Paused;
    InputManager::RaiseOnTouchZoomDelta(1.0f);
    EXPECT_EQ(camera->Settings().orthographicSize, 2.0f);
}

TEST_F(CameraManagerTest, PerspectiveZoomAndNoZoomType)
{
    config->Camera.ZoomType = eCameraZoomType::Perspective;
    MakeRig();
    game->GameState = eGameState::Playing;
    InputManager::RaiseOnTouchZoomDelta(1.0f);
    // 60 + 1 * 20 = 80; the second step would reach 100 and stops at the limit of 90.
    EXPECT_EQ(camera->Settings().fieldOfView, 80.0f);
    InputManager::RaiseOnTouchZoomDelta(1.0f);
    EXPECT_EQ(camera->Settings().fieldOfView, 90.0f);

    // With no zoom kind configured the manager does not listen at all.
    manager->gameObject()->SetActive(false);
    // The zoom kind is read when the object becomes active, so it is changed while the object is
    // off.
    config->Camera.ZoomType = static_cast<eCameraZoomType>(0);
    manager->gameObject()->SetActive(true);
    EXPECT_EQ(InputManager::OnTouchZoomDelta.ListenerCount(), 0u);
}

TEST_F(CameraManagerTest, APinchOnTheScreenZoomsTheCamera)
{
    world.screen().dpi = 100.0f;
    config->Input.CalculateMultiTouch = true;
    MakeRig();
    InputManager* input = world.CreateObject("InputManager")->AddComponent<InputManager>();
    input->PressFromPointer = false;
    game->GameState = eGameState::Playing;
    vx::InputSystem& system = vx::InputSystem::Of(world);
    system.InjectDown(1, {100, 100});
    system.InjectDown(2, {200, 100});
    // This frame takes in both fingers 100 pixels apart. The delta comes from the next one: 50
    // pixels more at 100 dots per inch make 0.5.
    world.Frame(1.0f / 60);
    system.InjectMove(2, {250, 100}); // half an inch further apart
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(camera->Settings().orthographicSize, 4.5f);
    EXPECT_FLOAT_EQ(dolly->transform()->LocalPosition().z, 1.0f);
}

} // namespace
