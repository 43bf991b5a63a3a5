// Coin feedback: the game scene as shipped, idle behind the level-completed screen, whose
// "no thanks" sender flies 90 coins to the HUD counter again every 1.5 s, so every frame has
// icons leaving, flying, landing (a store write and the counter's new text) or bursting at the
// counter. Arg 1: the collectable family (shipped); 0: the coin family.
// Counters: allocs_per_frame (operator new calls per whole world frame after one warm-up send,
// expected 0), coins_per_frame (money landed per frame, to show the flights ran).
#include "bench/support/AllocCounter.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CoinSender.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/MenuScreenBase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

using namespace TavroGamesSDKSlim;

constexpr int k_FramesPerSend = 90;

void BM_CoinsFlyingToTheCounter(benchmark::State& io_State)
{
    const bool collectables = io_State.range(0) != 0;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxloop-bench-coins-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        vx::World world;
        world.screen().width = 540;
        world.screen().height = 960;
        world.SetService(std::make_unique<vx::PrefsService>(dir.string()));
        std::string error;
        if (!Voxloop::PrepareAssets(world, VOXLOOP_ASSETS_DIR, error))
        {
            io_State.SkipWithError(error.c_str());
            return;
        }
        GameConfig::Instance()->HUD.IsUseCollectables = collectables;
        Voxloop::BuildGameScene(world);
        world.Frame(1.0f / 60.0f);
        MenuManager::Instance()->OpenMenuScreen(MenuManager::k_ScreenLevelCompleted);
        for (int i = 0; i < 30; ++i)
            world.Frame(1.0f / 60.0f);
        vx::GameObject* button = MenuManager::Instance()
                                     ->FindScreen(MenuManager::k_ScreenLevelCompleted)
                                     ->gameObject()
                                     ->FindChild("No Thanks Button");
        auto* sender = button ? button->GetComponent<CollectableSender>() : nullptr;
        auto* legacy = button ? button->GetComponent<CoinSender>() : nullptr;
        if (!sender || !legacy)
        {
            io_State.SkipWithError("the completed screen's no-thanks button has no senders");
            return;
        }
        int frame = 0;
        auto step = [&]
        {
            if (frame++ % k_FramesPerSend == 0)
            {
                if (collectables)
                {
                    sender->Set(90);
                    sender->Send(nullptr);
                }
                else
                {
                    legacy->SetCoins(90);
                    legacy->SendCoins(nullptr);
                }
            }
            world.Frame(1.0f / 60.0f);
        };
        // One whole send first: the pools, the tween capacity and the text caches settle.
        for (int i = 0; i < 2 * k_FramesPerSend; ++i)
            step();
        const int before = StorageManager::Instance()->CoinsAmount();
        long news = 0, frames = 0;
        for (auto _ : io_State)
        {
            const long count = bench::NewCount();
            step();
            news += bench::NewCount() - count;
            ++frames;
        }
        io_State.counters["allocs_per_frame"] =
            frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
        io_State.counters["coins_per_frame"] =
            frames ? static_cast<double>(StorageManager::Instance()->CoinsAmount() - before) /
                         static_cast<double>(frames)
                   : 0.0;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_CoinsFlyingToTheCounter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
