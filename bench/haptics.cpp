// A voxel hit's haptic as the game asks for it: through the registry, the build-wide and the
// player's switch, the kind's effect and the haptics service (recorder and pattern player); each
// one cuts the last one's pattern short. Turrets ask for it several times a second, so it must
// stay cheap and allocate nothing once warm.
// Counters: allocs_per_op (operator new calls per haptic, expected 0).
#include "platform/core/World.h"
#include "platform/haptics/HapticsService.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace TavroGamesSDKSlim;

void BM_VoxelHitHaptic(benchmark::State& io_State)
{
    vx::World world;
    vx::GameObject* root = world.CreateObject("Managers");
    Managers* registry = root->AddComponent<Managers>();
    world.CreateObject("HapticManager", root->transform())->AddComponent<HapticManager>();
    registry->ResetReferences();
    StorageManager::Instance()->SetIsVibrationOn(true);
    // Warm-up: the service and the store's first read.
    PlayHaptic(HapticKind::Failure);
    world.Frame(1.0f / 60);

    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        PlayHaptic(HapticKind::Failure);
        news += bench::NewCount() - before;
    }
    benchmark::DoNotOptimize(vx::HapticsService::Of(world).Recorder().TotalCount());
    io_State.counters["allocs_per_op"] =
        static_cast<double>(news) / static_cast<double>(io_State.iterations());
}
BENCHMARK(BM_VoxelHitHaptic)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
