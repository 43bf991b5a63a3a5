// The gameplay screen's four upgrade buttons as shipped, redrawing as on the coin-point event: five
// voxels reach the coin point per frame while the balance swings across the prices, so the
// buttons grey out and light up, swap their bases and show and hide their markers.
// Counters: allocs_per_frame (operator new calls per frame after warm-up in the buttons' redraw,
// expected 0), buttons.
#include "bench/support/AllocCounter.h"
#include "game/economy/LevelUpButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/MenuScreenBase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

void BM_UpgradeButtonsRefreshOnCoinPoints(benchmark::State& io_State)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxloop-bench-buttons-" + std::to_string(::getpid()));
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
        Voxloop::BuildGameScene(world);
        world.Frame(1.0f / 60.0f);
        Voxloop::GameManager::Instance()->StartGame();
        for (int i = 0; i < 60; ++i) // the gameplay screen fades in
            world.Frame(1.0f / 60.0f);
        std::vector<Voxloop::LevelUpButton*> buttons;
        using TavroGamesSDKSlim::MenuManager;
        if (auto* screen = MenuManager::Instance()->FindScreen(MenuManager::k_ScreenGameplay))
            screen->gameObject()->GetComponentsInChildren(buttons);
        if (buttons.size() != 4)
        {
            io_State.SkipWithError("the gameplay screen has not four upgrade buttons shown");
            return;
        }
        auto* storage = TavroGamesSDKSlim::StorageManager::Instance();
        // Around the shipped base prices (40, 60, 100): each step changes some button's state.
        const std::array<int, 6> balances{0, 45, 70, 150, 10, 1000};
        int frame = 0;
        long news = 0, frames = 0;
        auto step = [&](bool i_Count)
        {
            storage->SetCoinsAmount(balances[static_cast<std::size_t>(frame++) % balances.size()]);
            const long before = bench::NewCount();
            // What each button's coin-point listener runs; the grinder's own payment on the
            // same event is the store's hot path, not the buttons'.
            for (int voxel = 0; voxel < 5; ++voxel)
                for (Voxloop::LevelUpButton* button : buttons)
                    button->HandleVoxelReachedCoinPoint();
            if (i_Count)
            {
                news += bench::NewCount() - before;
                ++frames;
            }
        };
        for (int i = 0; i < 20; ++i)
            step(false);
        for (auto _ : io_State)
            step(true);
        io_State.counters["buttons"] = static_cast<double>(buttons.size());
        io_State.counters["allocs_per_frame"] =
            frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_UpgradeButtonsRefreshOnCoinPoints)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
