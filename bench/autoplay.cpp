// Headless autoplay of whole levels, as `voxloop --headless --autoplay --levels N` runs them:
// the speed of the simulation in game seconds per wall second (aim: at least 200), from a
// fresh data folder each iteration so every run plays levels 1..N.
#include "app/lib/Application.h"
#include "app/lib/Options.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
void BM_AutoplayLevels(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxloop-bench-autoplay-" + std::to_string(::getpid()));
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        Voxloop::Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = static_cast<int>(state.range(0));
        options.seed = 7;
        options.dataDir = (dir / "data").string();
        options.assetsDir = VOXLOOP_ASSETS_DIR;
        options.report = (dir / "report.jsonl").string();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const int status = Voxloop::Run(options);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (status != 0)
        {
            state.SkipWithError("the run did not finish its levels");
            break;
        }
        std::ifstream in(options.report);
        std::string line;
        while (std::getline(in, line))
            gameSeconds += nlohmann::json::parse(line).at("game_seconds").get<double>();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["sim_seconds_per_wall_second"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_AutoplayLevels)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
