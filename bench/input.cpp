// Pointer input in steady play: every frame injects window events (a press, drags and a
// release of the mouse, and a two-finger pinch), the input system builds the frame's record
// and the input manager raises press, drag, joystick and zoom events that the camera manager
// applies. Nothing may allocate once warm.
// Counters: allocs_per_frame (operator new calls per frame, expected 0), events per frame.
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "sdk/core/CameraManager.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <typeindex>

namespace
{

using namespace TavroGamesSDKSlim;

class StateOnly final : public GameManagerBase
{
};

// Counts what the game-wide events deliver, listening like a game component.
struct Listener
{
    long events = 0;
    void Down(glm::vec2) { ++events; }
    void Up() { ++events; }
    void Drag(glm::vec2) { ++events; }
    void Zoom(float) { ++events; }
};

struct Scene
{
    vx::World world;
    vx::InputSystem& input = vx::InputSystem::Of(world);
    Listener listener;
    int frame = 0;

    Scene()
    {
        world.screen().dpi = 160.0f;
        GameConfig* config = GameConfig::Instance();
        config->Input.IsUseJoystick = true;
        config->Input.Joystick.Radius = 0.5f;
        config->Input.CalculateMultiTouch = true;
        config->Camera.ZoomType = static_cast<eCameraZoomType>(7);

        vx::GameObject* holder = world.CreateObject("GameManager");
        holder->SetActive(false);
        StateOnly* game = holder->AddComponent<StateOnly>();
        game->GameState = eGameState::Playing;
        world.SingletonSlot(std::type_index(typeid(Singleton<Voxloop::GameManager>))).Reset(game);

        vx::GameObject* rig = world.CreateObject("CameraManager");
        rig->SetActive(false);
        vx::GameObject* dolly =
            world.CreateObject("Dolly", world.CreateObject("Gimbal", rig->transform())->transform());
        world.CreateObject("Main Camera", dolly->transform())->AddComponent<vx::Camera>();
        rig->AddComponent<CameraManager>();
        rig->SetActive(true);
        world.CreateObject("InputManager")->AddComponent<InputManager>();

        InputManager::OnInputDown.Add<&Listener::Down>(&listener);
        InputManager::OnInputUp.Add<&Listener::Up>(&listener);
        InputManager::OnDrag.Add<&Listener::Drag>(&listener);
        InputManager::OnDragDelta.Add<&Listener::Drag>(&listener);
        InputManager::OnTouchZoom.Add<&Listener::Zoom>(&listener);
        for (int i = 0; i < 64; ++i)
            Step();
    }

    // A 16-frame script: press, seven drag steps, release; the pinch opens and closes.
    void Step()
    {
        const int phase = frame % 16;
        const glm::vec2 at{300.0f + 20.0f * static_cast<float>(phase), 900.0f};
        if (phase == 0)
            input.InjectMouseDown(at);
        else if (phase < 8)
            input.InjectMouseMove(at);
        else if (phase == 8)
            input.InjectMouseUp(at);
        const float spread = 100.0f + 10.0f * static_cast<float>(phase < 8 ? phase : 16 - phase);
        if (phase == 0)
        {
            input.InjectDown(10, {500.0f - spread, 400.0f});
            input.InjectDown(11, {500.0f + spread, 400.0f});
        }
        else if (phase == 15)
        {
            input.InjectUp(10, {500.0f - spread, 400.0f});
            input.InjectUp(11, {500.0f + spread, 400.0f});
        }
        else
        {
            input.InjectMove(10, {500.0f - spread, 400.0f});
            input.InjectMove(11, {500.0f + spread, 400.0f});
        }
        world.Frame(1.0f / 60);
        ++frame;
    }
};

void BM_InputFrame(benchmark::State& io_State)
{
    Scene scene;
    long news = 0;
    const long eventsBefore = scene.listener.events;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        scene.Step();
        news += bench::NewCount() - before;
    }
    const double frames = static_cast<double>(io_State.iterations());
    io_State.counters["allocs_per_frame"] = static_cast<double>(news) / frames;
    io_State.counters["events_per_frame"] =
        static_cast<double>(scene.listener.events - eventsBefore) / frames;
}
BENCHMARK(BM_InputFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
