// The tween engine under a busy frame: 9000 endlessly looping tweens of eight kinds and six
// eases, stepped once per iteration, against a baseline that is a plain structure-of-arrays
// loop easing the same values and writing them through the same setters. Then the cost of
// starting and killing a tween, and of kill, pause and toggle by id and by target with 9000
// tweens running versus 100.
// Counters: ns_per_tween (update cost per tween), allocs_per_frame / allocs_per_op (operator
// new calls per frame or per operation after warm-up, expected 0), ratio_to_baseline.
// A summary with the ratios (ours / baseline, 9000 active / 100 active) is printed last.
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr int k_Tweens = 9000;
constexpr int k_Kinds = 8;
constexpr float k_Dt = 1.0f / 60.0f;
const vx::EaseType k_Eases[] = {vx::EaseType::Linear,  vx::EaseType::OutQuad,    vx::EaseType::InOutSine,
                                vx::EaseType::OutBack, vx::EaseType::OutElastic, vx::EaseType::InOutCubic};

// Measured nanoseconds per operation of the final run of each benchmark, for the summary.
std::map<std::string, double> s_Measured;

// Allocations are counted over a run of their own after warm-up, outside the timed loop,
// whose own bookkeeping in the benchmark library allocates.
constexpr int k_CountedFrames = 300;
constexpr int k_CountedOps = 100000;
template <class Fn>
double CountNews(int i_Runs, Fn&& i_Fn)
{
    const long before = bench::NewCount();
    for (int i = 0; i < i_Runs; ++i)
        i_Fn();
    return static_cast<double>(bench::NewCount() - before) / static_cast<double>(i_Runs);
}

double NsPerOp(std::chrono::steady_clock::duration i_Elapsed, double i_Ops)
{
    return std::chrono::duration<double, std::nano>(i_Elapsed).count() / std::max(1.0, i_Ops);
}

float Duration(int i_Index)
{
    return 0.5f + 0.25f * static_cast<float>(i_Index % 7);
}
vx::EaseType EaseOf(int i_Index)
{
    return k_Eases[(i_Index / k_Kinds) % 6];
}

// One object per transform tween, one float per value tween, all made up front.
struct Scene
{
    vx::World world;
    std::vector<vx::Transform*> transforms;
    std::vector<float> values;

    explicit Scene(int i_Count)
    {
        // The engine before the objects, as the game makes it (and as every world once did):
        // the objects' addresses are the target keys, so the order decides how keys collide.
        vx::TweenEngine::Of(world);
        transforms.reserve(static_cast<std::size_t>(i_Count));
        values.assign(static_cast<std::size_t>(i_Count), 0.0f);
        for (int i = 0; i < i_Count; ++i)
        {
            vx::Transform* t = world.CreateObject("o")->transform();
            t->SetLocalPosition(glm::vec3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)));
            transforms.push_back(t);
        }
    }
};

// ---- the engine -------------------------------------------------------------------------------

void StartMixedTweens(Scene& io_Scene)
{
    vx::TweenEngine& e = vx::TweenEngine::Of(io_Scene.world);
    for (int i = 0; i < k_Tweens; ++i)
    {
        vx::Transform* t = io_Scene.transforms[static_cast<std::size_t>(i)];
        const glm::vec3 p = t->LocalPosition();
        const float d = Duration(i);
        vx::Tween tw;
        switch (i % k_Kinds)
        {
        case 0:
            tw = e.LocalMove(t, p + glm::vec3(0, 2, 0), d);
            break;
        case 1:
            tw = e.Move(t, p + glm::vec3(1, 0, 1), d);
            break;
        case 2:
            tw = e.Jump(t, p + glm::vec3(2, 0, 0), 1.5f, 2, d);
            break;
        case 3:
            tw = e.Scale(t, glm::vec3(1.5f), d);
            break;
        case 4:
            tw = e.PunchScale(t, glm::vec3(0.3f), d, 7, 0.66f);
            break;
        case 5:
            tw = e.LocalRotate(t, glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)), d);
            break;
        case 6:
            tw = e.LocalRotate(t, glm::vec3(0, 720, 0), d, vx::eRotateMode::Beyond360);
            break;
        default:
            tw = e.Float(&io_Scene.values[static_cast<std::size_t>(i)], 1.0f, d);
            break;
        }
        tw.SetEase(EaseOf(i)).SetLoops(-1, vx::eLoopType::Yoyo);
    }
}

void BM_EngineUpdate9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    StartMixedTweens(scene);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    for (int i = 0; i < 10; ++i) // warm-up: every tween started
        engine.Update(k_Dt, k_Dt);
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, [&] { engine.Update(k_Dt, k_Dt); });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        engine.Update(k_Dt, k_Dt);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(io_State.iterations());
    const double nsPerTween = NsPerOp(elapsed, frames * k_Tweens);
    s_Measured["update"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
    if (s_Measured.count("baseline"))
        io_State.counters["ratio_to_baseline"] = nsPerTween / s_Measured["baseline"];
    if (engine.ActiveCount() != k_Tweens)
        io_State.SkipWithError("tweens ended during the run");
}

// ---- the baseline: what a hand-written loop per kind would do ---------------------------------

struct Lanes
{
    std::vector<vx::Transform*> transform;
    std::vector<float*> value;
    std::vector<glm::vec4> from, to;
    std::vector<float> elapsed, duration;
    std::vector<vx::EaseType> ease;
};

float PunchCurve(float i_T, int i_Vibrato, float i_Elasticity)
{
    const int segments = i_Vibrato + 1;
    const float x = std::clamp(i_T, 0.0f, 1.0f) * static_cast<float>(segments);
    int seg = std::min(static_cast<int>(x), segments - 1);
    const float u = x - static_cast<float>(seg);
    auto key = [&](int j) -> float
    {
        if (j <= 0 || j >= segments)
            return 0.0f;
        const float amp = 1.0f - static_cast<float>(j - 1) / static_cast<float>(segments - 1);
        return (j % 2 == 1) ? amp : -i_Elasticity * amp;
    };
    return key(seg) + (key(seg + 1) - key(seg)) * 0.5f * (1.0f - std::cos(u * 3.14159265f));
}

void BM_BaselineUpdate9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    Lanes lanes[k_Kinds];
    for (int i = 0; i < k_Tweens; ++i)
    {
        vx::Transform* t = scene.transforms[static_cast<std::size_t>(i)];
        const glm::vec3 p = t->LocalPosition();
        Lanes& l = lanes[i % k_Kinds];
        l.transform.push_back(t);
        l.value.push_back(&scene.values[static_cast<std::size_t>(i)]);
        l.elapsed.push_back(0.0f);
        l.duration.push_back(Duration(i));
        l.ease.push_back(EaseOf(i));
        const glm::quat q = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0));
        switch (i % k_Kinds)
        {
        case 0:
            l.from.emplace_back(p, 0);
            l.to.emplace_back(p + glm::vec3(0, 2, 0), 0);
            break;
        case 1:
            l.from.emplace_back(t->Position(), 0);
            l.to.emplace_back(t->Position() + glm::vec3(1, 0, 1), 0);
            break;
        case 2:
            l.from.emplace_back(t->Position(), 0);
            l.to.emplace_back(t->Position() + glm::vec3(2, 0, 0), 0);
            break;
        case 3:
        case 4:
            l.from.emplace_back(1, 1, 1, 0);
            l.to.emplace_back(i % k_Kinds == 3 ? glm::vec4(1.5f, 1.5f, 1.5f, 0)
                                               : glm::vec4(0.3f, 0.3f, 0.3f, 0));
            break;
        case 5:
            l.from.emplace_back(0, 0, 0, 1);
            l.to.emplace_back(q.x, q.y, q.z, q.w);
            break;
        case 6:
            l.from.emplace_back(0);
            l.to.emplace_back(0, 720, 0, 0);
            break;
        default:
            l.from.emplace_back(0);
            l.to.emplace_back(1, 0, 0, 0);
            break;
        }
    }
    auto step = [&]
    {
        for (int k = 0; k < k_Kinds; ++k)
        {
            Lanes& l = lanes[k];
            const std::size_t n = l.elapsed.size();
            for (std::size_t i = 0; i < n; ++i)
            {
                const float d = l.duration[i];
                const float e = (l.elapsed[i] += k_Dt);
                const float p = std::fmod(e, 2.0f * d) / d; // yoyo
                const float u = p < 1.0f ? p : 2.0f - p;
                const float w = vx::EvaluateEase(l.ease[i], u);
                const glm::vec3 a(l.from[i]), b(l.to[i]);
                switch (k)
                {
                case 0:
                    l.transform[i]->SetLocalPosition(glm::mix(a, b, w));
                    break;
                case 1:
                    l.transform[i]->SetPosition(glm::mix(a, b, w));
                    break;
                case 2:
                {
                    glm::vec3 v = glm::mix(a, b, w);
                    const float h = u * 2.0f - std::floor(u * 2.0f);
                    v.y += 1.5f * 4.0f * h * (1.0f - h);
                    l.transform[i]->SetPosition(v);
                    break;
                }
                case 3:
                    l.transform[i]->SetLocalScale(glm::mix(a, b, w));
                    break;
                case 4:
                    l.transform[i]->SetLocalScale(a + b * PunchCurve(w, 7, 0.66f));
                    break;
                case 5:
                {
                    const glm::vec4& qa = l.from[i];
                    const glm::vec4& qb = l.to[i];
                    l.transform[i]->SetLocalRotation(
                        glm::slerp(glm::quat(qa.w, qa.x, qa.y, qa.z), glm::quat(qb.w, qb.x, qb.y, qb.z), w));
                    break;
                }
                case 6:
                    l.transform[i]->SetLocalEuler(glm::mix(a, b, w));
                    break;
                default:
                    *l.value[i] = a.x + (b.x - a.x) * w;
                    break;
                }
            }
        }
    };
    for (int i = 0; i < 10; ++i)
        step();
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, step);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        step();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(io_State.iterations());
    const double nsPerTween = NsPerOp(elapsed, frames * k_Tweens);
    s_Measured["baseline"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
}

// ---- starting and ending --------------------------------------------------------------------

// A tween of the kind the game starts most, with an id, an ease and a capturing callback.
vx::Tween StartProbe(vx::TweenEngine& io_Engine, vx::Transform* i_Transform, int* io_Counter)
{
    return io_Engine.LocalMove(i_Transform, glm::vec3(1, 2, 3), 0.5f)
        .SetEase(vx::EaseType::OutBack)
        .SetId(-7)
        .OnComplete([io_Counter] { ++*io_Counter; });
}

void BM_StartAndKill(benchmark::State& io_State)
{
    Scene scene(k_Tweens + 1);
    StartMixedTweens(scene);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    engine.Update(k_Dt, k_Dt);
    vx::Transform* probe = scene.transforms.back();
    int counter = 0;
    auto op = [&]
    {
        StartProbe(engine, probe, &counter).Kill();
    };
    for (int i = 0; i < 20000; ++i) // warm-up past a compaction of the running list
        op();
    io_State.counters["allocs_per_op"] = CountNews(k_CountedOps, op);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        StartProbe(engine, probe, &counter).Kill();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ops = static_cast<double>(io_State.iterations());
    s_Measured["start+kill"] = NsPerOp(elapsed, ops);
}

// ---- controls by id and target, 9000 running versus 100 -------------------------------------

enum eControl
{
    k_KillById,
    k_KillByTarget,
    k_PauseById,
    k_PauseByTarget,
    k_ToggleById,
    k_ToggleByTarget,
};
const char* const k_ControlNames[] = {"kill_by_id",      "kill_by_target", "pause_by_id",
                                      "pause_by_target", "toggle_by_id",   "toggle_by_target"};

void BM_Control(benchmark::State& io_State)
{
    const auto control = static_cast<eControl>(io_State.range(0));
    const int active = static_cast<int>(io_State.range(1));
    Scene scene(active + 1);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    for (int i = 0; i < active; ++i)
        engine.LocalMove(scene.transforms[static_cast<std::size_t>(i)], glm::vec3(1), Duration(i))
            .SetLoops(-1, vx::eLoopType::Yoyo)
            .SetId(1000 + i);
    engine.Update(k_Dt, k_Dt);
    vx::Transform* probe = scene.transforms.back();
    int counter = 0;
    const bool kills = control == k_KillById || control == k_KillByTarget;
    if (!kills)
        StartProbe(engine, probe, &counter);
    auto run = [&]
    {
        switch (control)
        {
        case k_KillById:
            StartProbe(engine, probe, &counter);
            engine.KillById(-7);
            break;
        case k_KillByTarget:
            StartProbe(engine, probe, &counter);
            engine.KillByTarget(probe);
            break;
        case k_PauseById:
            engine.PauseById(-7);
            break;
        case k_PauseByTarget:
            engine.PauseByTarget(probe);
            break;
        case k_ToggleById:
            engine.TogglePauseById(-7);
            break;
        case k_ToggleByTarget:
            engine.TogglePauseByTarget(probe);
            break;
        }
    };
    for (int i = 0; i < 20000; ++i)
        run();
    io_State.counters["allocs_per_op"] = CountNews(k_CountedOps, run);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        run();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ops = static_cast<double>(io_State.iterations());
    s_Measured[std::string(k_ControlNames[control]) + "/" + std::to_string(active)] = NsPerOp(elapsed, ops);
    io_State.SetLabel(std::string(k_ControlNames[control]) + (kills ? " (with its start)" : ""));
}

// The baseline first, so the engine's run can report its ratio.
BENCHMARK(BM_BaselineUpdate9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineUpdate9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartAndKill);
BENCHMARK(BM_Control)
    ->ArgsProduct({{k_KillById, k_KillByTarget, k_PauseById, k_PauseByTarget, k_ToggleById, k_ToggleByTarget},
                   {k_Tweens, 100}});

void PrintSummary()
{
    auto get = [](const std::string& i_Key)
    {
        return s_Measured.count(i_Key) ? s_Measured[i_Key] : 0.0;
    };
    if (get("update") > 0 && get("baseline") > 0)
        std::printf("tween update: %.1f ns per tween, baseline %.1f ns: ratio %.2f (aim: at most 4)\n",
                    get("update"), get("baseline"), get("update") / get("baseline"));
    if (get("start+kill") > 0)
        std::printf("start and kill one tween: %.1f ns\n", get("start+kill"));
    for (const char* name : k_ControlNames)
    {
        const double busy = get(std::string(name) + "/" + std::to_string(k_Tweens));
        const double quiet = get(std::string(name) + "/100");
        if (busy > 0 && quiet > 0)
            std::printf("%s: %.1f ns with %d active, %.1f ns with 100: ratio %.2f%s\n", name, busy, k_Tweens,
                        quiet, busy / quiet,
                        std::string(name) == "kill_by_target" ? " (aim: at most 1.5)" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
