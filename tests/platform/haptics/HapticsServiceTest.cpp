#include "platform/haptics/HapticsService.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace vx;

constexpr float k_Frame = 1.0f / 60.0f;

HapticEffect ThreeKnocks()
{
    HapticEffect e;
    e.kind = 3;
    e.pulses[0] = {0.6f, 0.5f, 0.05f, 0.05f};
    e.pulses[1] = {0.6f, 0.5f, 0.05f, 0.05f};
    e.pulses[2] = {0.9f, 0.0f, 0.10f, 0.0f};
    e.count = 3;
    return e;
}

// Remembers every motor command with the world time it came at.
class FakeDevice final : public IHapticDevice
{
public:
    struct Call
    {
        double time;
        float low, high, seconds;
    };
    explicit FakeDevice(World& i_World, eHapticSupport i_Support) : m_World(i_World), support(i_Support) {}
    const char* Name() const override { return "fake"; }
    eHapticSupport Support() const override { return support; }
    void Rumble(float i_Low, float i_High, float i_Seconds) override
    {
        calls.push_back({m_World.time().unscaledTime, i_Low, i_High, i_Seconds});
    }
    void Stop() override { ++stops; }
    void Poll(float i_Delta) override { polled += i_Delta; }

    World& m_World;
    eHapticSupport support;
    std::vector<Call> calls;
    int stops = 0;
    float polled = 0.0f;
};

struct FlagCase
{
    const char* name;
    eHapticSupport support;
    bool defaultToRegularVibrate;
    bool allowLegacy;
    bool plays;
    eHapticOutput output;
};

TEST(HapticsService, TheDeviceKindAndTheTwoFlagsDecideWhatPlays)
{
    const FlagCase cases[] = {
        {"shaped, no flags", eHapticSupport::Shaped, false, false, true, eHapticOutput::Effect},
        {"shaped, both flags", eHapticSupport::Shaped, true, true, true, eHapticOutput::Effect},
        {"legacy, not allowed", eHapticSupport::Plain, true, false, false, eHapticOutput::Effect},
        {"legacy, allowed", eHapticSupport::Plain, false, true, true, eHapticOutput::Buzz},
        {"legacy, allowed, regular vibrate", eHapticSupport::Plain, true, true, true, eHapticOutput::Vibrate},
        {"nothing that moves", eHapticSupport::None, true, true, false, eHapticOutput::Effect},
    };
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        World world;
        HapticsService& haptics = HapticsService::Of(world);
        haptics.SetAssumedSupport(c.support);
        haptics.Play(ThreeKnocks(), c.defaultToRegularVibrate, c.allowLegacy);
        ASSERT_EQ(haptics.Recorder().Count(), c.plays ? 1u : 0u);
        if (!c.plays)
            continue;
        const HapticRecord& r = *haptics.Recorder().Last();
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.kind, 3);
        EXPECT_EQ(r.defaultToRegularVibrate, c.defaultToRegularVibrate);
        EXPECT_EQ(r.allowVibrationOnLegacyDevices, c.allowLegacy);
        EXPECT_FALSE(r.reachedDevice);
        switch (c.output)
        {
        case eHapticOutput::Effect:
            EXPECT_EQ(r.effect.pulses[2].lowMotor, 0.9f);
            break;
        case eHapticOutput::Buzz:
            // The rhythm stays, the strengths go to full.
            EXPECT_EQ(r.effect.count, 3);
            EXPECT_FLOAT_EQ(r.effect.TotalSeconds(), ThreeKnocks().TotalSeconds());
            EXPECT_EQ(r.effect.pulses[0].lowMotor, 1.0f);
            EXPECT_EQ(r.effect.pulses[2].highMotor, 1.0f);
            break;
        case eHapticOutput::Vibrate:
            EXPECT_EQ(r.effect.count, 1);
            EXPECT_FLOAT_EQ(r.effect.TotalSeconds(), k_PlainVibrateSeconds);
            break;
        }
    }
}

TEST(HapticsService, APatternRunsOnTheFramesInRealTimeAndANewEffectCutsItShort)
{
    World world;
    HapticsService& haptics = HapticsService::Of(world);
    auto owned = std::make_unique<FakeDevice>(world, eHapticSupport::Shaped);
    FakeDevice& device = *owned;
    haptics.SetDevice(std::move(owned));
    // A paused game still feels its haptics.
    world.time().timeScale = 0.0f;

    haptics.Play(ThreeKnocks(), false, true);
    ASSERT_EQ(device.calls.size(), 1u) << "the first pulse starts at once, not a frame later";
    EXPECT_EQ(device.calls[0].low, 0.6f);
    EXPECT_TRUE(haptics.Recorder().Last()->reachedDevice);
    for (int f = 0; f < 30; ++f)
        world.Frame(k_Frame);
    ASSERT_EQ(device.calls.size(), 3u);
    // Each pulse starts on the first frame at or after its start time (0.1 s, 0.2 s).
    EXPECT_NEAR(device.calls[1].time, 0.1, k_Frame + 1e-4);
    EXPECT_NEAR(device.calls[2].time, 0.2, k_Frame + 1e-4);
    EXPECT_EQ(device.calls[2].seconds, 0.10f);
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_GT(device.polled, 0.4f);

    device.calls.clear();
    haptics.Play(ThreeKnocks(), false, true);
    world.Frame(k_Frame);
    HapticEffect tick;
    tick.kind = 0;
    tick.pulses[0] = {0.0f, 0.3f, 0.02f, 0.0f};
    tick.count = 1;
    haptics.Play(tick, false, true);
    for (int f = 0; f < 30; ++f)
        world.Frame(k_Frame);
    ASSERT_EQ(device.calls.size(), 2u) << "the knocks' later pulses must not follow the tick";
    EXPECT_EQ(device.calls[1].high, 0.3f);
}

TEST(HapticsService, ADeviceWithNothingConnectedLeavesTheRecordToTheAssumedPhone)
{
    World world;
    HapticsService& haptics = HapticsService::Of(world);
    auto owned = std::make_unique<FakeDevice>(world, eHapticSupport::None);
    FakeDevice& device = *owned;
    haptics.SetDevice(std::move(owned));

    haptics.Play(ThreeKnocks(), false, true);
    for (int f = 0; f < 30; ++f)
        world.Frame(k_Frame);
    EXPECT_TRUE(device.calls.empty());
    ASSERT_EQ(haptics.Recorder().Count(), 1u);
    EXPECT_FALSE(haptics.Recorder().Last()->reachedDevice);
    EXPECT_EQ(haptics.Recorder().Last()->output, eHapticOutput::Effect);

    // An empty effect (a kind meaning "none") is not a haptic at all.
    haptics.Play(HapticEffect{}, true, true);
    EXPECT_EQ(haptics.Recorder().TotalCount(), 1u);
}

TEST(HapticRecorder, AFullRingKeepsTheNewestInOrderAndCountsEveryRecord)
{
    HapticRecorder recorder;
    const std::size_t total = HapticRecorder::k_Capacity + 10;
    for (std::size_t i = 0; i < total; ++i)
    {
        HapticRecord r;
        r.kind = static_cast<int>(i);
        recorder.Add(r);
    }
    EXPECT_EQ(recorder.Count(), HapticRecorder::k_Capacity);
    EXPECT_EQ(recorder.TotalCount(), total);
    EXPECT_EQ(recorder.At(0).kind, 10);
    EXPECT_EQ(recorder.Last()->kind, static_cast<int>(total - 1));
    recorder.Clear();
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(recorder.Last(), nullptr);
}

} // namespace
