// Start-up as the game does it, from the checked assets to the first frame (which loads the
// level): with the shipped assets, and with content at its limits, the largest figure allowed
// riding in a pool that takes the pools to their object budget, in a level list of the
// greatest length. The second must stay under a second.
// Also the parse of one figure file of the largest size, which was quadratic in its voxels.
#include "game/flow/Startup.h"
#include "game/flow/ConfigurationCheck.h"
#include "game/flow/GameScene.h"
#include "platform/assets/FigureData.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/PoolConfig.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A baked figure of i_Count voxels in a block, each with its face neighbours.
Json BlockFigure(const Json& i_Shipped, std::size_t i_Count)
{
    Json doc = i_Shipped;
    const std::string mesh = doc["meshes"][0]["name"];
    const std::size_t side = 28; // 28 x 28 x 26 holds 20 000
    auto at = [&](std::size_t x, std::size_t y, std::size_t z)
    {
        return x + side * (y + side * z);
    };
    Json voxels = Json::array();
    for (std::size_t i = 0; i < i_Count; ++i)
    {
        const std::size_t x = i % side, y = (i / side) % side, z = i / (side * side);
        Json neighbours = Json::array({i});
        if (x > 0)
            neighbours.push_back(at(x - 1, y, z));
        if (x + 1 < side && i + 1 < i_Count)
            neighbours.push_back(at(x + 1, y, z));
        if (y > 0)
            neighbours.push_back(at(x, y - 1, z));
        if (y + 1 < side && i + side < i_Count)
            neighbours.push_back(at(x, y + 1, z));
        if (z > 0)
            neighbours.push_back(at(x, y, z - 1));
        if (i + side * side < i_Count)
            neighbours.push_back(at(x, y, z + 1));
        voxels.push_back({{"position", {double(x), double(y), double(z)}},
                          {"CurrentSharedMesh", mesh},
                          {"isInTheOuterShell", x == 0 || y == 0 || z == 0 || x + 1 == side || y + 1 == side},
                          {"DistanceToSide", double(x)},
                          {"neighbours", neighbours}});
    }
    doc["Voxels"] = voxels;
    doc.erase("_voxelCount");
    doc.erase("_shellCount");
    return doc;
}

Json ReadJson(const fs::path& i_Path)
{
    std::ifstream in(i_Path);
    return Json::parse(in);
}

void WriteJson(const fs::path& i_Path, const Json& i_Doc)
{
    std::ofstream out(i_Path, std::ios::trunc);
    out << i_Doc.dump(1);
}

// The shipped assets with the Burger figure at the voxel limit, its pool given as many copies
// as the object budget allows, and the level list at its longest.
std::string AssetsAtTheLimits()
{
    // Removed when the program ends.
    struct Folder
    {
        std::string path;
        ~Folder()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder s_Root{
        []
        {
            const fs::path root =
                fs::temp_directory_path() / ("voxloop-bench-limits-" + std::to_string(::getpid()));
            fs::remove_all(root);
            fs::copy(VOXLOOP_ASSETS_DIR, root, fs::copy_options::recursive);
            WriteJson(root / "figures/Burger.json",
                      BlockFigure(ReadJson(root / "figures/Burger.json"), vx::k_MaxFigureVoxels));
            Json pools = ReadJson(root / "config/Pools.json");
            Json& keys = pools["PoolItemsDefinition"]["keyData"];
            const auto burger =
                static_cast<std::size_t>(std::find(keys.begin(), keys.end(), "Burger") - keys.begin());
            // The other pools build some 20 000 objects; a Burger copy is its voxels and a few more.
            const std::size_t perCopy = vx::k_MaxFigureVoxels + 8;
            pools["PoolItemsDefinition"]["valueData"][burger]["InitialQuantity"] =
                (TavroGamesSDKSlim::k_MaxPrebuiltObjects - 25000) / perCopy;
            WriteJson(root / "config/Pools.json", pools);
            Json config = ReadJson(root / "config/GameConfig.json");
            Json& levels = config["Levels"]["Levels"];
            const Json shipped = levels;
            while (levels.size() < Voxloop::k_MaxLevelListLength)
                levels.push_back(shipped[levels.size() % shipped.size()]);
            WriteJson(root / "config/GameConfig.json", config);
            return root.string();
        }()};
    return s_Root.path;
}

void StartUp(benchmark::State& io_State, const std::string& i_Assets)
{
    const fs::path data = fs::temp_directory_path() / ("voxloop-bench-startup-" + std::to_string(::getpid()));
    for (auto _ : io_State)
    {
        io_State.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        io_State.ResumeTiming();
        {
            vx::World world;
            world.SetService(std::make_unique<vx::PrefsService>(data.string()));
            std::string error;
            if (!Voxloop::PrepareAssets(world, i_Assets, error))
            {
                io_State.SkipWithError(error.c_str());
                return;
            }
            Voxloop::BuildGameScene(world);
            world.Frame(1.0f / 60.0f);
            benchmark::DoNotOptimize(world.LiveObjectCount());
            io_State.PauseTiming(); // the teardown is not part of the start
        }
        io_State.ResumeTiming();
    }
    fs::remove_all(data);
}

void BM_StartUpShipped(benchmark::State& io_State)
{
    StartUp(io_State, VOXLOOP_ASSETS_DIR);
}
BENCHMARK(BM_StartUpShipped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpAtTheLimits(benchmark::State& io_State)
{
    StartUp(io_State, AssetsAtTheLimits());
}
BENCHMARK(BM_StartUpAtTheLimits)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parsing the largest figure file allowed.
void BM_ParseLargestFigure(benchmark::State& io_State)
{
    std::ifstream in(fs::path(AssetsAtTheLimits()) / "figures/Burger.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    for (auto _ : io_State)
        benchmark::DoNotOptimize(vx::JsonDocument::Parse(bytes, "figures/Burger.json"));
    io_State.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseLargestFigure)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
