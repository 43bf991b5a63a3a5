// The track in steady play on the shipped default level, with its six segments active: 40
// food figures riding (entering, changing segments, leaving by the end slide and coming back
// from their pools) and about 1500 knocked-off voxels jumping onto the grinder and hopping
// through its tube, paying coins at the coin node. Voxels are knocked off the figures as
// turrets would (a few every frame, from both ends; the level's turrets stand down, their
// cost is measured by bench_turrets); the reveal figure is left unbuilt, so the level never
// completes and every voxel goes back to its pool at the tube's end.
// Benchmarks: one fixed step of the level (speeds of all figures composed with the
// slow-down running) and one whole frame. Counters: figures (the level's counted figures for
// the step; figure objects on the track for the frame), in_tube (falling voxels handed out),
// allocs_per_frame (operator new calls per frame after warm-up, expected 0).
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Startup.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/TurretSpot.h"
#include "game/track/Voxel.h"
#include "platform/core/World.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace Voxloop;
using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolManager;

constexpr std::size_t k_Figures = 40;
constexpr ePoolType k_Kinds[] = {ePoolType::Burger, ePoolType::Coffee, ePoolType::Donut, ePoolType::Snowman,
                                 ePoolType::Hotdog};
constexpr float k_Frame = 1.0f / 60.0f;
// Knock-offs per frame: about 1500 voxels on their 4 s way to the tube's end.
constexpr int k_HitsPerFrame = 7;
constexpr int k_PrebuiltFallingVoxels = 2200;

class TrackScene
{
public:
    TrackScene()
    {
        std::string error;
        if (!PrepareAssets(m_World, VOXLOOP_ASSETS_DIR, error))
        {
            std::fprintf(stderr, "bench_track: %s\n", error.c_str());
            std::exit(2);
        }
        auto& config = *GameConfig::Instance();
        // The level with all five food figures, enough of each kind for 40 on the track.
        config.Levels.Levels[1] = "levels/Level_11";
        config.GamePlay.MaxVisibleSameKindTargetCount = 20;
        config.Menus.BypassWelcomeScreen = true;
        BuildGameScene(m_World);
        m_World.Frame(k_Frame);
        m_Level = LevelManager::Instance()->CurrentLevel();
        if (GameManager::Instance()->GameState != TavroGamesSDKSlim::eGameState::Playing)
            GameManager::Instance()->StartGame();
        while (m_Level->ActivateNextLoopPart(true, false))
        {
        }
        // The turrets stand down (their cost is bench_turrets'): this loop knocks voxels off.
        for (const auto& part : m_Level->LoopParts())
            for (const auto& turret : part->Turrets())
                turret->Deactivate();
        // Unbuilt, the reveal figure never completes, so play goes on for ever.
        m_Level->IsConstructing = false;
        // Pools as large as play ever asks for, so that they stop growing: each kind's cap of
        // figures (emptied figures ride on after they stop counting).
        PoolManager* pools = PoolManager::Instance();
        std::vector<vx::GameObject*> taken;
        for (ePoolType kind : k_Kinds)
        {
            for (int i = 0; i < config.GamePlay.MaxVisibleSameKindTargetCount; ++i)
                taken.push_back(
                    pools->Dequeue(kind, std::nullopt, std::nullopt, std::nullopt, nullptr, false));
            for (vx::GameObject* object : taken)
                pools->Queue(kind, object);
            taken.clear();
        }
        // And the falling voxels' pool beyond the busiest moment.
        for (int i = 0; i < k_PrebuiltFallingVoxels; ++i)
            taken.push_back(pools->Dequeue(ePoolType::VoxelDropper, std::nullopt, std::nullopt, std::nullopt,
                                           nullptr, false));
        for (vx::GameObject* object : taken)
            pools->Queue(ePoolType::VoxelDropper, object);
    }

    // Fills the track one figure at a time so that they spread along it, then runs until
    // pools, tween slots and lists have reached their steady size.
    void WarmUp()
    {
        for (int frame = 0; frame < 60 * 90; ++frame)
        {
            if (frame % 50 == 0)
                TopUp(1);
            Frame(frame > 60 * 40);
        }
    }

    void Frame(bool i_Knock = true)
    {
        if (i_Knock)
            Knock();
        TopUp(1);
        m_World.Frame(k_Frame);
    }

    void FixedStep() { m_Level->FixedUpdate(); }

    Level* level() const { return m_Level; }
    // Figure objects out of their pools: counted ones and emptied ones riding to the end.
    std::size_t OnTrack() const
    {
        std::size_t n = 0;
        for (ePoolType kind : k_Kinds)
            if (const auto* list = PoolManager::Instance()->ActiveObjects.Find(kind))
                n += list->List.size();
        return n;
    }
    std::size_t InTube() const
    {
        const auto* list = PoolManager::Instance()->ActiveObjects.Find(ePoolType::VoxelDropper);
        return list ? list->List.size() : 0;
    }

private:
    void TopUp(std::size_t i_Max)
    {
        for (std::size_t i = 0; i < i_Max && OnTrack() < k_Figures; ++i)
            m_Level->CreateATarget(true);
    }

    void Knock()
    {
        const auto& live = m_Level->LiveTargets();
        if (live.empty())
            return;
        for (int i = 0; i < k_HitsPerFrame; ++i)
        {
            m_Cursor = (m_Cursor + 1) % live.size();
            // An emptied figure leaves the list inside this call.
            if (Voxel* v = live[m_Cursor]->GetClosestVoxel(i % 2 == 1))
                v->Drop(true, glm::vec3(0.0f, 0.0f, -1.0f), 0, false);
            if (live.empty())
                return;
        }
    }

    vx::World m_World{11};
    Level* m_Level = nullptr;
    std::size_t m_Cursor = 0;
};

void BM_TrackFixedStep(benchmark::State& io_State)
{
    TrackScene scene;
    scene.WarmUp();
    // The composed speed is applied on every step while the slow-down runs.
    scene.level()->CurrentSlowDownPowerUpValue = GameConfig::Instance()->GamePlay.SlowDownWithPowerup;
    scene.FixedStep();
    const long news0 = bench::NewCount();
    long steps = 0;
    for (auto _ : io_State)
    {
        scene.FixedStep();
        ++steps;
    }
    // Taken before the counters are set: their map's nodes are allocations too.
    const long news = bench::NewCount() - news0;
    io_State.counters["figures"] = static_cast<double>(scene.level()->LiveTargets().size());
    io_State.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(news) / static_cast<double>(steps ? steps : 1));
}
BENCHMARK(BM_TrackFixedStep)->Unit(benchmark::kMicrosecond);

void BM_TrackBusyFrame(benchmark::State& io_State)
{
    TrackScene scene;
    scene.WarmUp();
    const long news0 = bench::NewCount();
    long frames = 0;
    double figures = 0.0;
    double inTube = 0.0;
    for (auto _ : io_State)
    {
        scene.Frame();
        ++frames;
        figures += static_cast<double>(scene.OnTrack());
        inTube += static_cast<double>(scene.InTube());
    }
    // Taken before the counters are set: their map's nodes are allocations too.
    const long news = bench::NewCount() - news0;
    const double n = static_cast<double>(frames ? frames : 1);
    io_State.counters["figures"] = figures / n;
    io_State.counters["in_tube"] = inTube / n;
    io_State.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(news) / n);
}
BENCHMARK(BM_TrackBusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
