/*
 * Builds a short pulse pattern for a haptic kind and hands it to the world's haptics service. Both
 * Haptic overloads end in the same gated path: the registry must exist with its switch on, and the
 * player's stored setting must allow vibration. PlayHaptic enters that path through the registry's
 * manager, while DummyFunction goes straight to the service and passes neither gate.
 */
#include "sdk/core/HapticManager.h"

#include "platform/haptics/HapticsService.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageManager.h"

#include <initializer_list>

namespace TavroGamesSDKSlim
{

namespace
{
// Copies pulses in list order and drops those beyond k_MaxPulses, since the effect's pulse storage
// is indexed by count.
vx::HapticEffect Pattern(HapticKind i_Kind, std::initializer_list<vx::HapticPulse> i_Pulses)
{
    vx::HapticEffect e;
    e.kind = static_cast<int>(i_Kind);
    for (const vx::HapticPulse& p : i_Pulses)
        if (e.count < vx::HapticEffect::k_MaxPulses)
            e.pulses[e.count++] = p;
    return e;
}
} // namespace

// Selection is a tick the player feels in passing; impacts grow from a light tap to a thud;
// rigid is short and buzzy, soft long and dull; the notifications are short rhythms: success
// rises, warning falls, failure knocks three times.
vx::HapticEffect HapticManager::EffectOf(HapticKind i_Kind)
{
    switch (i_Kind)
    {
    case HapticKind::Selection:
        return Pattern(i_Kind, {{0.0f, 0.30f, 0.020f, 0.0f}});
    case HapticKind::Success:
        return Pattern(i_Kind, {{0.15f, 0.45f, 0.045f, 0.070f}, {0.35f, 0.80f, 0.070f, 0.0f}});
    case HapticKind::Warning:
        return Pattern(i_Kind, {{0.50f, 0.70f, 0.080f, 0.090f}, {0.25f, 0.40f, 0.060f, 0.0f}});
    case HapticKind::Failure:
        return Pattern(
            i_Kind,
            {{0.60f, 0.50f, 0.070f, 0.060f}, {0.60f, 0.50f, 0.070f, 0.060f}, {0.85f, 0.60f, 0.110f, 0.0f}});
    case HapticKind::LightImpact:
        return Pattern(i_Kind, {{0.15f, 0.40f, 0.030f, 0.0f}});
    case HapticKind::MediumImpact:
        return Pattern(i_Kind, {{0.45f, 0.60f, 0.040f, 0.0f}});
    case HapticKind::HeavyImpact:
        return Pattern(i_Kind, {{0.90f, 0.90f, 0.060f, 0.0f}});
    case HapticKind::RigidImpact:
        return Pattern(i_Kind, {{0.20f, 1.00f, 0.025f, 0.0f}});
    case HapticKind::SoftImpact:
        return Pattern(i_Kind, {{0.55f, 0.15f, 0.080f, 0.0f}});
    case HapticKind::None:
        break;
    }
    // None and numbers outside the enum end here: the kind is kept, but no pulse is added.
    vx::HapticEffect none;
    none.kind = static_cast<int>(i_Kind);
    return none;
}

HapticKind HapticManager::FromLegacy(eLegacyHapticKind i_Kind)
{
    const int n = static_cast<int>(i_Kind);
    // The cast relies on both enums numbering their first seven kinds alike. 6 gives HeavyImpact,
    // while 7 and -1 give Success, even though HapticKind has its own 7.
    return n >= 0 && n <= static_cast<int>(HapticKind::HeavyImpact) ? static_cast<HapticKind>(n)
                                                                    : HapticKind::Success;
}

void HapticManager::Haptic(HapticKind i_Kind, bool i_DefaultToRegularVibrate,
                           bool i_AllowVibrationOnLegacyDevices)
{
    // The null test must come first, because the switch is read through the instance.
    if (Managers::IsInstanceNull() || !Managers::Instance()->IsHapticEnabled)
        return;
    if (!StorageManager::Instance()->IsVibrationOn())
        return;
    vx::HapticsService::Current().Play(EffectOf(i_Kind), i_DefaultToRegularVibrate,
                                       i_AllowVibrationOnLegacyDevices);
}

void HapticManager::Haptic(eLegacyHapticKind i_Kind)
{
    // FromLegacy returns a HapticKind, so this calls the three-argument overload and its gates.
    Haptic(FromLegacy(i_Kind), false, true);
}

void HapticManager::DummyFunction()
{
    vx::HapticsService::Current().Vibrate();
}

void PlayHaptic(HapticKind i_Kind)
{
    if (Managers::IsInstanceNull())
        return;
    if (HapticManager* haptics = Managers::Instance()->HapticManager.Get())
        haptics->Haptic(i_Kind, false, true);
}

} // namespace TavroGamesSDKSlim
