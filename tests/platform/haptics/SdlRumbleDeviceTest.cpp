#include "platform/haptics/sdl/SdlRumbleDevice.h"

#include "platform/core/World.h"
#include "platform/haptics/HapticsService.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace vx;

// This machine has no controller; the subsystem may or may not start (it needs no display).
TEST(SdlRumbleDevice, WithNoControllerTheServiceRecordsAndNothingFails)
{
    World world;
    HapticsService& haptics = HapticsService::Of(world);
    auto owned = std::make_unique<SdlRumbleDevice>();
    SdlRumbleDevice& device = *owned;
    if (device.HasController())
        GTEST_SKIP() << "a game controller is connected: " << device.ControllerName();
    EXPECT_EQ(device.IsStarted(), device.Error().empty()) << device.Error();
    EXPECT_EQ(device.Support(), eHapticSupport::None);
    haptics.SetDevice(std::move(owned));

    HapticEffect e;
    e.kind = 6;
    e.pulses[0] = {0.9f, 0.9f, 0.06f, 0.0f};
    e.count = 1;
    haptics.Play(e, false, true);
    device.Rumble(1.0f, 1.0f, 0.1f); // no controller: nothing to do, nothing to fail
    // Past a scan for newly plugged controllers.
    for (int f = 0; f < 90; ++f)
        world.Frame(1.0f / 60.0f);

    ASSERT_EQ(haptics.Recorder().Count(), 1u);
    EXPECT_EQ(haptics.Recorder().Last()->kind, 6);
    EXPECT_FALSE(haptics.Recorder().Last()->reachedDevice);
}

} // namespace
