// Commit latency of the preference store on the calling thread, as the coin balance sees it:
// one SetInt per coin event, with a new value each time (an unchanged value writes nothing).
// The bursts are long enough that the background checkpointer runs many times meanwhile.
// Counters: median_us, p99_us, p999_us, max_us per write; checkpoints during the run;
// allocs_per_write (operator new calls on the calling thread per write, expected 0). The
// commit that restarts the log after a checkpoint syncs the log's new header (SQLite does so
// to stay sound across a power cut): a few hundred microseconds, once per checkpoint, which
// shows in p999 and max, not in p99.
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/PrefsStore.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct ScratchDir
{
    std::string path;
    ScratchDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/voxloop-bench-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            path = made;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Report(benchmark::State& io_State, std::vector<double>& io_Us, const vx::PrefsStore& i_Store,
            std::uint64_t i_CheckpointsBefore, long i_News)
{
    if (io_Us.empty())
        return;
    std::sort(io_Us.begin(), io_Us.end());
    const std::size_t n = io_Us.size();
    io_State.counters["median_us"] = io_Us[n / 2];
    io_State.counters["p99_us"] = io_Us[std::min(n - 1, n * 99 / 100)];
    io_State.counters["p999_us"] = io_Us[std::min(n - 1, n * 999 / 1000)];
    io_State.counters["max_us"] = io_Us.back();
    io_State.counters["checkpoints"] = static_cast<double>(i_Store.CheckpointCount() - i_CheckpointsBefore);
    io_State.counters["allocs_per_write"] = static_cast<double>(i_News) / static_cast<double>(n);
}

// Back-to-back coin writes: the worst case for the WAL's growth.
void BM_CoinWriteBurst(benchmark::State& io_State)
{
    ScratchDir dir;
    vx::PrefsStore store;
    if (!store.Open(dir.path + "/prefs.db"))
    {
        io_State.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(io_State.max_iterations));
    const std::uint64_t checkpoints = store.CheckpointCount();
    int coins = 0;
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        const auto t0 = std::chrono::steady_clock::now();
        store.SetInt("Coin", ++coins);
        const auto t1 = std::chrono::steady_clock::now();
        news += bench::NewCount() - before;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(io_State, us, store, checkpoints, news);
}
BENCHMARK(BM_CoinWriteBurst)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// Coin events spread over frames: a handful of writes, then the rest of a (short) frame
// elsewhere, so the checkpointer gets pauses to catch up in as it would in play.
constexpr int k_WritesPerFrame = 8;
void BM_CoinWritesPerFrame(benchmark::State& io_State)
{
    ScratchDir dir;
    vx::PrefsStore store;
    if (!store.Open(dir.path + "/prefs.db"))
    {
        io_State.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(io_State.max_iterations));
    const std::uint64_t checkpoints = store.CheckpointCount();
    int coins = 0;
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        const auto t0 = std::chrono::steady_clock::now();
        store.SetInt("Coin", ++coins);
        const auto t1 = std::chrono::steady_clock::now();
        news += bench::NewCount() - before;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (coins % k_WritesPerFrame == 0)
        {
            io_State.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            io_State.ResumeTiming();
        }
    }
    Report(io_State, us, store, checkpoints, news);
}
BENCHMARK(BM_CoinWritesPerFrame)->Iterations(16000)->Unit(benchmark::kMicrosecond);

// The read half of every coin event (the balance is read before it is raised).
void BM_CoinRead(benchmark::State& io_State)
{
    ScratchDir dir;
    vx::PrefsStore store;
    if (!store.Open(dir.path + "/prefs.db"))
    {
        io_State.SkipWithError("cannot open the store");
        return;
    }
    store.SetInt("Coin", 5);
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        benchmark::DoNotOptimize(store.GetInt("Coin"));
        news += bench::NewCount() - before;
    }
    io_State.counters["allocs_per_read"] =
        static_cast<double>(news) / static_cast<double>(io_State.iterations());
}
BENCHMARK(BM_CoinRead)->Unit(benchmark::kMicrosecond);

// One whole coin event as the grinder makes it: read the balance, write it, raise the
// collectable event and the game's coin event (with a listener, as the HUD counter is).
void BM_CoinEventThroughStorage(benchmark::State& io_State)
{
    using namespace TavroGamesSDKSlim;
    ScratchDir dir;
    vx::World world;
    world.SetService(std::make_unique<vx::PrefsService>(dir.path));
    auto config = std::make_unique<GameConfig>();
    config->HUD.IsUseCollectables = true;
    config->HUD.CollectableData.Set(eCollectableType::Coin, CollectableData{});
    GameConfig::SetInstance(std::move(config));
    StorageManager& storage = *StorageManager::Instance();
    static int s_Shown = 0;
    StorageManager::OnCoinsAmountChanged.Add([](int i_Amount) { s_Shown = i_Amount; });
    storage.AddCollectable(eCollectableType::Coin, 1); // warm-up
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(io_State.max_iterations));
    const std::uint64_t checkpoints = vx::PrefsService::Current().CheckpointCount();
    long news = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        const auto t0 = std::chrono::steady_clock::now();
        storage.AddCollectable(eCollectableType::Coin, 1);
        const auto t1 = std::chrono::steady_clock::now();
        news += bench::NewCount() - before;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(s_Shown);
    Report(io_State, us, vx::PrefsService::Current(), checkpoints, news);
}
BENCHMARK(BM_CoinEventThroughStorage)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
