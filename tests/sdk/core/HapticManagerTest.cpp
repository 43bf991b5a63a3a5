/*
 * Drives haptic requests through the component and through the free `PlayHaptic`, then reads what
 * reached the world's haptic recorder. Most tests build a fresh `HapticScene`, which owns the
 * world, the registry and the manager, so recorder counts start from nothing. A request passes two
 * switches on its way: `IsHapticEnabled` on the registry and the vibration flag in
 * `StorageManager`. The effect table is checked on its own through the static `EffectOf`, which
 * needs no scene.
 */
#include "sdk/core/HapticManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/haptics/HapticsService.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace TavroGamesSDKSlim;

// A registry with its haptic manager below it, as the game scene has them.
struct HapticScene
{
    vx::World world;
    Managers* registry = nullptr;
    HapticManager* haptics = nullptr;

    // The child has to exist before `ResetReferences` runs, because `haptics` is then read back
    // through the registry's own reference. Without a registry the component stands alone in the
    // world and `registry` stays null, so callers must test it before use.
    explicit HapticScene(bool i_WithRegistry = true)
    {
        if (!i_WithRegistry)
        {
            haptics = world.CreateObject("HapticManager")->AddComponent<HapticManager>();
            return;
        }
        vx::GameObject* root = world.CreateObject("Managers");
        registry = root->AddComponent<Managers>();
        world.CreateObject("HapticManager", root->transform())->AddComponent<HapticManager>();
        registry->ResetReferences();
        haptics = registry->HapticManager.Get();
    }
    ~HapticScene() { vx::Log::SetEnabled(true); } // the registry switched the log off

    const vx::HapticRecorder& Recorder() { return vx::HapticsService::Of(world).Recorder(); }
};

struct SwitchCase
{
    const char* name;
    bool registry;
    bool buildSwitch;
    bool playerSwitch;
    bool plays;
};

// Each case sends one request through the component and one through `PlayHaptic`, so a playing
// case records two and a blocked one none. The free function comes last, which makes the last
// record show its default flags.
TEST(HapticManager, PlaysOnlyWithTheRegistryAndBothSwitchesOn)
{
    const SwitchCase cases[] = {
        {"fresh install", true, true, true, true},
        {"player switched vibration off", true, true, false, false},
        {"build switch off", true, false, true, false},
        {"both off", true, false, false, false},
        {"no registry", false, true, true, false},
    };
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        HapticScene scene(c.registry);
        ASSERT_NE(scene.haptics, nullptr);
        if (scene.registry)
            scene.registry->IsHapticEnabled = c.buildSwitch;
        // Only the off state is written; the on cases rely on the stored default, as a first
        // launch would.
        if (!c.playerSwitch)
            StorageManager::Instance()->SetIsVibrationOn(false);

        scene.haptics->Haptic(HapticKind::HeavyImpact, false, true);
        PlayHaptic(HapticKind::LightImpact);
        ASSERT_EQ(scene.Recorder().Count(), c.plays ? 2u : 0u);
        if (!c.plays)
            continue;
        const vx::HapticRecord& r = *scene.Recorder().Last();
        EXPECT_EQ(r.kind, static_cast<int>(HapticKind::LightImpact));
        EXPECT_FALSE(r.defaultToRegularVibrate);
        EXPECT_TRUE(r.allowVibrationOnLegacyDevices);
    }
}

// The request made while the switch was off is dropped, not kept for later: two calls leave a
// total of one.
TEST(HapticManager, SwitchingVibrationBackOnPlaysAgainAtOnce)
{
    HapticScene scene;
    StorageManager::Instance()->SetIsVibrationOn(false);
    PlayHaptic(HapticKind::Selection);
    StorageManager::Instance()->SetIsVibrationOn(true);
    PlayHaptic(HapticKind::Selection);
    EXPECT_EQ(scene.Recorder().TotalCount(), 1u);
}

// For example, 3 stays Failure and 6 stays HeavyImpact, while 7, -1 and 1000 all end as Success.
// Each number gets its own scene, so a count of one belongs to that number alone.
TEST(HapticManager, LegacyKindsZeroToSixPassThroughAndAnyOtherNumberIsSuccess)
{
    struct LegacyCase
    {
        int number;
        HapticKind plays;
    };
    const LegacyCase cases[] = {
        {0, HapticKind::Selection},   {1, HapticKind::Success},    {3, HapticKind::Failure},
        {6, HapticKind::HeavyImpact}, {7, HapticKind::Success},    {9, HapticKind::Success},
        {-1, HapticKind::Success},    {1000, HapticKind::Success},
    };
    for (const LegacyCase& c : cases)
    {
        SCOPED_TRACE(c.number);
        HapticScene scene;
        scene.haptics->Haptic(static_cast<eLegacyHapticKind>(c.number));
        ASSERT_EQ(scene.Recorder().Count(), 1u);
        EXPECT_EQ(scene.Recorder().Last()->kind, static_cast<int>(c.plays));
        EXPECT_FALSE(scene.Recorder().Last()->defaultToRegularVibrate);
        EXPECT_TRUE(scene.Recorder().Last()->allowVibrationOnLegacyDevices);
    }
}

// The loop takes its bound from the name table, so a kind added there is checked without touching
// this test.
TEST(HapticManager, EveryKindButNoneIsAShortEffectWithinTheMotorRange)
{
    for (std::size_t i = 0; i < k_HapticKindNames.size(); ++i)
    {
        const auto kind = static_cast<HapticKind>(i);
        SCOPED_TRACE(ToString(kind));
        const vx::HapticEffect e = HapticManager::EffectOf(kind);
        EXPECT_EQ(e.kind, static_cast<int>(i));
        if (kind == HapticKind::None)
        {
            EXPECT_TRUE(e.IsEmpty());
            continue;
        }
        ASSERT_FALSE(e.IsEmpty());
        // Short enough for a voxel hit several times a second not to blur into one buzz.
        EXPECT_LE(e.TotalSeconds(), 0.5f);
        for (std::uint8_t p = 0; p < e.count; ++p)
        {
            EXPECT_GT(e.pulses[p].seconds, 0.0f);
            // The sum is tested because a pulse may drive a single motor; a pulse with both at
            // zero would be a silent gap.
            EXPECT_GT(e.pulses[p].lowMotor + e.pulses[p].highMotor, 0.0f);
            EXPECT_LE(std::max(e.pulses[p].lowMotor, e.pulses[p].highMotor), 1.0f);
        }
    }
    // A kind of None plays nothing and leaves no record.
    HapticScene scene;
    PlayHaptic(HapticKind::None);
    // A number cast into the enum, here 42, must leave no trace either.
    PlayHaptic(static_cast<HapticKind>(42));
    EXPECT_EQ(scene.Recorder().TotalCount(), 0u);
}

TEST(HapticManager, DummyFunctionAsksForAPlainVibration)
{
    HapticScene scene;
    scene.haptics->DummyFunction();
    ASSERT_EQ(scene.Recorder().Count(), 1u);
    EXPECT_EQ(scene.Recorder().Last()->output, vx::eHapticOutput::Vibrate);
}

} // namespace
