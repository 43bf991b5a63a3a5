// Reading the global configuration asset: the nested records first, then one section per
// section of the asset, then the asset as a whole.
//
// Sections:
//   readers of nested records   joystick, earn object, collectables, GDPR, camera zoom, resolutions
//   Debug, Input, GamePlay, Levels, HUD, Menus, Camera, Haptics, AdsMediation
//                               each section's Read and the checks of its values
//   The asset                   the root object: Load, Parse
#include "sdk/core/GameConfig.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigJson.h"
#include "sdk/services/RemoteSettingsManager.h"

namespace TavroGamesSDKSlim
{

// ---- readers of nested records --------------------------------------------------------------
// Declared up front so that the generic list readers find them.

static void FromJson(const vx::JsonValue& i_Value, JoystickData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, EarnObjectData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, CollectableData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, TextData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, GDPRData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, CameraZoomData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, eCameraZoomType& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ResolutionData& o_Value);
static void FromJson(const vx::JsonValue& i_Value, ResolutionsData& o_Value);

namespace
{

// i_Value serves only to place the error: the test is made on i_Name, and Fail then reports
// against the JSON value the name came from, adding the asset store's own reason.
void CheckResourceName(const vx::JsonValue& i_Value, const std::string& i_Name)
{
    std::string why;
    if (!vx::AssetStore::IsValidName(i_Name, &why))
        i_Value.Fail("a resource name inside the assets folder", why);
}

// A template because the sections share no virtual Read: the call binds to the section's static
// type, so a derived Read hides its base's and has to call it itself. Sections passed here must
// leave Finish to this function.
template <class Section>
void ReadSection(vx::JsonObject& io_Root, const char* i_Key, Section& io_Section, bool i_Required)
{
    // An absent optional section returns before anything is touched and so keeps its code
    // defaults. A section that is present is read in full, whether or not it was required.
    const vx::JsonValue value = io_Root.Optional(i_Key);
    if (!value && !i_Required)
        return;
    vx::JsonObject object(value); // "expected object, found nothing" when required and absent
    // Read has to ask for each key the section knows before Finish runs, since Finish refuses
    // whatever was not asked for. A new field without its line in Read therefore makes an asset
    // that sets it fail to load.
    io_Section.Read(object);
    object.Finish();
}

} // namespace

// No field is required in here, so an empty object is a valid joystick and keeps the defaults of
// JoystickData. Whether the object itself may be missing is decided by the caller, and Input
// requires it.
static void FromJson(const vx::JsonValue& i_Value, JoystickData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("IsShowVisuals", o_Value.IsShowVisuals);
    o.Get("IsStatic", o_Value.IsStatic);
    o.Get("IsResetDirection", o_Value.IsResetDirection);
    o.Get("Radius", o_Value.Radius);
    o.Get("HandleRadiusMultiplier", o_Value.HandleRadiusMultiplier);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, EarnObjectData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("EarnObjectUIAnimData", o_Value.EarnObjectUIAnimData);
    o.Get("IsPlayHapticsOnReceive", o_Value.IsPlayHapticsOnReceive);
    o.Get("ReceivedHaptics", o_Value.ReceivedHaptics);
    o.Get("EarningCompleteHaptics", o_Value.EarningCompleteHaptics);
    o.Get("HapticsCooldown", o_Value.HapticsCooldown);
    o.Finish();
    // The names are checked on the raw JSON, after the dictionary has been read, because the
    // dictionary no longer knows where in the asset each name stood. Walking valueData lets the
    // error point at the exact element. When the asset leaves the dictionary out, the value is
    // empty and the loop is skipped.
    const vx::JsonValue values = i_Value.Child("EarnObjectUIAnimData").Child("valueData");
    if (values)
        for (std::size_t i = 0; i < values.ArraySize(); ++i)
            CheckResourceName(values.At(i), values.At(i).AsString());
}

static void FromJson(const vx::JsonValue& i_Value, CollectableData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("InitialValue", o_Value.InitialValue);
    o.Get("CollectableSprite", o_Value.CollectableSprite);
    o.Get("ParticlesMaterial", o_Value.ParticlesMaterial);
    o.Get("ParticlesSize", o_Value.ParticlesSize);
    // Accepted so that an asset carrying the field still loads, but inside the HUD section it has
    // no lasting effect: HUDVariablesEditorBase::Read later overwrites it with the entry's
    // dictionary key.
    o.Get("Type", o_Value.Type);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, TextData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("TitleText", o_Value.TitleText);
    o.Need("TermsOfServiceLinkText", o_Value.TermsOfServiceLinkText);
    o.Need("PrivacyPolicyLinkText", o_Value.PrivacyPolicyLinkText);
    o.Need("AgreeConditionText", o_Value.AgreeConditionText);
    o.Need("AcceptButtonText", o_Value.AcceptButtonText);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, GDPRData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("IsGDPRRequired", o_Value.IsGDPRRequired);
    o.Get("PrivacyPolicyURL", o_Value.PrivacyPolicyURL);
    o.Get("TermsOfServiceURL", o_Value.TermsOfServiceURL);
    // Needed whatever IsGDPRRequired says, and the reader of TextData in turn needs each of its
    // strings. An asset that sets the flag to false must still carry the whole text block.
    o.Need("Text", o_Value.Text);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, CameraZoomData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("Sensitivity", o_Value.Sensitivity);
    o.Get("Limits", o_Value.Limits);
    o.Finish();
    // The test runs on the record after reading, so when Limits is absent it looks at the values
    // that were already there. Equal limits pass: [5, 5] is accepted, [6, 5] is refused.
    vx::Check(o_Value.Limits.x <= o_Value.Limits.y, i_Value.Child("Limits"),
              "limits [min, max] with min <= max");
}

// A flag byte as a number (0..7) or a list of flag names (["Dolly", "Ortho"]).
static void FromJson(const vx::JsonValue& i_Value, eCameraZoomType& o_Value)
{
    // The position in this list is the bit number, so the order must follow eCameraZoomType: index
    // 0 gives 1, index 1 gives 2, index 2 gives 4. Reordering the names would silently change what
    // existing assets mean.
    static constexpr std::array<const char*, 3> k_Names = {"Dolly", "Ortho", "Perspective"};
    int bits = 0;
    if (i_Value.IsArray())
    {
        // Bits are combined with OR, so order and repeats do not matter: ["Dolly", "Perspective"]
        // gives 1 | 4 = 5, and naming Dolly twice still gives 1. An empty list leaves 0, which is
        // no zoom.
        for (std::size_t i = 0; i < i_Value.ArraySize(); ++i)
            bits |= 1 << i_Value.At(i).AsEnumIndex(k_Names);
    }
    else if (i_Value.IsNumber())
    {
        bits = i_Value.AsInt();
        // Checked while the number is still an int. The enum is one byte wide, so after the cast
        // 257 would have become 1 and passed for Dolly.
        vx::Check(bits >= 0 && bits <= 7, i_Value, "zoom flags 0..7 (Dolly 1, Ortho 2, Perspective 4)");
    }
    else
    {
        // A bare string such as "Dolly" ends here too, because names are taken only inside a list.
        i_Value.Fail("zoom flags: a number 0..7 or a list of Dolly, Ortho, Perspective");
    }
    o_Value = static_cast<eCameraZoomType>(bits);
}

static void FromJson(const vx::JsonValue& i_Value, ResolutionData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("Name", o_Value.Name);
    o.Need("Width", o_Value.Width);
    o.Need("Height", o_Value.Height);
    o.Need("DPI", o_Value.DPI);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, ResolutionsData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("Resolutions", o_Value.Resolutions);
    o.Get("IsDebugEnabled", o_Value.IsDebugEnabled);
    o.Finish();
}

// ---- Debug ----------------------------------------------------------------------------------

void DebugVariablesEditorBase::SetEmulateLowFPS(bool i_Value)
{
    // Turning the emulation on only records the flag here. Turning it off acts at once, on each
    // call with false, even if the flag was already off, and without asking DebugMode(), so it
    // also resets the target in a release build.
    m_EmulateLowFPS = i_Value;
    if (!i_Value)
        vx::Time::SetTargetFrameRate(60);
}

void DebugVariablesEditorBase::InitOnGameManagerAwakeEvent() const
{
    // Both conditions must hold: a switch that is on but has no template name creates nothing and
    // raises no error, which lets an asset leave a template out. The getters passed in already
    // include the master switch and the build kind, so in a release build none of the calls
    // creates an object.
    auto create = [](bool i_Enabled, const std::string& i_Template)
    {
        if (i_Enabled && !i_Template.empty())
            vx::World::Current().CreateObject(i_Template);
    };
    create(ShowFPSCounter(), FPSCounterTemplate);
    create(ShowGameLoopButtons(), GameLoopButtonsTemplate);
    create(ShowMediationTester(), MediationTesterTemplate);
    // This overlay has no switch of its own. Its getter follows DebugMode() alone, so an asset
    // without the buttons leaves AdsDebugButtonsTemplate empty.
    create(ShowAdsDebugButtons(), AdsDebugButtonsTemplate);
}

// The switches are stored under their member names, m_ prefix included. Values go straight into
// the fields, not through the setters, so loading m_EmulateLowFPS as false does not touch the
// frame-rate target as SetEmulateLowFPS(false) would. Nothing is required, so the section may be
// an empty object.
void DebugVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("m_DebugMode", m_DebugMode);
    io_Object.Get("m_GodMode", m_GodMode);
    io_Object.Get("m_EmulateLowFPS", m_EmulateLowFPS);
    io_Object.Get("LowFPSValues", LowFPSValues);
    io_Object.Get("m_ShowFPSCounter", m_ShowFPSCounter);
    io_Object.Get("FPSCounterTemplate", FPSCounterTemplate);
    io_Object.Get("m_ShowGameLoopButtons", m_ShowGameLoopButtons);
    io_Object.Get("GameLoopButtonsTemplate", GameLoopButtonsTemplate);
    io_Object.Get("m_ShowMediationTester", m_ShowMediationTester);
    io_Object.Get("MediationTesterTemplate", MediationTesterTemplate);
    io_Object.Get("AdsDebugButtonsTemplate", AdsDebugButtonsTemplate);
    io_Object.Get("IphoneXDiagramTemplate", IphoneXDiagramTemplate);
}

// ---- Input ----------------------------------------------------------------------------------

void InputVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("DragSensitivity", DragSensitivity);
    io_Object.Get("IsUseJoystick", IsUseJoystick);
    io_Object.Need("Joystick", Joystick);
    io_Object.Get("CalculateMultiTouch", CalculateMultiTouch);
}

// ---- GamePlay -------------------------------------------------------------------------------

void GamePlayVariablesEditor::Read(vx::JsonObject& io_Object)
{
    // The base Read is not virtual and is hidden by this one, so without this call it would not
    // run. Both read from the same object, and neither calls Finish, because ReadSection does that
    // once the keys of both have been asked for.
    GamePlayVariablesEditorBase::Read(io_Object);
    vx::JsonObject& o = io_Object;
    // Need is used throughout because the zeros in the header are not usable tuning. A new field
    // goes into the header, this list and the asset together: a key without a reader is refused by
    // Finish, and a reader without a key throws here. The order of the calls decides only which
    // missing field is reported first.
    o.Need("TargetMovementDurationToExitPosition", TargetMovementDurationToExitPosition);
    o.Need("TargetMovementSpeedOnTrack", TargetMovementSpeedOnTrack);
    o.Need("TargetMovementSpeedOnConveyor", TargetMovementSpeedOnConveyor);
    o.Need("HighSpeedDuration", HighSpeedDuration);
    o.Need("SpeedDecreaseForEachTap", SpeedDecreaseForEachTap);
    o.Need("MinimumVoxelTargetSpeed", MinimumVoxelTargetSpeed);
    o.Need("VoxelSpeedDecreaseSpeed", VoxelSpeedDecreaseSpeed);
    o.Need("MaxVoxelSpeedIncreaseByPlayer", MaxVoxelSpeedIncreaseByPlayer);
    o.Need("MaxVisibleSameKindTargetCount", MaxVisibleSameKindTargetCount);
    o.Need("LockedTargets", LockedTargets);
    o.Need("RevealTargetScale", RevealTargetScale);
    o.Need("DelayBetweenRevealTargets", DelayBetweenRevealTargets);
    o.Need("DamageForEachVoxel", DamageForEachVoxel);
    o.Need("RotationAtCompletion", RotationAtCompletion);
    o.Need("RotationDurationAtCompletion", RotationDurationAtCompletion);
    o.Need("DelayAfterRotation", DelayAfterRotation);
    o.Need("MovementDurationAfterRotation", MovementDurationAfterRotation);
    o.Need("ScaleDuration", ScaleDuration);
    o.Need("StarScaleDuration", StarScaleDuration);
    o.Need("StarRotationDuration", StarRotationDuration);
    o.Need("StartRotation", StartRotation);
    o.Need("PunchScaleStrength", PunchScaleStrength);
    o.Need("DelayBeforeLevelEnd", DelayBeforeLevelEnd);
    o.Need("TurretRotationDurationOnFirstContact", TurretRotationDurationOnFirstContact);
    o.Need("TurretRotationDurationOnContinuousAttack", TurretRotationDurationOnContinuousAttack);
    o.Need("TurretRange", TurretRange);
    o.Need("FireRateMultiplierAtPlayerInteraction", FireRateMultiplierAtPlayerInteraction);
    o.Need("MaxFireRateIncreaseByPlayer", MaxFireRateIncreaseByPlayer);
    o.Need("FireRateDecreaseSpeed", FireRateDecreaseSpeed);
    o.Need("IncreaseTurretSizeWithPlayerInteraction", IncreaseTurretSizeWithPlayerInteraction);
    o.Need("TurretMaxSizeWithPlayerInteraction", TurretMaxSizeWithPlayerInteraction);
    o.Need("TurretLevels", TurretLevels);
    o.Need("FireCountNeededForTurretVFXActivation", FireCountNeededForTurretVFXActivation);
    o.Need("UpgradePunchScale", UpgradePunchScale);
    o.Need("UpgradeVibrato", UpgradeVibrato);
    o.Need("UpgradeTime", UpgradeTime);
    o.Need("MaxHeightForAiming", MaxHeightForAiming);
    o.Need("BulletColorNormal", BulletColorNormal);
    o.Need("BulletColorMedium", BulletColorMedium);
    o.Need("BulletColorStrong", BulletColorStrong);
    o.Need("TurretSize", TurretSize);
    o.Need("BulletSpeed", BulletSpeed);
    o.Need("BulletEffectArea", BulletEffectArea);
    // Asset keys must match these strings character for character, this spelling included.
    // Renaming one here without the asset makes the load throw for a missing key.
    o.Need("NeighbourDistanceTreshold", NeighbourDistanceTreshold);
    o.Need("DurationMultiplierForTubeMovement", DurationMultiplierForTubeMovement);
    o.Need("TubeScaleMultiplier", TubeScaleMultiplier);
    o.Need("IsCameraMovementDisabled", IsCameraMovementDisabled);
    o.Need("VerticalCameraMovementSpeed", VerticalCameraMovementSpeed);
    o.Need("VerticalCameraOffsetFromTop", VerticalCameraOffsetFromTop);
    o.Need("VerticalCameraOffsetFromBottom", VerticalCameraOffsetFromBottom);
    o.Need("DelayAtStart", DelayAtStart);
    o.Need("VerticalTweenDistanceWhenActivated", VerticalTweenDistanceWhenActivated);
    o.Need("UpAnimationDuration", UpAnimationDuration);
    o.Need("CoinAmountForEachDrop", CoinAmountForEachDrop);
    o.Need("IsCoinPermanent", IsCoinPermanent);
    o.Need("CoinMultiplierPassingToNextLevel", CoinMultiplierPassingToNextLevel);
    o.Need("CostPerTurretUpgrade", CostPerTurretUpgrade);
    o.Need("CostPerIncomeUpgrade", CostPerIncomeUpgrade);
    o.Need("CostPerLeveUpgrade", CostPerLeveUpgrade);
    o.Need("TurretUpgradeCostMultiplier", TurretUpgradeCostMultiplier);
    o.Need("LevelUpgradeCostMultiplier", LevelUpgradeCostMultiplier);
    o.Need("IncomeUpgradeCostMultiplier", IncomeUpgradeCostMultiplier);
    o.Need("InputDelayForHandPointerActivation", InputDelayForHandPointerActivation);
    o.Need("EffectTimeForFireRate", EffectTimeForFireRate);
    o.Need("EffectTimeForSlowDown", EffectTimeForSlowDown);
    o.Need("FireRateMultiplierWithPowerup", FireRateMultiplierWithPowerup);
    o.Need("SlowDownWithPowerup", SlowDownWithPowerup);

    // Values that would break play rather than merely tune it.
    const vx::JsonValue& v = o.Value();
    // Divides the slow-down's spawn delay and entry ramp.
    vx::Check(TargetMovementSpeedOnTrack > 0.0f, v.Child("TargetMovementSpeedOnTrack"), "number above 0");
    // At 0 no figure could ever be spawned and the spawner would draw for ever.
    vx::Check(MaxVisibleSameKindTargetCount >= 1, v.Child("MaxVisibleSameKindTargetCount"),
              "integer of at least 1");
    // The vector was read from this same array, so index i names the same element in both and the
    // error points at the offending entry. An empty list passes, meaning no kind is locked.
    for (std::size_t i = 0; i < LockedTargets.size(); ++i)
        vx::Check(IsRidingFigure(LockedTargets[i]), v.Child("LockedTargets").At(i), "a riding figure kind");
    // The boost shortens the fire interval by that fraction and scales the turret by m / max.
    vx::Check(MaxFireRateIncreaseByPlayer > 0.0f && MaxFireRateIncreaseByPlayer < 1.0f,
              v.Child("MaxFireRateIncreaseByPlayer"), "number above 0 and below 1");
    // Need is satisfied by a key that holds an empty list, so emptiness has to be tested
    // separately.
    vx::Check(!TurretLevels.empty(), v.Child("TurretLevels"), "at least one turret level");
    // Divides every turret's fire interval while the power-up runs.
    vx::Check(FireRateMultiplierWithPowerup > 0.0f, v.Child("FireRateMultiplierWithPowerup"),
              "number above 0");
}

// ---- Levels ---------------------------------------------------------------------------------

void LevelsVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    io_Object.Need("Levels", Levels);
    // Levels keeps the names but not their places in the asset. The raw array is fetched again so
    // that a bad name is reported at its own index, which is the same in both lists. The check
    // starts at entry 0, so even the entry that is never played needs a valid name.
    const vx::JsonValue list = io_Object.Value().Child("Levels");
    for (std::size_t i = 0; i < Levels.size(); ++i)
        CheckResourceName(list.At(i), Levels[i]);
}

// ---- HUD ------------------------------------------------------------------------------------

void HUDVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("IsUseCollectables", IsUseCollectables);
    // The object is required, but its fields are not: an empty one keeps the haptics defaults and
    // an empty dictionary of animation names.
    io_Object.Need("EarnObject", EarnObject);
    io_Object.Get("CollectableData", CollectableData);
    // Each entry's Type is its key.
    for (auto& entry : CollectableData)
        entry.second.Type = entry.first;
    // Get tells whether the key was there. An absent key leaves the name empty and unchecked,
    // while a key that is present is checked whatever its text, so leaving it out is the way to
    // say there is no animation asset.
    if (io_Object.Get("AnimationData", AnimationData))
        CheckResourceName(io_Object.Value().Child("AnimationData"), AnimationData);
}

// ---- Menus ----------------------------------------------------------------------------------

void MenuVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    vx::JsonObject& o = io_Object;
    o.Get("ScreenFadeInDuration", ScreenFadeInDuration);
    o.Get("ScreenFadeOutDuration", ScreenFadeOutDuration);
    o.Get("BypassWelcomeScreen", BypassWelcomeScreen);
    o.Get("DelayForNoThanksButton", DelayForNoThanksButton);
    o.Get("DelayForHidingFreeButton", DelayForHidingFreeButton);
    o.Get("DelayForShowingFreeButtonsAgain", DelayForShowingFreeButtonsAgain);
    o.Get("UseScreenSettings", UseScreenSettings);
    o.Get("OpenLevelFailedScreenAfterReviveScreen", OpenLevelFailedScreenAfterReviveScreen);
    o.Get("TimeToShowNoThanks", TimeToShowNoThanks);
    o.Get("ShowNoThanksDuration", ShowNoThanksDuration);
    o.Get("ShowNoThanksEase", ShowNoThanksEase);
    o.Get("RV_NeedleRotationDuration", RV_NeedleRotationDuration);
    o.Get("RV_NeedleRotationEase", RV_NeedleRotationEase);
    o.Get("RV_ButtonBlockDuration", RV_ButtonBlockDuration);
    o.Get("ExtendedButtonCanDoScaleAnim", ExtendedButtonCanDoScaleAnim);
    o.Get("ExtendedButtonCanDoHaptics", ExtendedButtonCanDoHaptics);
    o.Get("ExtendedButtonScaleAnimType", ExtendedButtonScaleAnimType);
    o.Get("ExtendedButtonPunchScale", ExtendedButtonPunchScale);
    o.Get("ExtendedButtonPunchScaleDuration", ExtendedButtonPunchScaleDuration);
    o.Get("ExtendedButtonPunchScaleVibrato", ExtendedButtonPunchScaleVibrato);
    o.Get("ExtendedButtonPunchScaleElasticity", ExtendedButtonPunchScaleElasticity);
    o.Get("ExtendedButtonPunchScaleEaseIn", ExtendedButtonPunchScaleEaseIn);
    o.Get("ExtendedButtonPunchScaleEaseOut", ExtendedButtonPunchScaleEaseOut);
    o.Get("TimeToAllowRevive", TimeToAllowRevive);
    // The one required key of this section. Menus can otherwise rely on its code defaults, but it
    // cannot be an empty object.
    o.Need("GDPR", GDPR);
}

// ---- Camera ---------------------------------------------------------------------------------

bool CameraVariablesEditorBase::IsMultiTouchDisabled() const
{
    // Asks the running world's configuration, not the one this section belongs to. Called on a
    // freshly parsed GameConfig that is not yet in its slot, it would answer from whatever
    // Instance() gives. Nothing is cached, so a change to CalculateMultiTouch shows at the next
    // call.
    return !GameConfig::Instance()->Input.CalculateMultiTouch;
}

void CameraVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    // ZoomType does not decide which records are read or checked. Limits of [90, 25] under
    // ZoomPerspective stop the load even when ZoomType is 0, because the record's own reader tests
    // them.
    io_Object.Get("ZoomType", ZoomType);
    io_Object.Get("ZoomDolly", ZoomDolly);
    io_Object.Get("ZoomOrtho", ZoomOrtho);
    io_Object.Get("ZoomPerspective", ZoomPerspective);
}

// ---- Haptics --------------------------------------------------------------------------------

void HapticsVariablesEditorBase::Read(vx::JsonObject& io_Object)
{
    io_Object.Need("HapticOnTapType", HapticOnTapType);
}

void HapticsVariablesEditor::Read(vx::JsonObject& io_Object)
{
    // Without this call HapticOnTapType would stay at its default, and its key, never asked for,
    // would be refused by Finish as unknown.
    HapticsVariablesEditorBase::Read(io_Object);
    io_Object.Need("VoxelHitHapticType", VoxelHitHapticType);
}

// ---- AdsMediation ---------------------------------------------------------------------------

void AdsMediation::SetForceUseDummyAdsOnDevice(bool i_IsDummyAds)
{
    // The flag is stored before the event is raised, so a listener that queries this object sees
    // the new state. The event is raised even when the value did not change, and it carries the
    // stored flag, not the answer of UseDummyAdsOnDevice(), which also depends on the build.
    m_UseDummyAdsOnDevice = i_IsDummyAds;
    RaiseOnUseDummyAdsOnDeviceFromTestSuiteChangeEvent(m_UseDummyAdsOnDevice);
}

void AdsMediation::ToggleForceUseDummyAdsOnDevice()
{
    // Flips the stored flag and not the build-dependent getter, so a second call brings back the
    // first state in any build.
    m_UseDummyAdsOnDevice = !m_UseDummyAdsOnDevice;
    RaiseOnUseDummyAdsOnDeviceFromTestSuiteChangeEvent(m_UseDummyAdsOnDevice);
}

namespace
{
// Fetched anew on each call and returned by reference, so reads and writes go to the manager's own
// object and AdsMediation keeps no copy. RemoteSettingsManager must exist before any of the
// pass-throughs below is used.
FirebaseRemoteConfig& Remote()
{
    return RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
}
} // namespace

bool AdsMediation::IsAdsEnabled() const
{
    // The getters below are independent of this one: IsBannerEnabled() can be true while ads as a
    // whole are off, since each returns its own remote value. A caller that needs both conditions
    // has to ask for both.
    return Remote().IsAdsEnabled.Value();
}
void AdsMediation::SetIsAdsEnabled(bool i_Value)
{
    // The pattern of the remote setters: the value goes to the remote settings, and nothing in
    // this configuration object changes. Unlike the dummy-ads setter, they raise no event from
    // here.
    Remote().IsAdsEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsBannerEnabled() const
{
    return Remote().IsBannerEnabled.Value();
}
void AdsMediation::SetIsBannerEnabled(bool i_Value)
{
    Remote().IsBannerEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsInterstitialEnabled() const
{
    return Remote().IsInterstitialEnabled.Value();
}
void AdsMediation::SetIsInterstitialEnabled(bool i_Value)
{
    Remote().IsInterstitialEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsRewardVideosEnabled() const
{
    return Remote().IsRewardVideosEnabled.Value();
}
void AdsMediation::SetIsRewardVideosEnabled(bool i_Value)
{
    Remote().IsRewardVideosEnabled.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialMinLevel() const
{
    return Remote().InterstitialMinLevel.Value();
}
void AdsMediation::SetInterstitialMinLevel(int i_Value)
{
    Remote().InterstitialMinLevel.SetToDefaultValue(i_Value, true);
}
int AdsMediation::RewardVideoCoolDown() const
{
    return Remote().RewardVideoCoolDown.Value();
}
void AdsMediation::SetRewardVideoCoolDown(int i_Value)
{
    Remote().RewardVideoCoolDown.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialCoolDown() const
{
    return Remote().InterstitialCoolDown.Value();
}
void AdsMediation::SetInterstitialCoolDown(int i_Value)
{
    Remote().InterstitialCoolDown.SetToDefaultValue(i_Value, true);
}

// The single key this section knows. Remote values such as IsAdsEnabled are not read from the
// asset, and adding them there would make Finish refuse the section. The field is set directly, so
// loading does not raise the dummy-ads event.
void AdsMediation::Read(vx::JsonObject& io_Object)
{
    io_Object.Get("m_UseDummyAdsOnDevice", m_UseDummyAdsOnDevice);
}

// ---- The asset ------------------------------------------------------------------------------

void GameConfigBase::ReadBase(vx::JsonObject& io_Root)
{
    // These keys lie directly in the asset's root object, next to the sections. Finish is not
    // called here because Parse goes on reading its sections from the same object.
    io_Root.Get("IsIOSATT", IsIOSATT);
    io_Root.Get("ATTPrivacyPolicy", ATTPrivacyPolicy);
    io_Root.Get("MAXControlsLocalizations", MAXControlsLocalizations);
    ReadSection(io_Root, "AdsMediation", AdsMediation, false);
    // Read with Get and a FromJson reader because ResolutionsData is a plain record without a Read
    // method, which ReadSection would need. It is optional all the same.
    io_Root.Get("ResolutionsData", ResolutionsData);
}

std::unique_ptr<GameConfig> GameConfig::Load(vx::AssetStore& i_Store)
{
    // Only finds the JSON by its fixed resource name. Parse does the work, so a document from
    // another source goes through the same checks.
    return Parse(i_Store.Json(k_ResourceName).Root());
}

// Starts from a new object holding the code defaults and lays the asset over it section by
// section. Any mistake throws, which destroys the partly filled object, so the caller either owns
// a complete configuration or gets none.
std::unique_ptr<GameConfig> GameConfig::Parse(const vx::JsonValue& i_Root)
{
    auto config = std::make_unique<GameConfig>();
    vx::JsonObject root(i_Root);
    config->ReadBase(root);
    // The last argument says whether the section must be present. It is false where code defaults
    // are enough for the whole section, and true where the section's Read has at least one
    // required key.
    ReadSection(root, "Debug", config->Debug, false);
    ReadSection(root, "Input", config->Input, true);
    ReadSection(root, "GamePlay", config->GamePlay, true);
    ReadSection(root, "Levels", config->Levels, true);
    ReadSection(root, "HUD", config->HUD, true);
    ReadSection(root, "Menus", config->Menus, true);
    // PlayerVariablesEditor reads nothing, so the section may be missing or an empty object, but
    // any key inside it is refused as unknown.
    ReadSection(root, "Player", config->Player, false);
    ReadSection(root, "Camera", config->Camera, false);
    ReadSection(root, "Haptics", config->Haptics, true);
    // Has to come last, after ReadBase and each section has asked for its key. This is what
    // catches a misspelt optional section: "Camra" would leave Camera at its defaults unnoticed,
    // and is refused here as an unknown key.
    root.Finish();
    return config;
}

} // namespace TavroGamesSDKSlim
