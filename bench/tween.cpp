// The tween engine under a busy frame, stepped through real world frames (the frame count
// advances, so every tween moves): 9000 endlessly looping value tweens of six eases against
// a plain structure-of-arrays loop doing the same work and against tweeny (the Debian
// package libtweeny-dev; its figure is left out when the header is not installed), then
// 9000 tweens of eight kinds against a plain loop per kind. The values reached are checked
// against the expected curve before timing. Then the cost of starting a tween, of starting
// and killing one, and of kill, pause and toggle by id and by target with 9000 tweens
// running versus 100.
// Counters: ns_per_tween (update cost per tween, a world frame included), allocs_per_frame /
// allocs_per_op (operator new calls per frame or per operation after warm-up, expected 0),
// ratio_to_plain. A summary with the ratios is printed last.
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

#if __has_include(<tweeny/tweeny.h>)
#include <cstdint> // tweeny's headers use the fixed-width integers without including them
#include <tweeny/tweeny.h>
#define VOXLOOP_HAS_TWEENY 1
#else
#define VOXLOOP_HAS_TWEENY 0
#endif

namespace
{

constexpr int k_Tweens = 9000;
constexpr int k_Kinds = 8;
constexpr int k_EaseCount = 6;
constexpr float k_Dt = 1.0f / 60.0f;
constexpr float k_Pi = 3.14159265358979f;
const vx::EaseType k_Eases[k_EaseCount] = {vx::EaseType::Linear,     vx::EaseType::OutQuad,
                                           vx::EaseType::InOutSine,  vx::EaseType::OutBack,
                                           vx::EaseType::OutElastic, vx::EaseType::InOutCubic};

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
int EaseIndex(int i_Index)
{
    return (i_Index / k_Kinds) % k_EaseCount;
}
vx::EaseType EaseOf(int i_Index)
{
    return k_Eases[EaseIndex(i_Index)];
}
float EndValue(int i_Index)
{
    return 1.0f + static_cast<float>(i_Index % 5);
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

// Largest distance of the value tweens (every i_Stride-th value from i_First) from where an
// endless yoyo from 0 to EndValue must be after i_Frames frames of k_Dt; the time is summed
// in double as the engine sums it.
float FloatError(const std::vector<float>& i_Values, int i_Frames, int i_First, int i_Stride)
{
    double elapsed = 0.0;
    for (int f = 0; f < i_Frames; ++f)
        elapsed += static_cast<double>(k_Dt);
    float worst = 0.0f;
    for (int i = i_First; i < static_cast<int>(i_Values.size()); i += i_Stride)
    {
        const double d = Duration(i);
        double n = std::floor(elapsed / d);
        double rem = elapsed - n * d;
        if (d - rem < 1e-5)
        {
            n += 1.0;
            rem = 0.0;
        }
        double frac = rem / d;
        if (std::fmod(n, 2.0) >= 1.0)
            frac = 1.0 - frac;
        const float expected = EndValue(i) * vx::EvaluateEase(EaseOf(i), static_cast<float>(frac));
        worst = std::max(worst, std::abs(i_Values[static_cast<std::size_t>(i)] - expected));
    }
    return worst;
}

// ---- curves as a hand-written loop would inline them -------------------------------------------

template <int E>
inline float PlainEase(float t)
{
    if constexpr (E == 0)
        return t;
    else if constexpr (E == 1)
        return t * (2.0f - t);
    else if constexpr (E == 2)
        return -0.5f * (std::cos(k_Pi * t) - 1.0f);
    else if constexpr (E == 3)
    {
        constexpr float s = 1.70158f;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    else if constexpr (E == 4)
    {
        constexpr float p = 0.3f;
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        return std::exp2(-10.0f * t) * std::sin((t - p * 0.25f) * 2.0f * k_Pi / p) + 1.0f;
    }
    else
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
}

// Calls i_Fn with the ease index as a compile-time constant.
template <class Fn>
void WithPlainEase(int i_Ease, Fn&& i_Fn)
{
    switch (i_Ease)
    {
    case 0:
        i_Fn(std::integral_constant<int, 0>{});
        break;
    case 1:
        i_Fn(std::integral_constant<int, 1>{});
        break;
    case 2:
        i_Fn(std::integral_constant<int, 2>{});
        break;
    case 3:
        i_Fn(std::integral_constant<int, 3>{});
        break;
    case 4:
        i_Fn(std::integral_constant<int, 4>{});
        break;
    default:
        i_Fn(std::integral_constant<int, 5>{});
        break;
    }
}

// The time lanes of a plain loop: a yoyo clock per tween (time within two loops).
struct PlainClocks
{
    std::vector<float> time, duration, inverse;

    void Add(float i_Duration)
    {
        time.push_back(0.0f);
        duration.push_back(i_Duration);
        inverse.push_back(1.0f / i_Duration);
    }
    // Linear progress of tween i after this frame's step.
    float Step(std::size_t i)
    {
        const float d2 = 2.0f * duration[i];
        float t = time[i] + k_Dt;
        if (t >= d2)
            t -= d2;
        time[i] = t;
        const float u = t * inverse[i];
        return u < 1.0f ? u : 2.0f - u;
    }
};

// ---- value tweens: the plain loop, the engine and tweeny ----------------------------------------

struct PlainValues
{
    PlainClocks clocks;
    std::vector<float> from, delta;
    std::vector<float*> out;
};

void BM_PlainLoop9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    PlainValues groups[k_EaseCount];
    for (int i = 0; i < k_Tweens; ++i)
    {
        PlainValues& g = groups[EaseIndex(i)];
        g.clocks.Add(Duration(i));
        g.from.push_back(0.0f);
        g.delta.push_back(EndValue(i));
        g.out.push_back(&scene.values[static_cast<std::size_t>(i)]);
    }
    auto step = [&]
    {
        for (int k = 0; k < k_EaseCount; ++k)
        {
            PlainValues& g = groups[k];
            WithPlainEase(k,
                          [&](auto i_Ease)
                          {
                              const std::size_t n = g.out.size();
                              for (std::size_t i = 0; i < n; ++i)
                                  *g.out[i] = g.from[i] + g.delta[i] * PlainEase<i_Ease>(g.clocks.Step(i));
                          });
        }
    };
    for (int i = 0; i < 10; ++i)
        step();
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, step);
    if (FloatError(scene.values, 10 + k_CountedFrames, 0, 1) > 2e-3f)
        io_State.SkipWithError("the plain loop's values are off the curve");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        step();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nsPerTween = NsPerOp(elapsed, static_cast<double>(io_State.iterations()) * k_Tweens);
    s_Measured["plain"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
}

void StartValueTweens(Scene& io_Scene)
{
    vx::TweenEngine& e = vx::TweenEngine::Of(io_Scene.world);
    for (int i = 0; i < k_Tweens; ++i)
        e.Float(&io_Scene.values[static_cast<std::size_t>(i)], EndValue(i), Duration(i))
            .SetEase(EaseOf(i))
            .SetLoops(-1, vx::eLoopType::Yoyo);
}

// Steps a world's frames: its tween phase moves every tween by the frame's delta.
void RunFrames(vx::World& io_World, int i_Frames)
{
    for (int i = 0; i < i_Frames; ++i)
        io_World.Frame(k_Dt);
}

void BM_EngineValues9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    StartValueTweens(scene);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    RunFrames(scene.world, 10); // warm-up: every tween started and under way
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, [&] { scene.world.Frame(k_Dt); });
    const float error = FloatError(scene.values, 10 + k_CountedFrames, 0, 1);
    io_State.counters["max_error"] = error;
    if (error > 1e-4f)
        io_State.SkipWithError("the engine's values are off the curve");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        scene.world.Frame(k_Dt);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nsPerTween = NsPerOp(elapsed, static_cast<double>(io_State.iterations()) * k_Tweens);
    s_Measured["engine"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
    if (s_Measured.count("plain"))
        io_State.counters["ratio_to_plain"] = nsPerTween / s_Measured["plain"];
    if (engine.ActiveCount() != k_Tweens)
        io_State.SkipWithError("tweens ended during the run");
    // Where every value must be after all the frames stepped, the timed ones included.
    if (FloatError(scene.values, 10 + k_CountedFrames + static_cast<int>(io_State.iterations()), 0, 1) >
        1e-4f)
        io_State.SkipWithError("the engine's values are off the curve after the run");
}

#if VOXLOOP_HAS_TWEENY
// tweeny as its users drive it: one tween object per value, stepped by a fraction of its
// duration, turned around at either end for the yoyo, the value written back every frame.
void BM_Tweeny9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    std::vector<tweeny::tween<float>> tweens;
    std::vector<float> stepBy;
    tweens.reserve(k_Tweens);
    for (int i = 0; i < k_Tweens; ++i)
    {
        auto t = tweeny::from(0.0f).to(EndValue(i)).during(static_cast<int>(Duration(i) * 1000.0f));
        switch (EaseIndex(i))
        {
        case 0:
            t.via(tweeny::easing::linear);
            break;
        case 1:
            t.via(tweeny::easing::quadraticOut);
            break;
        case 2:
            t.via(tweeny::easing::sinusoidalInOut);
            break;
        case 3:
            t.via(tweeny::easing::backOut);
            break;
        case 4:
            t.via(tweeny::easing::elasticOut);
            break;
        default:
            t.via(tweeny::easing::cubicInOut);
            break;
        }
        tweens.push_back(t);
        stepBy.push_back(k_Dt / Duration(i));
    }
    auto step = [&]
    {
        for (std::size_t i = 0; i < tweens.size(); ++i)
        {
            tweeny::tween<float>& t = tweens[i];
            // Its direction only turns stepping by milliseconds around, so the fraction's sign does.
            scene.values[i] = t.step(stepBy[i]);
            if (t.progress() >= 1.0f)
                stepBy[i] = -std::abs(stepBy[i]);
            else if (t.progress() <= 0.0f)
                stepBy[i] = std::abs(stepBy[i]);
        }
    };
    for (int i = 0; i < 10; ++i)
        step();
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, step);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        step();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nsPerTween = NsPerOp(elapsed, static_cast<double>(io_State.iterations()) * k_Tweens);
    s_Measured["tweeny"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
}
#endif

// ---- eight kinds: the engine and a plain loop per kind ------------------------------------------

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
            tw = e.Float(&io_Scene.values[static_cast<std::size_t>(i)], EndValue(i), d);
            break;
        }
        tw.SetEase(EaseOf(i)).SetLoops(-1, vx::eLoopType::Yoyo);
    }
}

void BM_EngineKinds9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    StartMixedTweens(scene);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    RunFrames(scene.world, 10);
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, [&] { scene.world.Frame(k_Dt); });
    // The value tweens among them are every eighth, from index 7.
    const float error = FloatError(scene.values, 10 + k_CountedFrames, k_Kinds - 1, k_Kinds);
    io_State.counters["max_error"] = error;
    if (error > 1e-4f)
        io_State.SkipWithError("the engine's values are off the curve");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        scene.world.Frame(k_Dt);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nsPerTween = NsPerOp(elapsed, static_cast<double>(io_State.iterations()) * k_Tweens);
    s_Measured["engine kinds"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
    if (s_Measured.count("plain kinds"))
        io_State.counters["ratio_to_plain"] = nsPerTween / s_Measured["plain kinds"];
    if (engine.ActiveCount() != k_Tweens)
        io_State.SkipWithError("tweens ended during the run");
    const int frames = 10 + k_CountedFrames + static_cast<int>(io_State.iterations());
    if (FloatError(scene.values, frames, k_Kinds - 1, k_Kinds) > 1e-4f)
        io_State.SkipWithError("the engine's values are off the curve after the run");
}

// What a hand-written loop per kind and ease would do: same setters, same curves.
struct PlainKind
{
    PlainClocks clocks;
    std::vector<vx::Transform*> transform;
    std::vector<float*> value;
    std::vector<glm::vec4> from, to;
};

float PlainPunch(float i_T, int i_Vibrato, float i_Elasticity)
{
    const int segments = i_Vibrato + 1;
    const float x = std::clamp(i_T, 0.0f, 1.0f) * static_cast<float>(segments);
    const int seg = std::min(static_cast<int>(x), segments - 1);
    const float u = x - static_cast<float>(seg);
    auto key = [&](int j) -> float
    {
        if (j <= 0 || j >= segments)
            return 0.0f;
        const float amp = 1.0f - static_cast<float>(j - 1) / static_cast<float>(segments - 1);
        return (j % 2 == 1) ? amp : -i_Elasticity * amp;
    };
    return key(seg) + (key(seg + 1) - key(seg)) * 0.5f * (1.0f - std::cos(u * k_Pi));
}

template <int E>
void StepPlainKind(int i_Kind, PlainKind& l)
{
    const std::size_t n = l.transform.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const float u = l.clocks.Step(i);
        const float w = PlainEase<E>(u);
        const glm::vec3 a(l.from[i]), b(l.to[i]);
        switch (i_Kind) // one kind per lane: the branch always goes the same way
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
            l.transform[i]->SetLocalScale(a + b * PlainPunch(w, 7, 0.66f));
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

void BM_PlainKinds9000(benchmark::State& io_State)
{
    Scene scene(k_Tweens);
    PlainKind lanes[k_Kinds][k_EaseCount];
    const glm::quat q = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0));
    for (int i = 0; i < k_Tweens; ++i)
    {
        vx::Transform* t = scene.transforms[static_cast<std::size_t>(i)];
        const glm::vec3 p = t->LocalPosition();
        PlainKind& l = lanes[i % k_Kinds][EaseIndex(i)];
        l.transform.push_back(t);
        l.value.push_back(&scene.values[static_cast<std::size_t>(i)]);
        l.clocks.Add(Duration(i));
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
            l.to.emplace_back(EndValue(i), 0, 0, 0);
            break;
        }
    }
    auto step = [&]
    {
        for (int k = 0; k < k_Kinds; ++k)
            for (int e = 0; e < k_EaseCount; ++e)
                WithPlainEase(e, [&](auto i_Ease) { StepPlainKind<i_Ease>(k, lanes[k][e]); });
    };
    for (int i = 0; i < 10; ++i)
        step();
    io_State.counters["allocs_per_frame"] = CountNews(k_CountedFrames, step);
    if (FloatError(scene.values, 10 + k_CountedFrames, k_Kinds - 1, k_Kinds) > 2e-3f)
        io_State.SkipWithError("the plain loop's values are off the curve");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : io_State)
        step();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double nsPerTween = NsPerOp(elapsed, static_cast<double>(io_State.iterations()) * k_Tweens);
    s_Measured["plain kinds"] = nsPerTween;
    io_State.counters["ns_per_tween"] = nsPerTween;
}

// ---- starting -------------------------------------------------------------------------------------

// Starts batches of value tweens into a busy engine; only the starts are timed, the batch is
// killed outside the timing.
void BM_StartValue(benchmark::State& io_State)
{
    constexpr int k_Batch = 1000;
    Scene scene(k_Tweens + k_Batch);
    StartMixedTweens(scene);
    vx::TweenEngine& engine = vx::TweenEngine::Of(scene.world);
    scene.world.Frame(k_Dt);
    std::vector<vx::Tween> batch(k_Batch);
    auto startBatch = [&]
    {
        for (int i = 0; i < k_Batch; ++i)
            batch[static_cast<std::size_t>(i)] =
                engine.Float(&scene.values[static_cast<std::size_t>(k_Tweens + i)], 1.0f, 0.5f)
                    .SetEase(EaseOf(i))
                    .SetId(5);
    };
    auto killBatch = [&]
    {
        engine.KillById(5);
    };
    for (int i = 0; i < 20; ++i)
    {
        startBatch();
        killBatch();
    }
    io_State.counters["allocs_per_op"] = CountNews(100,
                                                   [&]
                                                   {
                                                       startBatch();
                                                       killBatch();
                                                   }) /
                                         k_Batch;
    std::chrono::steady_clock::duration timed{};
    double starts = 0;
    for (auto _ : io_State)
    {
        const auto start = std::chrono::steady_clock::now();
        startBatch();
        timed += std::chrono::steady_clock::now() - start;
        starts += k_Batch;
        killBatch();
    }
    s_Measured["start"] = NsPerOp(timed, starts);
    io_State.counters["ns_per_start"] = s_Measured["start"];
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

// Each plain loop first, so the engine's run can report its ratio.
BENCHMARK(BM_PlainLoop9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineValues9000)->Unit(benchmark::kMicrosecond);
#if VOXLOOP_HAS_TWEENY
BENCHMARK(BM_Tweeny9000)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_PlainKinds9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineKinds9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartValue)->Unit(benchmark::kMicrosecond);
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
    if (get("engine") > 0 && get("plain") > 0)
        std::printf(
            "value tweens: engine %.1f ns per tween, plain loop %.1f ns: ratio %.2f (aim: at most 3)\n",
            get("engine"), get("plain"), get("engine") / get("plain"));
    if (get("tweeny") > 0)
        std::printf("value tweens: tweeny %.1f ns per tween: engine / tweeny %.2f\n", get("tweeny"),
                    get("engine") / get("tweeny"));
    else if (!VOXLOOP_HAS_TWEENY)
        std::printf("value tweens: tweeny not installed (libtweeny-dev), no figure\n");
    if (get("engine kinds") > 0 && get("plain kinds") > 0)
        std::printf("eight kinds: engine %.1f ns per tween, plain loop %.1f ns: ratio %.2f\n",
                    get("engine kinds"), get("plain kinds"), get("engine kinds") / get("plain kinds"));
    if (get("start") > 0)
        std::printf("start one value tween: %.1f ns\n", get("start"));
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
