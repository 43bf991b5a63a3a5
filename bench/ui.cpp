// The canvas: (a) a gameplay HUD of about 30 elements whose coin counter changes every frame
// and whose progress bar fills, laid out and turned into overlay commands per frame (the
// CPU side of drawing it), hand-built and, as shipped, the game scene's own HUD and screens in
// play; (b) hit testing a press among 200 buttons.
// Counters: commands (per frame), allocs_per_frame (operator new calls per frame after
// warm-up, expected 0), elements.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/OverlayList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/null/NullRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "bench/support/AllocCounter.h"
#include "bench/support/GameWorld.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

using namespace vx;

GameObject* Element(World& io_World, GameObject* i_Parent, glm::vec2 i_AnchorMin, glm::vec2 i_AnchorMax,
                    glm::vec2 i_Position, glm::vec2 i_Size)
{
    GameObject* o = io_World.CreateObject("Element", i_Parent->transform());
    RectTransform* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin(i_AnchorMin);
    r->SetAnchorMax(i_AnchorMax);
    r->SetAnchoredPosition(i_Position);
    r->SetSizeDelta(i_Size);
    return o;
}

struct Hud
{
    Text* coins = nullptr;
    Image* progress = nullptr;
    int elements = 0;
};

// A top bar with the level caption, a coin badge, a progress bar with pips, a settings
// button, and a full-screen input button under it all.
Hud BuildHud(World& io_World)
{
    Hud hud;
    GameObject* root = io_World.CreateObject("HUD");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasGroup>();
    auto count = [&hud](GameObject* o)
    {
        ++hud.elements;
        return o;
    };

    GameObject* input = count(Element(io_World, root, {0, 0}, {1, 1}, {0, 0}, {0, 0}));
    input->AddComponent<Image>()->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.001f));
    input->AddComponent<PlainButton>();

    GameObject* bar = count(Element(io_World, root, {0, 1}, {1, 1}, {0, -120}, {0, 240}));
    bar->AddComponent<Image>()->SetColor(glm::vec4(0.2f, 0.15f, 0.1f, 0.4f));

    Text* level =
        count(Element(io_World, bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 90}))->AddComponent<Text>();
    level->SetText("第 12 关");
    level->SetOutlineColor(glm::vec4(0.3f, 0.1f, 0.0f, 1.0f));
    level->SetOutlineWidth(4.0f);

    GameObject* badge = count(Element(io_World, bar, {1, 0.5f}, {1, 0.5f}, {-200, 40}, {300, 100}));
    Image* badgeImage = badge->AddComponent<Image>();
    badgeImage->SetColor(glm::vec4(0.1f, 0.1f, 0.1f, 0.6f));
    badgeImage->SetCornerRadius(50.0f);
    count(Element(io_World, badge, {0, 0.5f}, {0, 0.5f}, {50, 0}, {80, 80}))
        ->AddComponent<Image>()
        ->SetCornerRadius(40.0f);
    hud.coins = count(Element(io_World, badge, {0, 0}, {1, 1}, {40, 0}, {-100, -10}))->AddComponent<Text>();
    hud.coins->SetAutoSize(true);
    hud.coins->SetShadow(glm::vec4(0, 0, 0, 0.5f), {0, -4});

    GameObject* track = count(Element(io_World, bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {700, 40}));
    Image* trackImage = track->AddComponent<Image>();
    trackImage->SetColor(glm::vec4(1, 1, 1, 0.3f));
    trackImage->SetCornerRadius(20.0f);
    hud.progress = count(Element(io_World, track, {0, 0}, {1, 1}, {0, 0}, {0, 0}))->AddComponent<Image>();
    hud.progress->SetType(eImageType::Filled);
    hud.progress->SetFillMethod(eImageFillMethod::Horizontal);
    hud.progress->SetCornerRadius(20.0f);
    for (int i = 0; i < 10; ++i)
    {
        GameObject* pip =
            count(Element(io_World, track, {i / 9.0f, 0.5f}, {i / 9.0f, 0.5f}, {0, 0}, {24, 24}));
        pip->AddComponent<Image>()->SetCornerRadius(12.0f);
    }

    for (int i = 0; i < 3; ++i)
    {
        GameObject* button =
            count(Element(io_World, root, {0, 0}, {0, 0}, {160.0f + i * 180.0f, 160}, {150, 150}));
        Image* face = button->AddComponent<Image>();
        face->SetCornerRadius(30.0f);
        button->AddComponent<PlainButton>();
        Text* label = count(Element(io_World, button, {0, 0}, {1, 1}, {0, 0}, {0, 0}))->AddComponent<Text>();
        label->SetText(i == 0 ? "设置" : i == 1 ? "声音" : "振动");
        label->SetFontSize(40.0f);
    }
    for (int i = 0; i < 6; ++i)
    {
        Text* tip =
            count(Element(io_World, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200.0f - i * 60.0f}, {800, 50}))
                ->AddComponent<Text>();
        tip->SetText("轻点屏幕射击");
        tip->SetFontSize(36.0f);
    }
    return hud;
}

// Runs a frame step (layout + overlay build) through a warm-up, in which the overlay, the text
// and the fit caches reach their size, then times it and reports the allocations per frame.
template <class F>
void MeasureOverlayFrames(benchmark::State& io_State, F& i_Step, const OverlayList& i_Overlay, int i_Elements)
{
    for (int i = 0; i < 20; ++i)
        i_Step();
    long news = 0, frames = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        i_Step();
        benchmark::DoNotOptimize(i_Overlay.Commands().data());
        news += bench::NewCount() - before;
        ++frames;
    }
    io_State.counters["elements"] = i_Elements;
    io_State.counters["commands"] = static_cast<double>(i_Overlay.Commands().size());
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
}

void BM_HudLayoutAndOverlay(benchmark::State& io_State)
{
    World world;
    world.screen().width = 540;
    world.screen().height = 960;
    CanvasSystem& canvas = CanvasSystem::Of(world);
    const Hud hud = BuildHud(world);
    NullRenderer metrics;
    OverlayList overlay;
    const std::array<const char*, 6> values{"90", "180", "270", "1 080", "12 345", "99 990"};
    int frame = 0;
    auto step = [&]
    {
        hud.coins->SetText(values[static_cast<std::size_t>(frame) % values.size()]);
        hud.progress->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        ++frame;
        canvas.Layout();
        overlay.Clear();
        canvas.BuildOverlay(overlay, &metrics);
    };
    MeasureOverlayFrames(io_State, step, overlay, hud.elements);
}
BENCHMARK(BM_HudLayoutAndOverlay)->Unit(benchmark::kMicrosecond);

// The game scene's HUD and screens as shipped, in play (the gameplay screen open, the others
// closed), with the HUD's coin caption changing every frame: layout and overlay building only.
void BM_GameplayHudLayoutAndOverlay(benchmark::State& io_State)
{
    bench::GameWorld game("hud");
    {
        vx::World& world = game.World();
        std::string error;
        if (!game.Build(error))
        {
            io_State.SkipWithError(error.c_str());
            return;
        }
        game.StartPlay();
        CanvasSystem& canvas = CanvasSystem::Of(world);
        Text* coins = nullptr;
        int elements = 0;
        for (Canvas* c : canvas.Canvases())
        {
            if (GameObject* amount = c->gameObject()->FindChild("Coin Amount"))
                coins = amount->GetComponent<Text>();
            std::vector<RectTransform*> shown;
            c->gameObject()->GetComponentsInChildren(shown);
            elements += static_cast<int>(shown.size());
        }
        if (!coins)
        {
            io_State.SkipWithError("the HUD has no \"Coin Amount\" text");
            return;
        }
        NullRenderer metrics;
        OverlayList overlay;
        const std::array<const char*, 6> values{"90", "180", "270", "1080", "12345", "99990"};
        int frame = 0;
        auto step = [&]
        {
            coins->SetText(values[static_cast<std::size_t>(frame) % values.size()]);
            ++frame;
            canvas.Layout();
            overlay.Clear();
            canvas.BuildOverlay(overlay, &metrics);
        };
        MeasureOverlayFrames(io_State, step, overlay, elements);
    }
}
BENCHMARK(BM_GameplayHudLayoutAndOverlay)->Unit(benchmark::kMicrosecond);

// The same HUD over an empty scene, drawn by GL ES 3 at 540 x 960 in an offscreen window:
// the whole world frame, the overlay pass included. overlay_uploads: glyphs and images sent to
// the GPU per frame after warm-up (the counter's values are all in the atlas by then).
void BM_HudFrame_Gl(benchmark::State& io_State)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlRenderer renderer;
    RendererConfig config;
    config.hidden = true;
    config.resizable = false;
    std::string error;
    if (!renderer.Init(config, error))
    {
        io_State.SkipWithError(("no GL ES 3 context: " + error).c_str());
        return;
    }
    World world;
    CanvasSystem& canvas = CanvasSystem::Of(world);
    const Hud hud = BuildHud(world);
    RenderSystem system(world, &renderer);
    world.AddSystem(&system);
    system.AddOverlaySource(&canvas);
    const std::array<const char*, 6> values{"90", "180", "270", "1 080", "12 345", "99 990"};
    int frame = 0;
    auto step = [&]
    {
        hud.coins->SetText(values[static_cast<std::size_t>(frame) % values.size()]);
        hud.progress->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        ++frame;
        world.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 20; ++i)
        step();
    long news = 0, frames = 0, uploads = 0;
    for (auto _ : io_State)
    {
        const long before = bench::NewCount();
        step();
        news += bench::NewCount() - before;
        uploads += renderer.Stats().overlayUploads;
        ++frames;
    }
    io_State.counters["overlay_draw_calls"] = renderer.Stats().overlayDrawCalls;
    io_State.counters["overlay_uploads"] =
        frames ? static_cast<double>(uploads) / static_cast<double>(frames) : 0.0;
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(news) / static_cast<double>(frames) : 0.0;
    world.RemoveSystem(&system);
    renderer.Shutdown();
}
BENCHMARK(BM_HudFrame_Gl)->Unit(benchmark::kMicrosecond);

// A 10 x 20 grid of buttons, each with a label (art only), under two grouped panels; the
// press lands on a different button each time, and a tenth of the presses on none.
void BM_HitTest200(benchmark::State& io_State)
{
    World world;
    world.screen().width = 540;
    world.screen().height = 960;
    CanvasSystem& canvas = CanvasSystem::Of(world);
    GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* panels[2] = {Element(world, root, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0}),
                             Element(world, root, {0, 0.5f}, {1, 1}, {0, 0}, {0, 0})};
    for (GameObject* p : panels)
        p->AddComponent<CanvasGroup>();
    for (int i = 0; i < 200; ++i)
    {
        const int col = i % 10, row = i / 10;
        GameObject* panel = panels[row < 10 ? 0 : 1];
        GameObject* b = Element(world, panel, {0, 0}, {0, 0},
                                {54.0f + col * 108.0f, 48.0f + (row % 10) * 96.0f}, {90, 80});
        b->AddComponent<Image>();
        b->AddComponent<PlainButton>();
        Element(world, b, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>()->SetText("按钮");
    }
    canvas.Layout();
    int press = 0, hits = 0;
    for (auto _ : io_State)
    {
        const int i = (press * 37) % 220; // 200..219 fall between the buttons
        ++press;
        const glm::vec2 at = i < 200 ? glm::vec2((54.0f + (i % 10) * 108.0f) * 0.5f,
                                                 960.0f - (48.0f + (i / 10) * 96.0f) * 0.5f)
                                     : glm::vec2(2.0f, 2.0f + static_cast<float>(i));
        IPointerHandler* h = canvas.Raycast(at);
        hits += h != nullptr;
        benchmark::DoNotOptimize(h);
    }
    io_State.counters["elements"] = 400; // 200 buttons (image + button) and their 200 labels
    io_State.counters["hit_ratio"] = press ? static_cast<double>(hits) / press : 0.0;
}
BENCHMARK(BM_HitTest200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
