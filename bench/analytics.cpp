// Analytics: the shipped game scene while a level plays, with the clients writing to the
// benchmark's data folder. Frames: the frame-rate sampler and the manager's start-up steps run
// every frame and must allocate nothing. Level event: one level start and one completion, as
// the state machine reports them (GameAnalytics design and progression events, the AppMetrica
// event with its flush), then the boundary flush of all four files.
// Counters: allocs_per_frame (operator new calls per whole world frame while playing, expected
// 0), bytes_per_event_pair (bytes written per start and completion, to show the events ran).
#include "bench/support/AllocCounter.h"
#include "bench/support/GameWorld.h"
#include "platform/core/World.h"
#include "platform/vendor/analytics/AnalyticsClients.h"
#include "sdk/services/AnalyticsManagerBase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

using namespace TavroGamesSDKSlim;

void BM_PlayingFramesWithTheSampler(benchmark::State& io_State)
{
    bench::GameWorld game("analytics-frames");
    std::string error;
    if (!game.Build(error))
    {
        io_State.SkipWithError(error.c_str());
        return;
    }
    game.StartPlay();
    game.Frames(120); // the launch event and the first samples are behind us
    long news = 0, frames = 0;
    for (auto _ : io_State)
    {
        const long count = bench::NewCount();
        game.World().Frame(1.0f / 60.0f);
        news += bench::NewCount() - count;
        ++frames;
    }
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_PlayingFramesWithTheSampler)->Unit(benchmark::kMicrosecond);

void BM_LevelStartAndCompleteEvents(benchmark::State& io_State)
{
    bench::GameWorld game("analytics-events");
    std::string error;
    if (!game.Build(error))
    {
        io_State.SkipWithError(error.c_str());
        return;
    }
    const std::string dir = std::filesystem::temp_directory_path() / "voxloop-bench-analytics-events";
    std::filesystem::remove_all(dir);
    vx::AnalyticsClients& clients = vx::AnalyticsService::Of(game.World()).clients;
    if (!clients.Open(dir, error))
    {
        io_State.SkipWithError(error.c_str());
        return;
    }
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    long pairs = 0;
    for (auto _ : io_State)
    {
        analytics->LevelStarted();
        analytics->LevelCompleted();
        clients.FlushAll(error);
        ++pairs;
    }
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir) / "analytics"))
        bytes += entry.file_size();
    io_State.counters["bytes_per_event_pair"] =
        pairs ? static_cast<double>(bytes) / static_cast<double>(pairs) : 0.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelStartAndCompleteEvents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
