#include "app/lib/Application.h"

#include "app/lib/Autoplay.h"
#include "app/lib/GameScene.h"
#include "app/lib/RunReport.h"
#include "app/lib/Startup.h"
#include "app/lib/WindowPlayer.h"
#include "game/flow/GameManager.h"
#include "platform/core/FrameLimiter.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/DataDir.h"
#include "platform/device/SystemOpener.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/json/AssetError.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/null/NullRenderer.h"
#include "sdk/core/GameSettings.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale>
#include <memory>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
// A headless run with no other bound stops after this much game time.
constexpr double k_DefaultHeadlessSeconds = 30.0;
// With --levels and no --max-seconds, a bound that no sane level comes near.
constexpr double k_SecondsPerLevelBound = 1800.0;

void RunSimulation(const std::string& i_Op)
{
    GameManager* gm = GameManager::Instance();
    if (i_Op == "complete")
        gm->SimulateLevelCompleted();
    else if (i_Op == "fail")
        gm->SimulateLevelFailed();
    else if (i_Op == "fail-revive")
        gm->SimulateLevelFailedWithRevive();
    else if (i_Op == "continue")
        gm->LevelContinue();
    else if (i_Op == "decline")
        gm->GameOver(true);
    else if (i_Op == "next")
        gm->SimulateNextLevel();
    else if (i_Op == "prev")
        gm->SimulatePrevLevel();
    else if (i_Op == "reset-level")
        gm->SimulateResetLevel();
    else if (i_Op == "reset-game")
        gm->SimulateResetGame();
}

// Everything a run owns, torn down in reverse order (the render system before the world).
struct Session
{
    std::unique_ptr<vx::World> world;
    std::unique_ptr<vx::IRenderer> renderer;
    std::unique_ptr<vx::RenderSystem> renderSystem;

    ~Session()
    {
        if (renderSystem && world)
            world->RemoveSystem(renderSystem.get());
        renderSystem.reset();
        world.reset();
        if (renderer)
            renderer->Shutdown();
    }
};

bool OpenData(const Options& i_Options, vx::World& io_World, std::string& o_Error)
{
    const std::string dataDir = i_Options.dataDir.empty() ? vx::DataDir::Default() : i_Options.dataDir;
    if (dataDir.empty())
    {
        o_Error = "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
        return false;
    }
    std::string error;
    if (!vx::DataDir::Ensure(dataDir, &error))
    {
        o_Error = "data folder: " + error;
        return false;
    }
    auto prefs = std::make_unique<vx::PrefsService>(dataDir);
    if (!prefs->IsPersistent())
        std::fprintf(stderr, "voxloop: %s; progress will not be kept this run\n", prefs->Error().c_str());
    else if (prefs->Store().WasRecovered())
        std::fprintf(stderr,
                     "voxloop: the saved progress was damaged and was moved aside to %s; starting afresh\n",
                     prefs->Store().MovedAsidePath().c_str());
    io_World.SetService(std::move(prefs));
    return true;
}

// Polls the window's events; false once the player closed it.
bool PumpWindowEvents(vx::World& io_World, vx::IRenderer& i_Renderer, WindowPlayer* i_Player)
{
    vx::InputSystem& input = vx::InputSystem::Of(io_World);
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (e.type == SDL_QUIT)
            return false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
            return false;
        if (e.type == SDL_KEYDOWN && i_Player)
            i_Player->HandleKey(e.key.keysym.sym);
        vx::FeedSdlEvent(input, e);
    }
    const glm::ivec2 size = i_Renderer.DrawableSize();
    io_World.screen().width = size.x;
    io_World.screen().height = size.y;
    return true;
}
} // namespace

int Run(const Options& i_Options)
{
    const Options& o = i_Options;
    Session s;
    s.world = std::make_unique<vx::World>(o.seed);
    vx::World& world = *s.world;
    world.screen().width = o.width;
    world.screen().height = o.height;

    std::string error;
    if (!OpenData(o, world, error))
    {
        std::fprintf(stderr, "voxloop: %s\n", error.c_str());
        return 2;
    }
    // Every asset the configuration names is checked now, so a mistake in a late level
    // shows at launch rather than after an hour of play.
    if (!PrepareAssets(world, o.assetsDir, error))
    {
        std::fprintf(stderr, "voxloop: %s\n", error.c_str());
        return 2;
    }

    // Numbers are formatted and parsed by one fixed rule (a point as decimal separator),
    // whatever the machine's language; the configured culture's numeric rules are the C ones.
    if (TavroGamesSDKSlim::GameSettings::Instance()->General.SetSpecificCulture)
    {
        std::setlocale(LC_NUMERIC, "C");
        std::locale::global(std::locale::classic());
    }

    // A screenshot needs real pixels even in a headless run: an offscreen GL context.
    const bool wantsPixels = !o.screenshot.empty();
    const bool windowed = !o.headless || wantsPixels;
    if (windowed)
    {
        auto gl = std::make_unique<vx::GlRenderer>();
        vx::RendererConfig config;
        config.width = o.width;
        config.height = o.height;
        config.hidden = o.headless;
        if (!gl->Init(config, error))
        {
            std::fprintf(stderr, "voxloop: cannot open the window: %s\n", error.c_str());
            return 2;
        }
        world.screen().dpi = vx::SdlDisplayDpi(static_cast<SDL_Window*>(gl->NativeWindow()));
        // A player at a window may be sent to a store page; headless runs only record it.
        if (!o.headless)
            world.Service<vx::SystemOpener>().SetLaunchEnabled(true);
        s.renderer = std::move(gl);
    }
    else
    {
        s.renderer = std::make_unique<vx::NullRenderer>();
        vx::RendererConfig config;
        config.width = o.width;
        config.height = o.height;
        s.renderer->Init(config, error);
    }
    // Headless runs keep the null renderer (text metrics) but build no frames: nothing would see
    // them, and building them is a fifth of a headless frame. Particles and every other
    // simulation run in the update phase either way, so the run is the same.
    if (windowed)
    {
        s.renderSystem = std::make_unique<vx::RenderSystem>(world, s.renderer.get());
        world.AddSystem(s.renderSystem.get());
    }

    BuildGameScene(world);

    // The report and the built-in player sit on one object of their own.
    std::FILE* reportFile = nullptr;
    if (!o.report.empty() && o.report != "-")
    {
        reportFile = std::fopen(o.report.c_str(), "w");
        if (!reportFile)
        {
            std::fprintf(stderr, "voxloop: --report: cannot write %s\n", o.report.c_str());
            return 2;
        }
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> reportCloser(reportFile, &std::fclose);
    vx::GameObject* runner = world.CreateObject("Run");
    RunReport* report = runner->AddComponent<RunReport>();
    report->SetOutput(o.report.empty() ? nullptr : (o.report == "-" ? stdout : reportFile));
    if (o.autoplay)
        runner->AddComponent<Autoplay>()->SetReport(report);
    // Whatever is drawn shows the caption, coins and prices; only a person's taps and keys
    // answer screens and buy (autoplay does its own).
    WindowPlayer* player = s.renderSystem ? runner->AddComponent<WindowPlayer>() : nullptr;
    if (player)
    {
        player->SetTakesInput(!o.autoplay);
        s.renderSystem->AddOverlaySource(player);
    }

    std::vector<std::pair<std::string, double>> simulate = o.simulate;
    std::stable_sort(simulate.begin(), simulate.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::size_t nextSim = 0;

    const bool fixedDelta = o.headless;
    double maxSeconds = o.maxSeconds;
    if (maxSeconds <= 0.0 && o.headless)
    {
        if (wantsPixels)
            maxSeconds = o.screenshotAt + 1.0;
        else if (o.levels > 0)
            maxSeconds = k_SecondsPerLevelBound * o.levels;
        else
            maxSeconds = k_DefaultHeadlessSeconds;
    }
    vx::FrameLimiter limiter;
    for (;;)
    {
        if (windowed && !o.headless && !PumpWindowEvents(world, *s.renderer, player))
            break;
        const float delta = fixedDelta ? o.frameDelta : limiter.Wait(vx::Time::TargetFrameRate());
        world.Frame(delta);
        const double now = world.time().unscaledTime;
        while (nextSim < simulate.size() && simulate[nextSim].second <= now + 1e-9)
            RunSimulation(simulate[nextSim++].first);
        if (wantsPixels && now + 1e-9 >= o.screenshotAt)
        {
            if (!s.renderer->Screenshot(o.screenshot, error))
            {
                std::fprintf(stderr, "voxloop: screenshot: %s\n", error.c_str());
                return 2;
            }
            return 0;
        }
        if (o.levels > 0 && report->CompletedLevels() >= o.levels)
            return 0;
        if (maxSeconds > 0.0 && now + 1e-9 >= maxSeconds)
            break;
    }
    if (o.levels > 0 && report->CompletedLevels() < o.levels)
    {
        std::fprintf(stderr, "voxloop: stopped at %.0f s of game time after %d of %d levels\n", maxSeconds,
                     report->CompletedLevels(), o.levels);
        return 1;
    }
    return 0;
}

int RunMain(int i_Argc, char** i_Argv)
{
    Options options;
    if (auto exitCode = ParseOptions(i_Argc, i_Argv, options))
        return *exitCode;
    try
    {
        return Run(options);
    }
    catch (const vx::AssetError& e)
    {
        // The start-up check loads everything the configuration names, so this means an
        // asset was reached that nothing names: still one clear line, never an abort.
        std::fprintf(stderr, "voxloop: %s\n", e.what());
        return 2;
    }
}

} // namespace Voxloop
