// A frame of play while the analytics uploader works against a collector that fails: answering
// 500 to every batch (retried every few milliseconds), or taking the connection and never
// answering (each attempt waits out its bound). The uploader's thread does all of its work, so
// the frame must cost what it costs with no uploader at all, and allocate the same.
// Counters: allocs_per_frame (of the frame thread), attempts (batches the collector was sent).
// The same for a whole autoplayed level as `voxloop --headless --autoplay` runs it, the uploader
// started by the game from its settings: sim_seconds_per_wall_second must not drop.
#include "app/lib/Application.h"
#include "app/lib/Options.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/GameWorld.h"
#include "platform/vendor/analytics/AnalyticsUploader.h"
#include "platform/vendor/analytics/JsonLinesLog.h"
#include "tests/platform/vendor/analytics/Collector.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

enum eCollector : int
{
    None = 0,
    Answers500 = 1,
    NeverAnswers = 2,
};

void BM_FrameWhileUploading(benchmark::State& io_State)
{
    const auto mode = static_cast<eCollector>(io_State.range(0));
    bench::GameWorld game("analytics_upload");
    std::string error;
    if (!game.Build(error))
    {
        io_State.SkipWithError(error.c_str());
        return;
    }
    game.StartPlay();

    // A backlog of lines for the uploader to keep trying.
    const fs::path folder = fs::temp_directory_path() / ("vx_bench_upload_" + std::to_string(getpid()));
    fs::remove_all(folder);
    {
        vx::JsonLinesLog log;
        log.Open((folder / "gameanalytics.jsonl").string(), error);
        for (int i = 0; i < 5000; ++i)
            log.Append(
                "{\"client\":\"gameanalytics\",\"call\":\"AddDesignEvent\",\"n\":" + std::to_string(i) + "}");
        log.Flush(error);
    }
    std::unique_ptr<vx::test::Collector> collector;
    std::unique_ptr<vx::AnalyticsUploader> uploader;
    if (mode != None)
    {
        collector = std::make_unique<vx::test::Collector>(
            mode == Answers500 ? 500 : vx::test::Collector::k_NeverAnswer);
        vx::AnalyticsUploaderSettings settings;
        settings.url = collector->Url();
        settings.folder = folder.string();
        settings.scanIntervalMs = 5;
        settings.retryBaseMs = 1;
        settings.retryMaxMs = 5;
        settings.http.timeoutMs = 50;
        uploader = std::make_unique<vx::AnalyticsUploader>(settings);
        if (!uploader->Start(error))
        {
            io_State.SkipWithError(error.c_str());
            return;
        }
    }
    // Figures ride and turrets fire by then; the uploader has been failing for a while.
    game.Frames(900);
    const int attemptsBefore = collector ? collector->Requests() : 0;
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
    io_State.counters["attempts"] = collector ? collector->Requests() - attemptsBefore : 0;
    uploader.reset();
    collector.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_FrameWhileUploading)
    ->ArgName("collector")
    ->Arg(None)
    ->Arg(Answers500)
    ->Arg(NeverAnswers)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void BM_AutoplayLevelWhileUploading(benchmark::State& io_State)
{
    const auto mode = static_cast<eCollector>(io_State.range(0));
    const fs::path dir = fs::temp_directory_path() / ("vx_bench_upload_run_" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::unique_ptr<vx::test::Collector> collector;
    Voxloop::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.seed = 7;
    options.assetsDir = VOXLOOP_ASSETS_DIR;
    if (mode != None)
    {
        collector = std::make_unique<vx::test::Collector>(
            mode == Answers500 ? 500 : vx::test::Collector::k_NeverAnswer);
        fs::create_directories(dir);
        fs::copy(VOXLOOP_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
        const fs::path path = dir / "assets" / "config" / "GameSettings.json";
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(path));
        settings["Analytics"]["CollectorUrl"] = collector->Url();
        settings["Analytics"]["UploadIntervalSeconds"] = 1;
        settings["Analytics"]["UploadRetryMaxSeconds"] = 1;
        settings["Analytics"]["UploadTimeoutSeconds"] = 0.05;
        std::ofstream(path) << settings.dump(2);
        options.assetsDir = (dir / "assets").string();
    }
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : io_State)
    {
        io_State.PauseTiming();
        fs::remove_all(dir / "data");
        // Lines of earlier runs waiting to be sent.
        vx::JsonLinesLog log;
        std::string error;
        log.Open((dir / "data" / "analytics" / "gameanalytics.jsonl").string(), error);
        for (int i = 0; i < 5000; ++i)
            log.Append("{\"client\":\"gameanalytics\",\"n\":" + std::to_string(i) + "}");
        log.Flush(error);
        options.dataDir = (dir / "data").string();
        options.report = (dir / "report.jsonl").string();
        io_State.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const int status = Voxloop::Run(options);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        io_State.PauseTiming();
        if (status != 0)
        {
            io_State.SkipWithError("the run did not finish its level");
            break;
        }
        std::ifstream in(options.report);
        for (std::string line; std::getline(in, line);)
            gameSeconds += nlohmann::json::parse(line).at("game_seconds").get<double>();
        io_State.ResumeTiming();
    }
    io_State.counters["sim_seconds_per_wall_second"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    io_State.counters["attempts"] = collector ? collector->Requests() : 0;
    collector.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_AutoplayLevelWhileUploading)
    ->ArgName("collector")
    ->Arg(None)
    ->Arg(Answers500)
    ->Arg(NeverAnswers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
