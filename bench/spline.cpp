// Spline followers in steady play: 40 figures riding a chain of four track segments, their
// speeds rewritten on every fixed step, each switching to the next segment when it reaches
// the end of one, plus one tube whose clip range changes every frame while it grows.
// Counters: allocs_per_frame (operator new calls per frame after warm-up, expected 0).
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{

constexpr int k_Segments = 4;
constexpr int k_Riders = 40;

// Stands in for a figure: changes speed on the fixed step and moves on at a segment's end.
class Rider : public vx::ComponentT<Rider>
{
public:
    Rider() { SetUpdatePhases(vx::k_PhaseFixedUpdate); }
    void Setup(vx::SplineFollower* i_Follower, vx::SplineComputer* const* i_Segments, int i_Index)
    {
        m_Follower = i_Follower;
        m_Segments = i_Segments;
        m_Segment = i_Index % k_Segments;
        m_Phase = static_cast<float>(i_Index);
        m_Follower->OnEndReached.Add<&Rider::HandleEnd>(this);
        m_Follower->SetSpline(m_Segments[m_Segment]);
        m_Follower->SetFraction(static_cast<float>(i_Index) / k_Riders);
    }
    void FixedUpdate() override
    {
        m_Phase += 0.05f;
        m_Follower->SetFollowSpeed(6.0f + 2.0f * std::sin(m_Phase));
    }
    void HandleEnd()
    {
        m_Segment = (m_Segment + 1) % k_Segments;
        m_Follower->SetSpline(m_Segments[m_Segment]);
    }

private:
    vx::SplineFollower* m_Follower = nullptr;
    vx::SplineComputer* const* m_Segments = nullptr;
    int m_Segment = 0;
    float m_Phase = 0.0f;
};

void BM_FollowersPerFrame(benchmark::State& io_State)
{
    vx::World world;
    vx::SplineComputer* segments[k_Segments] = {};
    for (int s = 0; s < k_Segments; ++s)
    {
        vx::GameObject* go = world.CreateObject("segment");
        go->transform()->SetPosition({0.0f, 0.0f, 12.0f * static_cast<float>(s)});
        segments[s] = go->AddComponent<vx::SplineComputer>();
        segments[s]->spline().SetPoints(
            {{0, 0, 0}, {6, 0, 1}, {10, 0, 5}, {8, 0, 9}, {2, 0, 11}, {0, 0, 12}});
    }
    auto* tube = segments[0]->gameObject()->AddComponent<vx::SplineMesh>();
    tube->SetSpline(segments[0]);
    for (int i = 0; i < k_Riders; ++i)
    {
        vx::GameObject* go = world.CreateObject("rider");
        auto* follower = go->AddComponent<vx::SplineFollower>();
        go->AddComponent<Rider>()->Setup(follower, segments, i);
    }
    int frame = 0;
    auto step = [&]
    {
        tube->SetClipRange(0.0f, static_cast<float>(frame % 60) / 59.0f);
        benchmark::DoNotOptimize(tube->IndexCount());
        world.Frame(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 600; ++i)
        step();

    const long before = bench::NewCount();
    std::int64_t frames = 0;
    for (auto _ : io_State)
    {
        step();
        ++frames;
    }
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::NewCount() - before) / static_cast<double>(frames) : 0.0;
    io_State.counters["followers"] = k_Riders;
}
BENCHMARK(BM_FollowersPerFrame);

// The follower work alone, without the world's frame around it.
void BM_FollowerAdvance(benchmark::State& io_State)
{
    vx::World world;
    vx::GameObject* go = world.CreateObject("segment");
    auto* path = go->AddComponent<vx::SplineComputer>();
    path->spline().SetPoints({{0, 0, 0}, {6, 0, 1}, {10, 0, 5}, {8, 0, 9}, {2, 0, 11}, {0, 0, 12}});
    path->spline().SetClosed(true);
    std::vector<vx::SplineFollower*> followers;
    for (int i = 0; i < k_Riders; ++i)
    {
        auto* f = world.CreateObject("rider")->AddComponent<vx::SplineFollower>();
        f->SetSpline(path);
        f->SetWrap(vx::eSplineWrap::Loop);
        f->SetFollowSpeed(5.0f);
        f->SetFraction(static_cast<float>(i) / k_Riders);
        followers.push_back(f);
    }
    const long before = bench::NewCount();
    std::int64_t frames = 0;
    for (auto _ : io_State)
    {
        for (vx::SplineFollower* f : followers)
            f->Advance(1.0f / 60.0f);
        ++frames;
    }
    io_State.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::NewCount() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FollowerAdvance);

} // namespace

BENCHMARK_MAIN();
