// The gameplay camera in play on the shipped scene at 540 x 960: a thumb scrolls the track over
// and over (a press on the play area, a fast six-frame drag up or down, the release and the
// half-second glide that follows, clamped to the track), while the rig follows the camera
// target and the level plays on (its reveal figure left unbuilt, so it never ends). Warm first, so that pools
// and tween slots have their size. Argument: 0 leaves the play area alone, 1 scrolls. Counters: drags (per
// frame, the drag reports the controller took), allocs_per_frame (operator new calls per frame after warm-up,
// expected 0).
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Startup.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/InputManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr float k_Frame = 1.0f / 60.0f;
// One scroll: press, six moves, release, then the glide and a pause.
constexpr int k_ScriptFrames = 48;

struct Counter
{
    long drags = 0;
    void Drag(glm::vec2) { ++drags; }
};

class ScrollScene
{
public:
    explicit ScrollScene(bool i_Scrolls) : m_Scrolls(i_Scrolls)
    {
        std::string error;
        if (!Voxloop::PrepareAssets(m_World, VOXLOOP_ASSETS_DIR, error))
        {
            std::fprintf(stderr, "bench_camera: %s\n", error.c_str());
            std::exit(2);
        }
        TavroGamesSDKSlim::GameConfig::Instance()->Menus.BypassWelcomeScreen = true;
        m_World.screen().width = 540;
        m_World.screen().height = 960;
        Voxloop::BuildGameScene(m_World);
        m_World.Frame(k_Frame);
        if (Voxloop::GameManager::Instance()->GameState != TavroGamesSDKSlim::eGameState::Playing)
            Voxloop::GameManager::Instance()->StartGame();
        // Unbuilt, the reveal figure never completes, so play goes on for ever.
        Voxloop::LevelManager::Instance()->CurrentLevel()->IsConstructing = false;
        TavroGamesSDKSlim::InputManager::OnDrag.Add<&Counter::Drag>(&m_Counter);
    }

    void Frame()
    {
        const int phase = m_Frame % k_ScriptFrames;
        // Up and down in turn, so the view keeps moving between the bounds.
        const float way = (m_Frame / k_ScriptFrames) % 2 == 0 ? -240.0f : 240.0f;
        if (phase == 0 && m_Scrolls)
            m_Input.InjectDrag({270.0f, 480.0f - way * 0.5f}, {270.0f, 480.0f + way * 0.5f}, 6);
        m_World.Frame(k_Frame);
        ++m_Frame;
    }
    long Drags() const { return m_Counter.drags; }

private:
    vx::World m_World{5};
    vx::InputSystem& m_Input = vx::InputSystem::Of(m_World);
    Counter m_Counter;
    bool m_Scrolls;
    int m_Frame = 0;
};

void BM_CameraScrollFrame(benchmark::State& io_State)
{
    ScrollScene scene(io_State.range(0) != 0);
    for (int i = 0; i < 60 * 180; ++i)
        scene.Frame();
    const long drags0 = scene.Drags();
    const long news0 = bench::NewCount();
    long frames = 0;
    for (auto _ : io_State)
    {
        scene.Frame();
        ++frames;
    }
    // Taken before the counters are set: their map's nodes are allocations too.
    const long news = bench::NewCount() - news0;
    const double n = static_cast<double>(frames ? frames : 1);
    io_State.counters["drags"] = static_cast<double>(scene.Drags() - drags0) / n;
    io_State.counters["allocs_per_frame"] = static_cast<double>(news) / n;
}
// Five minutes of play, untouched (0) and scrolled (1): what the level itself allocates in
// that time shows in both, the camera's share is the difference.
BENCHMARK(BM_CameraScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(60 * 300);

} // namespace

BENCHMARK_MAIN();
