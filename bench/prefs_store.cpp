// Latency of the preference store on the calling thread, as the coin balance sees it.
// BM_CoinWrite*: write-through mode (batching off, as tests and tools use it), one SetInt per coin
// event, each waiting for its commit on the store thread; a write that lands while the store
// thread runs a checkpoint waits for it, which shows in p999 and max.
// BM_*WritePattern and BM_FramesWhileAnotherProcessHoldsTheLock: the app's mode (batching on),
// timed per frame (its writes plus CommitBatch), with the log's size.
// Counters: median_us, p99_us, p999_us, max_us per write or frame; checkpoints during the run;
// allocs_per_write / allocs_per_frame (operator new calls on the calling thread).
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/PrefsStore.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
// Argument 0: write-through; 1: batching on as in the app, with CommitBatch after every
// k_WritesPerFrame events (its cost counted in that event's time).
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
    const bool batching = io_State.range(0) != 0;
    vx::PrefsService::Current().SetBatching(batching);
    storage.AddCollectable(eCollectableType::Coin, 1); // warm-up
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(io_State.max_iterations));
    const std::uint64_t checkpoints = vx::PrefsService::Current().CheckpointCount();
    long news = 0;
    long events = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        const auto t0 = std::chrono::steady_clock::now();
        storage.AddCollectable(eCollectableType::Coin, 1);
        if (batching && ++events % k_WritesPerFrame == 0)
            vx::PrefsService::Current().CommitBatch();
        const auto t1 = std::chrono::steady_clock::now();
        news += bench::NewCount() - before;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(s_Shown);
    Report(io_State, us, vx::PrefsService::Current(), checkpoints, news);
}
BENCHMARK(BM_CoinEventThroughStorage)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// ---- the app's write pattern -------------------------------------------------------------
// What the frame loop does: batching on, a frame's writes, then CommitBatch at the frame's end.
// The frame thread's cost of a frame is its writes plus the commit call; frame_p99_us is its
// 99th percentile. The log's file size is sampled every 16 frames (wal_max_bytes), and read
// once more after the last frame (wal_end_bytes).

std::uintmax_t WalBytes(const std::string& i_DbPath)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(i_DbPath + "-wal", ec);
    return ec ? 0 : size;
}

struct FramePattern
{
    int levels;
    int framesPerLevel;
    int coinWritesPerFrame;
};

// Drives the store with a headless run's writes (this does not run the game): a coin write per
// arriving voxel every frame, and at each level's end the keys a completed level writes.
void RunFramePattern(benchmark::State& io_State, const FramePattern& i_Pattern)
{
    ScratchDir dir;
    const std::string path = dir.path + "/prefs.db";
    vx::PrefsStore store;
    if (!store.Open(path))
    {
        io_State.SkipWithError("cannot open the store");
        return;
    }
    store.SetBatching(true);
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(i_Pattern.levels) *
               static_cast<std::size_t>(i_Pattern.framesPerLevel));
    std::uintmax_t walMax = 0;
    long news = 0;
    long frames = 0;
    for (auto _ : io_State)
    {
        int coins = 0;
        for (int level = 1; level <= i_Pattern.levels; ++level)
        {
            for (int f = 0; f < i_Pattern.framesPerLevel; ++f, ++frames)
            {
                const long before = bench::NewCount();
                const auto t0 = std::chrono::steady_clock::now();
                for (int c = 0; c < i_Pattern.coinWritesPerFrame; ++c)
                    store.SetInt("Coin", ++coins);
                store.CommitBatch();
                const auto t1 = std::chrono::steady_clock::now();
                news += bench::NewCount() - before;
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                if ((frames & 15) == 0)
                    walMax = std::max(walMax, WalBytes(path));
            }
            store.SetInt("CurrentLevelAttempts", 0);
            store.SetInt("HighScoreLevel", level + 1);
            store.SetInt("TotalGameWins", level);
            store.SetInt("Coin", coins / 2); // the next level's balance
            store.CommitBatch();
        }
    }
    walMax = std::max(walMax, WalBytes(path));
    std::sort(us.begin(), us.end());
    const std::size_t n = us.size();
    io_State.counters["frame_median_us"] = us[n / 2];
    io_State.counters["frame_p99_us"] = us[std::min(n - 1, n * 99 / 100)];
    io_State.counters["frame_max_us"] = us.back();
    io_State.counters["wal_max_bytes"] = static_cast<double>(walMax);
    io_State.counters["wal_end_bytes"] = static_cast<double>(WalBytes(path));
    io_State.counters["allocs_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
}

// 500 levels of 20 s at 60 frames a second, a few coins a frame.
void BM_FiveHundredLevelWritePattern(benchmark::State& io_State)
{
    RunFramePattern(io_State, FramePattern{500, 1200, 6});
}
BENCHMARK(BM_FiveHundredLevelWritePattern)->Iterations(1)->Unit(benchmark::kMillisecond);

// One level whose every voxel pays a huge amount: hundreds of coin writes a frame, no pause.
void BM_ExtremeCoinLevelWritePattern(benchmark::State& io_State)
{
    RunFramePattern(io_State, FramePattern{1, 20000, 300});
}
BENCHMARK(BM_ExtremeCoinLevelWritePattern)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another process holds the store's write lock for the whole run (a backup tool, a second
// connection): the frame thread must not wait for it.
void BM_FramesWhileAnotherProcessHoldsTheLock(benchmark::State& io_State)
{
    ScratchDir dir;
    const std::string path = dir.path + "/prefs.db";
    vx::PrefsStore store;
    if (!store.Open(path))
    {
        io_State.SkipWithError("cannot open the store");
        return;
    }
    store.SetBatching(true);
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::vector<double> us;
    int coins = 0;
    for (auto _ : io_State)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int c = 0; c < 6; ++c)
            store.SetInt("Coin", ++coins);
        store.CommitBatch();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Close();
    std::sort(us.begin(), us.end());
    const std::size_t n = us.size();
    io_State.counters["frame_median_us"] = us[n / 2];
    io_State.counters["frame_p99_us"] = us[std::min(n - 1, n * 99 / 100)];
    io_State.counters["frame_max_us"] = us.back();
}
BENCHMARK(BM_FramesWhileAnotherProcessHoldsTheLock)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
