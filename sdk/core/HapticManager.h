// The game's way to ask for haptics: by HapticKind, played on the world's haptics service only
// while the build-wide switch (Managers.IsHapticEnabled) and the player's stored vibration switch
// are both on. Reached through Managers::Instance()->HapticManager; PlayHaptic is the short form
// every game caller uses (taps, button presses, voxel hits, coin and collectable arrivals).
// Depends on: sdk/core (HapticKind, ManagersBase, StorageManager), platform/haptics.
#pragma once

#include "platform/core/Component.h"
#include "platform/haptics/HapticEffect.h"
#include "sdk/core/HapticKind.h"

namespace TavroGamesSDKSlim
{

// The older seven-value haptic list, numbered as the first seven HapticKinds; stored data may
// hold any number.
enum class eLegacyHapticKind : int
{
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

class HapticManager : public vx::ComponentT<HapticManager>
{
public:
    void Haptic(HapticKind i_Kind, bool i_DefaultToRegularVibrate, bool i_AllowVibrationOnLegacyDevices);
    // Kinds 0..6 pass through; any other number plays as Success.
    void Haptic(eLegacyHapticKind i_Kind);
    // A plain vibration, whatever the switches say; nothing in the game calls it.
    void DummyFunction();

    // How each kind feels on a two-motor device; None and unknown numbers are empty.
    static vx::HapticEffect EffectOf(HapticKind i_Kind);
    static HapticKind FromLegacy(eLegacyHapticKind i_Kind);
};

// The game's callers: Haptic(i_Kind, false, true) on the registry's manager; nothing when the
// registry or its manager is missing. The coin and collectable arrival animations, when they
// come, call it with GameConfig's HUD.EarnObject kinds (ReceivedHaptics per arrival, at most once
// per HapticsCooldown, and EarningCompleteHaptics at the end) when IsPlayHapticsOnReceive is on.
void PlayHaptic(HapticKind i_Kind);

} // namespace TavroGamesSDKSlim
