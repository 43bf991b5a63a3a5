// The ad network's share of a frame: the SDK publishing the clock to its threads and the
// dispatcher's drain. An idle frame (nothing due) runs every frame of the game and must allocate
// nothing; a frame that delivers a callback hands it across two threads and back, the price of
// keeping callbacks in the frame they fall due.
// Counters: allocs_per_frame (operator new calls per idle frame, expected 0); for the delivering
// frame, allocs_per_op per load-and-deliver round.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"
#include "sdk/ads/MAXMediation.h"
#include "sdk/ads/MAXRewardVideo.h"
#include "sdk/ads/MainThreadDispatcher.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace TavroGamesSDKSlim;

vx::MediationBehaviour Quick()
{
    vx::MediationBehaviour b;
    b.rewarded.fillRate = 1.0;
    b.rewarded.loadFailureChance = 0.0;
    b.rewarded.loadLatencyMin = b.rewarded.loadLatencyMax = 0.0;
    return b;
}

void BM_IdleAdFrame(benchmark::State& io_State)
{
    vx::World world;
    vx::MediationSdk& sdk = vx::MediationSdk::Of(world);
    sdk.SetBehaviour(Quick());
    vx::GameObject* go = world.CreateObject("AdsManager");
    go->AddComponent<MainThreadDispatcher>();
    MAXRewardVideo* rv = go->AddComponent<MAXMediation>()->RewardVideoPart();
    // Warm-up: the threads start, a video loads and its callback is drained.
    rv->Initialize();
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60.0f);
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        world.Frame(1.0f / 60.0f);
        news += bench::NewCount() - before;
    }
    benchmark::DoNotOptimize(rv->IsRewardVideoAvailable());
    io_State.counters["allocs_per_frame"] =
        static_cast<double>(news) / static_cast<double>(io_State.iterations());
}
BENCHMARK(BM_IdleAdFrame)->Unit(benchmark::kNanosecond);

void BM_LoadDeliveredInTheNextFrame(benchmark::State& io_State)
{
    vx::MediationSdk sdk;
    sdk.SetBehaviour(Quick());
    long delivered = 0;
    sdk.OnInterstitialLoaded.Add([&](const std::string&) { ++delivered; });
    double now = 0.0;
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        sdk.LoadInterstitial("iu");
        now += 1.0 / 60.0;
        sdk.Advance(now);
        news += bench::NewCount() - before;
        // Shown at once so the next round loads again (its failure callback is delivered too).
        sdk.ShowInterstitial("iu", "p");
    }
    benchmark::DoNotOptimize(delivered);
    io_State.counters["allocs_per_op"] =
        static_cast<double>(news) / static_cast<double>(io_State.iterations());
}
BENCHMARK(BM_LoadDeliveredInTheNextFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
