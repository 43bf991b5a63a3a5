// Disabling a large hierarchy, as a pool does when it parks the copies it has just built (their
// components not started yet) and as a level does when it hides a figure whose voxels are
// started and walked every frame. Each component must cost the same however many the world
// holds: the time per component stays within a small factor as N grows 64-fold (the rise at
// 64 000 is the caches, not a search; searching the lists made it grow with N, to 11 us each
// at 64 000).
// Counters: per_component (seconds per disabled component).
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// A component with no per-frame work, like a figure's voxel.
class Quiet final : public vx::ComponentT<Quiet>
{
};

// One that is walked every frame, in the update and late update lists.
class Busy final : public vx::ComponentT<Busy>
{
public:
    Busy() { SetUpdatePhases(vx::k_PhaseUpdate | vx::k_PhaseLateUpdate); }
};

template <class C>
void BM_DisableHierarchy(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const bool started = state.range(1) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<vx::World>();
        vx::GameObject* root = world->CreateObject("Pool");
        for (int i = 0; i < count; ++i)
            world->CreateObject("Voxel " + std::to_string(i), root->transform())->AddComponent<C>();
        if (started)
            world->Frame(1.0f / 60);
        state.ResumeTiming();
        root->SetActive(false);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Fresh copies, still waiting for their first Start (a pool being built).
BENCHMARK_TEMPLATE(BM_DisableHierarchy, Quiet)
    ->ArgsProduct({{1000, 4000, 16000, 64000}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// Started components that are in the per-frame lists.
BENCHMARK_TEMPLATE(BM_DisableHierarchy, Busy)
    ->ArgsProduct({{1000, 4000, 16000, 64000}, {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
