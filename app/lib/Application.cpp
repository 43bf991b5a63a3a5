#include "app/lib/Application.h"

#include "app/lib/Autoplay.h"
#include "app/lib/PointerScript.h"
#include "app/lib/RunReport.h"
#include "app/lib/UiDump.h"
#include "app/lib/WindowPlayer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/FrameLimiter.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/DataDir.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/SystemOpener.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/sdl/SdlRumbleDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/json/AssetError.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/null/NullRenderer.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/vendor/analytics/AnalyticsUploader.h"
#include "platform/vendor/remoteconfig/RemoteConfigClient.h"
#include "sdk/core/GameSettings.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <locale>
#include <memory>
#include <new>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
// A headless run with no other bound stops after this much game time.
constexpr double k_DefaultHeadlessSeconds = 30.0;
// With --levels and no --max-seconds, a bound that no sane level comes near.
constexpr double k_SecondsPerLevelBound = 1800.0;

// The signal that asked the run to stop, when a thread outside the run's mask took it. A flag is
// all an async-signal-safe handler may set.
volatile std::sig_atomic_t s_StopSignal = 0;

extern "C" void HandleStopSignal(int i_Signal)
{
    s_StopSignal = i_Signal;
}

// Installed over whatever the parent left (a shell's background job ignores SIGINT), so Ctrl+C
// and a service manager's SIGTERM always end the run cleanly at a frame boundary; the previous
// handlers come back when the run ends, for callers that run the game in-process.
// The run's thread (and every thread it starts) blocks the two signals and takes them once a
// frame with a zero-timeout wait: a handler alone is only sure to run when the thread next enters
// the C library, and a headless frame may never do so (ThreadSanitizer delivers signals only
// there). The handler stays for threads that were running before the run began.
class StopSignals
{
public:
    StopSignals()
    {
        s_StopSignal = 0;
        sigemptyset(&m_Stops);
        sigaddset(&m_Stops, SIGINT);
        sigaddset(&m_Stops, SIGTERM);
        struct sigaction action = {};
        action.sa_handler = &HandleStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_PreviousInt);
        sigaction(SIGTERM, &action, &m_PreviousTerm);
        pthread_sigmask(SIG_BLOCK, &m_Stops, &m_PreviousMask);
    }
    ~StopSignals()
    {
        // A signal still pending reaches our handler here, not the restored disposition.
        pthread_sigmask(SIG_SETMASK, &m_PreviousMask, nullptr);
        sigaction(SIGINT, &m_PreviousInt, nullptr);
        sigaction(SIGTERM, &m_PreviousTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The stop signal received so far, or 0. One system call; allocates nothing.
    int Poll() const
    {
        if (s_StopSignal != 0)
            return s_StopSignal;
        const timespec now = {};
        const int signal = sigtimedwait(&m_Stops, nullptr, &now);
        if (signal > 0)
            s_StopSignal = signal;
        return signal > 0 ? signal : 0;
    }

private:
    sigset_t m_Stops = {};
    sigset_t m_PreviousMask = {};
    struct sigaction m_PreviousInt = {};
    struct sigaction m_PreviousTerm = {};
};

// Windowed runs need a display: SDL would otherwise pick its offscreen driver and the game would
// run where nobody sees it. A video driver named in SDL_VIDEODRIVER is the caller's choice.
bool HasDisplay()
{
    auto set = [](const char* i_Name)
    {
        const char* v = std::getenv(i_Name);
        return v && v[0] != '\0';
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool IsInvisibleDriver(const char* i_Driver)
{
    return i_Driver && (std::strcmp(i_Driver, "offscreen") == 0 || std::strcmp(i_Driver, "dummy") == 0);
}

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
    // Declared first, so it is let go last, after the store has closed.
    vx::InstanceLock instanceLock;
    // Stopped before the lock goes, so no other game works on the same outbox meanwhile.
    std::unique_ptr<vx::AnalyticsUploader> uploader;
    std::unique_ptr<vx::World> world;
    std::unique_ptr<vx::IRenderer> renderer;
    std::unique_ptr<vx::RenderSystem> renderSystem;

    ~Session()
    {
        renderSystem.reset(); // leaves the world as it goes
        world.reset();
        if (renderer)
            renderer->Shutdown();
    }
};

// Analytics lines leave the machine only for a collector the settings name.
std::unique_ptr<vx::AnalyticsUploader> StartUploader(const Options& i_Options)
{
    const auto& a = TavroGamesSDKSlim::GameSettings::Instance()->Analytics;
    if (a.CollectorUrl.empty())
        return nullptr;
    vx::AnalyticsUploaderSettings settings;
    settings.url = a.CollectorUrl;
    const std::string dataDir = i_Options.dataDir.empty() ? vx::DataDir::Default() : i_Options.dataDir;
    settings.folder = dataDir + "/analytics";
    settings.batchLines = static_cast<std::size_t>(a.UploadBatchLines);
    settings.batchBytes = static_cast<std::size_t>(a.UploadBatchBytes);
    settings.maxOutboxBytes = static_cast<std::size_t>(a.UploadMaxOutboxBytes);
    settings.scanIntervalMs = static_cast<long>(a.UploadIntervalSeconds * 1000.0f);
    settings.retryMaxMs = static_cast<long>(a.UploadRetryMaxSeconds * 1000.0f);
    settings.retryBaseMs = std::min(settings.retryBaseMs, settings.retryMaxMs);
    settings.http.timeoutMs = static_cast<long>(a.UploadTimeoutSeconds * 1000.0f);
    settings.http.connectTimeoutMs = settings.http.timeoutMs;
    settings.http.maxBytes = 64 * 1024;
    auto uploader = std::make_unique<vx::AnalyticsUploader>(settings);
    std::string error;
    if (!uploader->Start(error))
    {
        std::fprintf(stderr, "voxloop: analytics are not sent: %s\n", error.c_str());
        return nullptr;
    }
    return uploader;
}

bool OpenData(const Options& i_Options, vx::World& io_World, vx::InstanceLock& io_Lock, std::string& o_Error)
{
    const std::string dataDir = i_Options.dataDir.empty() ? vx::DataDir::Default() : i_Options.dataDir;
    if (dataDir.empty())
    {
        o_Error = "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
        return false;
    }
    if (!vx::DataDir::Ensure(dataDir, &o_Error))
        return false;
    // Two games on one folder would share one live coin balance. A folder where no lock file can
    // be made cannot hold the store either, and the store says so itself.
    if (io_Lock.Acquire(dataDir, &o_Error) == vx::InstanceLock::eResult::HeldElsewhere)
        return false;
    o_Error.clear();
    // The store says in one line itself when its file was damaged and moved aside, or could not
    // be had at all (the run then keeps progress in memory): nothing to add here.
    auto prefs = std::make_unique<vx::PrefsService>(dataDir);
    // The writes of a frame are committed together after it (see the frame loop).
    prefs->Store().SetBatching(true);
    io_World.SetService(std::move(prefs));
    return true;
}

// Whether a file could be written at i_Path, tried without changing what is there: an existing
// file is opened for writing (not truncated), a new one is created and removed again.
bool CanWrite(const std::string& i_Path, std::string& o_Cause)
{
    struct stat st = {};
    if (::stat(i_Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    {
        o_Cause = std::strerror(EISDIR);
        return false;
    }
    const bool exists = ::stat(i_Path.c_str(), &st) == 0;
    // Non-blocking, so a pipe nobody reads refuses at once instead of hanging the start.
    const int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | (exists ? 0 : O_CREAT | O_EXCL);
    const int fd = ::open(i_Path.c_str(), flags, 0644);
    if (fd < 0)
    {
        o_Cause = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!exists)
        ::unlink(i_Path.c_str());
    return true;
}

// The image writer does not notice a short write (a full disk), so the file is read back: a
// whole PNG starts with its signature and ends with its closing chunk.
bool IsWholePng(const std::string& i_Path)
{
    static const unsigned char k_Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char k_End[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::FILE* f = std::fopen(i_Path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char head[8] = {};
    unsigned char tail[12] = {};
    const bool whole =
        std::fread(head, 1, sizeof head, f) == sizeof head &&
        std::memcmp(head, k_Signature, sizeof head) == 0 && std::fseek(f, -12, SEEK_END) == 0 &&
        std::fread(tail, 1, sizeof tail, f) == sizeof tail && std::memcmp(tail, k_End, sizeof tail) == 0;
    std::fclose(f);
    return whole;
}

std::string ReportName(const Options& i_Options)
{
    return i_Options.report == "-" ? std::string("standard output") : i_Options.report;
}

// Polls the window's events; false once the player closed the window or quit with Esc.
bool PumpWindowEvents(vx::World& io_World, vx::IRenderer& i_Renderer, WindowPlayer* i_Player,
                      PointerRecorder& io_Recorder)
{
    vx::InputSystem& input = vx::InputSystem::Of(io_World);
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (e.type == SDL_QUIT)
            return false;
        if (e.type == SDL_WINDOWEVENT && i_Player)
        {
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                i_Player->SetWindowActive(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A restored window that has not got the focus back still counts as away.
                i_Player->SetWindowActive(true);
                break;
            default:
                break;
            }
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
        {
            if (!i_Player || i_Player->HandleEscape())
                return false;
            continue;
        }
        if (e.type == SDL_KEYDOWN && i_Player)
            i_Player->HandleKey(e.key.keysym.sym);
        vx::eSdlMouse mouse = vx::eSdlMouse::Move;
        glm::vec2 pixels(0.0f);
        if (vx::SdlMousePointer(e, mouse, pixels))
            io_Recorder.Hold(PointerEventOf(mouse), pixels);
        vx::FeedSdlEvent(input, e);
    }
    const glm::ivec2 size = i_Renderer.DrawableSize();
    io_World.screen().width = size.x;
    io_World.screen().height = size.y;
    return true;
}

// Writes the UI dump; false with one line said when the file cannot be written whole.
bool WriteUiDump(const std::string& i_Path, const std::string& i_Text)
{
    errno = 0;
    std::FILE* f = std::fopen(i_Path.c_str(), "w");
    bool ok = f && std::fwrite(i_Text.data(), 1, i_Text.size(), f) == i_Text.size();
    const int cause = errno;
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "voxloop: --ui-dump: cannot write %s: %s\n", i_Path.c_str(),
                     std::strerror(cause != 0   ? cause
                                   : errno != 0 ? errno
                                                : EIO));
    return ok;
}

// The run itself, from the store to the last frame; i_ReportOut is where report lines go (may
// be null), i_Script the pointer events to replay, io_Recorder where a window's go. A report
// line that cannot be written ends it with 1, said here in one line, and sets o_ReportFailed.
int Play(const Options& i_Options, std::FILE* i_ReportOut, const std::vector<PointerEvent>& i_Script,
         PointerRecorder& io_Recorder, bool& o_ReportFailed)
{
    const Options& o = i_Options;
    const bool wantsPixels = !o.screenshot.empty();
    const bool wantsDump = !o.uiDump.empty();
    // Both are taken of the one frame that reaches --at.
    const bool stopsAtMoment = wantsPixels || wantsDump;
    const bool headless = o.headless || stopsAtMoment;
    const bool windowed = !headless;
    // Our own handlers, not SDL's (SDL would turn the signals into a quit event that only a
    // window's loop reads); a signal during start-up ends the run before its first frame.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const StopSignals stopSignals;

    Session s;
    s.world = std::make_unique<vx::World>(o.seed);
    vx::World& world = *s.world;
    world.screen().width = o.width;
    world.screen().height = o.height;

    std::string error;
    if (!OpenData(o, world, s.instanceLock, error))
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

    if (windowed || wantsPixels)
    {
        auto gl = std::make_unique<vx::GlRenderer>();
        vx::RendererConfig config;
        config.width = o.width;
        config.height = o.height;
        config.hidden = headless;
        if (!gl->Init(config, error))
        {
            std::fprintf(stderr, "voxloop: cannot open the window: %s\n", error.c_str());
            return 2;
        }
        // A display that could not be reached leaves SDL on a driver that shows nothing.
        if (windowed && !std::getenv("SDL_VIDEODRIVER") && IsInvisibleDriver(SDL_GetCurrentVideoDriver()))
        {
            std::fprintf(stderr,
                         "voxloop: no display could be reached (SDL fell back to its %s driver); run with "
                         "--headless\n",
                         SDL_GetCurrentVideoDriver());
            return 2;
        }
        // Drags are measured in inches: a window takes its display's density; a headless
        // screenshot keeps the headless one, so it pictures the very run a headless run plays.
        if (windowed)
            world.screen().dpi = vx::SdlDisplayDpi(static_cast<SDL_Window*>(gl->NativeWindow()));
        // A player at a window may be sent to a store page; headless runs only record it.
        if (windowed)
        {
            world.Service<vx::SystemOpener>().SetLaunchEnabled(true);
            // A player at a window feels haptics on a game controller; headless runs only record
            // them, so they stay the same whatever is plugged in.
            vx::HapticsService::Of(world).SetDevice(std::make_unique<vx::SdlRumbleDevice>());
        }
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
    // Only a window is heard; headless runs and screenshots keep the silent device, so they stay
    // fast and the same whatever audio the machine has.
    if (windowed)
    {
        auto audio = std::make_unique<vx::SdlAudioDevice>();
        if (audio->Open(error))
            world.Service<vx::AudioService>().SetDevice(std::move(audio));
        else
            std::fprintf(stderr, "voxloop: playing without sound: %s\n", error.c_str());
    }
    // The remote-configuration client fetches once the analytics manager starts it, as the
    // scene wakes: a file is in the store before the first frame.
    {
        const auto& remote = TavroGamesSDKSlim::GameSettings::Instance()->RemoteSettings;
        vx::RemoteConfigSettings settings;
        settings.file = o.remoteConfig;
        settings.url = remote.RemoteConfigUrl;
        settings.http.timeoutMs = static_cast<long>(remote.FetchTimeoutSeconds * 1000.0f);
        settings.http.connectTimeoutMs = settings.http.timeoutMs;
        settings.http.maxBytes = static_cast<std::size_t>(remote.MaxConfigBytes);
        vx::RemoteConfigClient::Of(world).Configure(settings);
    }
    s.uploader = StartUploader(o);
    BuildGameScene(world);

    // The report and the built-in player sit on one object of their own.
    vx::GameObject* runner = world.CreateObject("Run");
    RunReport* report = runner->AddComponent<RunReport>();
    report->SetOutput(i_ReportOut);
    if (o.autoplay)
        runner->AddComponent<Autoplay>()->SetReport(report);
    // A window pauses on Esc and on losing the focus; only a person's keys buy (autoplay does
    // its own). The screens and the HUD take every click, a person's or the autoplay's.
    WindowPlayer* player = nullptr;
    if (windowed)
    {
        player = runner->AddComponent<WindowPlayer>();
        player->SetTakesInput(windowed && !o.autoplay);
    }
    // Headless runs keep the null renderer (text metrics) but build no frames: nothing would see
    // them, and building them is a fifth of a headless frame. Particles and every other
    // simulation run in the update phase either way, so the run is the same.
    auto startRendering = [&]
    {
        s.renderSystem = std::make_unique<vx::RenderSystem>(world, s.renderer.get());
        world.AddSystem(s.renderSystem.get());
        // The interface goes over the 3D view, and the window's pause panel over both.
        s.renderSystem->AddOverlaySource(&vx::CanvasSystem::Of(world));
        if (player)
            s.renderSystem->AddOverlaySource(player);
    };
    if (windowed)
        startRendering();

    std::vector<std::pair<std::string, double>> simulate = o.simulate;
    std::stable_sort(simulate.begin(), simulate.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::size_t nextSim = 0;

    double maxSeconds = o.maxSeconds;
    if (maxSeconds <= 0.0 && headless)
    {
        if (stopsAtMoment)
            maxSeconds = o.screenshotAt + 1.0;
        else if (o.levels > 0)
            maxSeconds = k_SecondsPerLevelBound * o.levels;
        else
            maxSeconds = k_DefaultHeadlessSeconds;
    }
    vx::InputSystem& input = vx::InputSystem::Of(world);
    std::size_t nextEvent = 0;
    vx::FrameLimiter limiter;
    for (;;)
    {
        if (const int signal = stopSignals.Poll(); signal != 0)
        {
            std::fprintf(stderr, "voxloop: stopped by signal %d at %.1f s of game time\n", signal,
                         world.time().unscaledTime);
            // The session's teardown closes the store, which folds everything written into the file.
            return 128 + signal;
        }
        if (windowed && !PumpWindowEvents(world, *s.renderer, player, io_Recorder))
            break;
        const float delta = headless ? o.frameDelta : limiter.Wait(vx::Time::TargetFrameRate());
        // The frame that reaches the screenshot's moment is the only one built.
        if (wantsPixels && !s.renderSystem && world.time().unscaledTime + delta + 1e-9 >= o.screenshotAt)
            startRendering();
        // A replayed event goes in with the first frame that reaches its time, after the
        // window's own events, as the mouse's would.
        const double reaches = world.time().unscaledTime + delta;
        for (; nextEvent < i_Script.size() && i_Script[nextEvent].t <= reaches + 1e-9; ++nextEvent)
        {
            const PointerEvent& e = i_Script[nextEvent];
            if (e.type == ePointerEvent::Down)
                input.InjectMouseDown(e.pixels);
            else if (e.type == ePointerEvent::Up)
                input.InjectMouseUp(e.pixels);
            else
                input.InjectMouseMove(e.pixels);
            io_Recorder.Hold(e.type, e.pixels);
        }
        world.Frame(delta);
        vx::PrefsService::Current().CommitBatch();
        const double now = world.time().unscaledTime;
        io_Recorder.Stamp(now);
        while (nextSim < simulate.size() && simulate[nextSim].second <= now + 1e-9)
            RunSimulation(simulate[nextSim++].first);
        if (!report->WriteError().empty())
        {
            std::fprintf(stderr, "voxloop: --report: cannot write %s: %s\n", ReportName(o).c_str(),
                         report->WriteError().c_str());
            o_ReportFailed = true;
            return 1;
        }
        if (stopsAtMoment && now + 1e-9 >= o.screenshotAt)
        {
            if (wantsDump && !WriteUiDump(o.uiDump, UiDumpJson(world, now)))
                return 1;
            if (!wantsPixels)
                return 0;
            if (!s.renderer->Screenshot(o.screenshot, error))
            {
                std::fprintf(stderr, "voxloop: --screenshot: %s\n", error.c_str());
                return 1;
            }
            if (!IsWholePng(o.screenshot))
            {
                // A truncated picture is worse than none; a device behind the name stays.
                std::error_code ec;
                if (std::filesystem::is_regular_file(std::filesystem::symlink_status(o.screenshot, ec)))
                    std::filesystem::remove(o.screenshot, ec);
                std::fprintf(
                    stderr,
                    "voxloop: --screenshot: cannot write %s: the file is incomplete (is the disk full?)\n",
                    o.screenshot.c_str());
                return 1;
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

} // namespace

int Run(const Options& i_Options)
{
    const Options& o = i_Options;
    // A screenshot run is a headless run that renders the frame it writes: it simulates with
    // the fixed delta as fast as the machine allows (the same run as --headless, so the same
    // seed gives the same picture) into a hidden window, and builds only that one frame.
    const bool windowed = !o.headless && o.screenshot.empty() && o.uiDump.empty();
    if (windowed && !HasDisplay())
    {
        std::fprintf(stderr,
                     "voxloop: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless, or set SDL_VIDEODRIVER\n");
        return 2;
    }
    // A replay that cannot be read is refused before anything else, as a bad option is.
    std::vector<PointerEvent> script;
    std::string scriptError;
    if (!o.input.empty() && !ReadPointerScript(o.input, o.width, o.height, script, scriptError))
    {
        std::fprintf(stderr, "voxloop: %s\n", scriptError.c_str());
        return 2;
    }
    // The outputs are tried before anything is loaded or played, so a wrong path costs nothing.
    std::FILE* reportFile = nullptr;
    if (!o.report.empty() && o.report != "-")
    {
        reportFile = std::fopen(o.report.c_str(), "w");
        if (!reportFile)
        {
            std::fprintf(stderr, "voxloop: --report: cannot write %s: %s\n", o.report.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    std::string cause;
    PointerRecorder recorder;
    auto refuse = [&](const char* i_Option, const std::string& i_Path)
    {
        if (reportFile)
            std::fclose(reportFile);
        std::fprintf(stderr, "voxloop: %s: cannot write %s: %s\n", i_Option, i_Path.c_str(), cause.c_str());
        return 1;
    };
    if (!o.screenshot.empty() && !CanWrite(o.screenshot, cause))
        return refuse("--screenshot", o.screenshot);
    if (!o.uiDump.empty() && !CanWrite(o.uiDump, cause))
        return refuse("--ui-dump", o.uiDump);
    if (!o.recordInput.empty() && !recorder.Open(o.recordInput, cause))
        return refuse("--record-input", o.recordInput);
    std::FILE* reportOut = o.report.empty() ? nullptr : (reportFile ? reportFile : stdout);
    bool reportFailed = false;
    int code = 0;
    try
    {
        code = Play(o, reportOut, script, recorder, reportFailed);
    }
    catch (...)
    {
        if (reportFile)
            std::fclose(reportFile);
        throw;
    }
    // Written as the run ends, however it ended (a signal stop included), so a bug report can
    // carry its replay.
    if (!recorder.Close(cause))
    {
        std::fprintf(stderr, "voxloop: --record-input: cannot write %s: %s\n", o.recordInput.c_str(),
                     cause.c_str());
        if (code == 0)
            code = 1;
    }
    // Closing is the report's last write: a full disk may only show here.
    if (reportOut)
    {
        errno = 0;
        const bool written =
            reportFile ? std::fclose(reportFile) == 0 : std::fflush(stdout) == 0 && !std::ferror(stdout);
        if (!written && !reportFailed)
        {
            std::fprintf(stderr, "voxloop: --report: cannot write %s: %s\n", ReportName(o).c_str(),
                         errno != 0 ? std::strerror(errno) : "the write failed");
            if (code == 0)
                code = 1;
        }
    }
    return code;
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
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "voxloop: not enough memory (std::bad_alloc)\n");
        return 2;
    }
    catch (const std::exception& e)
    {
        // Building the scene from checked assets can still meet the machine's limits.
        std::fprintf(stderr, "voxloop: cannot go on: %s\n", e.what());
        return 2;
    }
}

} // namespace Voxloop
