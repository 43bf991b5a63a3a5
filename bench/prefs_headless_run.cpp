// The preference store's write-ahead log in real play: the game itself runs in-process, headless
// with the built-in player (the same path as `voxloop --headless --autoplay`), while a sampler
// thread reads the size of prefs.db-wal every 2 ms. Counters: wal_max_bytes (largest size seen),
// wal_samples, levels (completed, from the store's HighScoreLevel - 1).
// BM_HeadlessRunOf500Levels takes about three minutes; BM_HeadlessExtremeCoinLevel plays one level
// whose every voxel pays 10000 coins (the assets copied, every level patched).
#include "app/lib/Application.h"
#include "app/lib/Options.h"
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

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
        fs::remove_all(path, ec);
    }
};

void RunAndSample(benchmark::State& io_State, Voxloop::Options i_Options)
{
    ScratchDir data;
    i_Options.headless = true;
    i_Options.autoplay = true;
    i_Options.dataDir = data.path;
    const std::string wal = data.path + "/prefs.db-wal";
    std::atomic<bool> running{true};
    std::uintmax_t largest = 0;
    long samples = 0;
    std::thread sampler(
        [&]
        {
            while (running.load())
            {
                std::error_code ec;
                const std::uintmax_t size = fs::file_size(wal, ec);
                if (!ec)
                    largest = std::max(largest, size);
                ++samples;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    int code = 0;
    for (auto _ : io_State)
        code = Voxloop::Run(i_Options);
    running = false;
    sampler.join();
    if (code != 0)
        io_State.SkipWithError("the run failed");
    vx::PrefsStore store;
    store.Open(data.path + "/prefs.db");
    io_State.counters["wal_max_bytes"] = static_cast<double>(largest);
    io_State.counters["wal_samples"] = static_cast<double>(samples);
    io_State.counters["levels"] = store.GetInt("HighScoreLevel", 1) - 1;
}

void BM_HeadlessRunOf500Levels(benchmark::State& io_State)
{
    Voxloop::Options options;
    options.levels = 500;
    RunAndSample(io_State, options);
}
BENCHMARK(BM_HeadlessRunOf500Levels)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeadlessExtremeCoinLevel(benchmark::State& io_State)
{
    ScratchDir assets;
    std::error_code ec;
    fs::copy(VOXLOOP_ASSETS_DIR, assets.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    for (const auto& entry : fs::directory_iterator(assets.path + "/levels", ec))
    {
        nlohmann::json level;
        {
            std::ifstream in(entry.path());
            in >> level;
        }
        if (level.contains("CoinForEachVoxel"))
        {
            level["CoinForEachVoxel"] = 10000;
            std::ofstream(entry.path()) << level.dump(2);
        }
    }
    Voxloop::Options options;
    options.assetsDir = assets.path;
    options.levels = 1;
    RunAndSample(io_State, options);
}
BENCHMARK(BM_HeadlessExtremeCoinLevel)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
