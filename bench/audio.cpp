// Effect playing in a busy frame: thirty turrets shooting, their hits and a stream of coins
// asked for through the sound manager, most of them dropped by the per-sound gaps, on the null
// device (headless) and on SDL2_mixer over SDL's dummy driver (a window's real mixing path,
// without a sound card). Nothing may allocate once the clips are loaded.
// Counters: allocs_per_frame (operator new calls per frame, expected 0), requests per frame.
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "sdk/core/SoundManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using namespace TavroGamesSDKSlim;

constexpr int k_Requests = 30;

void EffectsFrame(benchmark::State& io_State, bool i_Mixer)
{
    vx::World world;
    if (i_Mixer)
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto device = std::make_unique<vx::SdlAudioDevice>();
        std::string error;
        if (!device->Open(error))
        {
            io_State.SkipWithError(error.c_str());
            return;
        }
        vx::AudioService::Current().SetDevice(std::move(device));
    }
    vx::GameObject* go = world.CreateObject("SoundManager");
    for (const char* name : {"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"})
        world.CreateObject(name, go->transform())->AddComponent<vx::AudioSource>();
    go->AddComponent<SoundManager>();
    auto frame = [&]
    {
        for (int i = 0; i < k_Requests; ++i)
        {
            SoundManager::Play(eGameSound::Shot);
            SoundManager::Play(eGameSound::VoxelHit);
            SoundManager::Play(eGameSound::Coin);
        }
        world.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 60; ++i)
        frame();
    const long before = bench::NewCount();
    for (auto _ : io_State)
        frame();
    io_State.counters["allocs_per_frame"] =
        static_cast<double>(bench::NewCount() - before) / static_cast<double>(io_State.iterations());
    io_State.counters["requests"] = 3 * k_Requests;
}

void BM_EffectsFrameNull(benchmark::State& io_State)
{
    EffectsFrame(io_State, false);
}
void BM_EffectsFrameMixer(benchmark::State& io_State)
{
    EffectsFrame(io_State, true);
}
BENCHMARK(BM_EffectsFrameNull);
BENCHMARK(BM_EffectsFrameMixer);

} // namespace

BENCHMARK_MAIN();
