// Handing pooled objects out and taking them back, as play does every frame: knocked-off
// voxels (VoxelDropper) and coins dequeued at a position under a parent and returned later,
// and the game reset that takes every handed-out object back at once. The pools are warm
// (every object has been out and back once), so nothing may allocate.
// Counters: allocs_per_frame (operator new calls per frame, expected 0), objects per frame.
#include "platform/assets/Prefab.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// A pooled object with a little hierarchy and a component that wakes and listens, like a figure.
class Spinner final : public vx::ComponentT<Spinner>
{
public:
    Spinner() { SetUpdatePhases(vx::k_PhaseUpdate); }
    void Update() override { transform()->SetLocalEuler({0.0f, ++m_Turns, 0.0f}); }

private:
    float m_Turns = 0.0f;
};

constexpr int k_PerFrame = 64;

struct Scene
{
    vx::World world;
    std::unique_ptr<vx::JsonDocument> doc;
    PoolManager* pools = nullptr;
    vx::GameObject* level = nullptr;

    Scene()
    {
        doc = std::make_unique<vx::JsonDocument>(vx::JsonDocument::Parse(
            R"({"name": "Dropper", "children": [{"name": "Body", "children": [{"name": "Cube"}]}]})",
            "bench.json"));
        vx::GameObject* tpl = vx::PrefabLibrary::Current().Build("templates/Dropper", *doc);
        tpl->AddComponent<Spinner>();
        vx::GameObject* go = world.CreateObject("PoolManager");
        go->SetActive(false);
        pools = go->AddComponent<PoolManager>();
        PoolConfig config;
        config.Template.Reset(tpl);
        config.InitialQuantity = k_PerFrame;
        pools->PoolItemsDefinition.Set(ePoolType::VoxelDropper, config);
        pools->PoolItemsDefinition.Set(ePoolType::Coin, config);
        go->SetActive(true);
        level = world.CreateObject("Level");
        // Warm-up: every object out and back once (names settle, lists reach their size).
        for (int round = 0; round < 3; ++round)
        {
            Frame(true);
            world.Frame(1.0f / 60);
        }
    }

    std::vector<vx::GameObject*> out = std::vector<vx::GameObject*>(2 * k_PerFrame);

    void Frame(bool i_ReturnEach)
    {
        for (int i = 0; i < k_PerFrame; ++i)
        {
            out[static_cast<std::size_t>(2 * i)] =
                pools->Dequeue(ePoolType::VoxelDropper, glm::vec3(float(i), 1.0f, 0.0f), std::nullopt,
                               std::nullopt, level->transform());
            out[static_cast<std::size_t>(2 * i + 1)] =
                pools->Dequeue(ePoolType::Coin, glm::vec3(0.0f, float(i), 0.0f));
        }
        if (i_ReturnEach)
        {
            for (int i = 0; i < k_PerFrame; ++i)
            {
                pools->Queue(ePoolType::VoxelDropper, out[static_cast<std::size_t>(2 * i)]);
                pools->Queue(ePoolType::Coin, out[static_cast<std::size_t>(2 * i + 1)]);
            }
        }
        else
        {
            GameManagerBase::RaiseOnGameReset();
        }
    }
};

void Run(benchmark::State& io_State, bool i_ReturnEach)
{
    Scene scene;
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        scene.Frame(i_ReturnEach);
        scene.world.Frame(1.0f / 60);
        news += bench::NewCount() - before;
    }
    const double frames = static_cast<double>(io_State.iterations());
    io_State.counters["allocs_per_frame"] = static_cast<double>(news) / frames;
    io_State.counters["objects"] = 2 * k_PerFrame;
}

// Each object returned by its user (a dropped voxel at the tube's end, a coin after its animation).
void BM_DequeueQueueWarm(benchmark::State& io_State)
{
    Run(io_State, true);
}
BENCHMARK(BM_DequeueQueueWarm)->Unit(benchmark::kMicrosecond);

// Everything taken back by the game reset.
void BM_DequeueThenGameReset(benchmark::State& io_State)
{
    Run(io_State, false);
}
BENCHMARK(BM_DequeueThenGameReset)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
