// The global configuration asset, read everywhere as GameConfig::Instance()-><Section>.<Field>.
// Each section is a ...Base type holding the SDK's fields and a plainly named derived type
// holding the game's; at run time a section is one record. Code defaults are set here; the
// asset assets/config/GameConfig.json overrides them and must supply every field that has
// none (all of GamePlay, the nested records Joystick, EarnObject, GDPR, the Haptics kinds).
// Loading validates types, required fields, unknown fields and values that would break play
// (a zero fire rate, an empty turret level list) and throws vx::AssetError naming the field.
//
// Sections, in the asset's order: Debug, Input, GamePlay, Levels, HUD, Menus, Player, Camera,
// Haptics, AdsMediation, Resolutions (editor data), then the asset itself (GameConfig).
// Depends on: sdk/core (SingletonAsset, shared types), platform/core/Event, glm.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/ButtonScaleAnim.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/EaseType.h"
#include "sdk/core/HapticKind.h"
#include "sdk/core/ListBackedDictionary.h"
#include "sdk/core/PoolType.h"
#include "sdk/core/SingletonAsset.h"
#include "sdk/core/TurretLevel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx
{
class AssetStore;
class JsonObject;
class JsonValue;
} // namespace vx

namespace TavroGamesSDKSlim
{

class GameConfig;

// Development builds are the ones without NDEBUG; only they honour the developer switches.
#ifdef NDEBUG
inline constexpr bool k_IsDevelopmentBuild = false;
#else
inline constexpr bool k_IsDevelopmentBuild = true;
#endif

// ---- Debug ----------------------------------------------------------------------------------

class DebugVariablesEditorBase
{
public:
    // Every getter is true only in a development build with the master switch on.
    bool DebugMode() const { return k_IsDevelopmentBuild && m_DebugMode; }
    bool GodMode() const { return DebugMode() && m_GodMode; }
    bool EmulateLowFPS() const { return DebugMode() && m_EmulateLowFPS; }
    bool ShowFPSCounter() const { return DebugMode() && m_ShowFPSCounter; }
    bool ShowGameLoopButtons() const { return DebugMode() && m_ShowGameLoopButtons; }
    bool ShowMediationTester() const { return DebugMode() && m_ShowMediationTester; }
    bool ShowAdsDebugButtons() const { return DebugMode(); }

    void SetDebugMode(bool i_Value) { m_DebugMode = i_Value; }
    void SetGodMode(bool i_Value) { m_GodMode = i_Value; }
    // Switching the emulation off puts the frame-rate target back to 60.
    void SetEmulateLowFPS(bool i_Value);
    void SetShowFPSCounter(bool i_Value) { m_ShowFPSCounter = i_Value; }
    void SetShowGameLoopButtons(bool i_Value) { m_ShowGameLoopButtons = i_Value; }
    void SetShowMediationTester(bool i_Value) { m_ShowMediationTester = i_Value; }

    std::array<int, 2> LowFPSValues{0, 0}; // not read by the running game
    // Developer overlays, as resource names of their templates.
    std::string FPSCounterTemplate;
    std::string GameLoopButtonsTemplate;
    std::string MediationTesterTemplate;
    std::string AdsDebugButtonsTemplate;
    std::string IphoneXDiagramTemplate; // never created by the running game

    // Called as the game manager wakes: creates the frame counter, the game-loop buttons, the
    // mediation tester and the ad debug buttons, each only when its getter is true, in that
    // order. The overlays are developer tools outside the game; each is a root object named
    // after its template, where the tools attach.
    void InitOnGameManagerAwakeEvent() const;

    void Read(vx::JsonObject& io_Object);

protected:
    bool m_DebugMode = false;
    bool m_GodMode = false;
    bool m_EmulateLowFPS = false;
    bool m_ShowFPSCounter = false;
    bool m_ShowGameLoopButtons = false;
    bool m_ShowMediationTester = false;
};

class DebugVariablesEditor : public DebugVariablesEditorBase
{
};

// ---- Input ----------------------------------------------------------------------------------

struct JoystickData
{
    bool IsShowVisuals = false;
    bool IsStatic = false;
    bool IsResetDirection = false;
    float Radius = 120.0f; // inches of screen
    float HandleRadiusMultiplier = 0.25f;
};

class InputVariablesEditorBase
{
public:
    glm::vec2 DragSensitivity{1.0f, 1.0f};
    bool IsUseJoystick = false;
    JoystickData Joystick; // required in the asset
    bool CalculateMultiTouch = false;

    void Read(vx::JsonObject& io_Object);
};

class InputVariablesEditor : public InputVariablesEditorBase
{
};

// ---- GamePlay -------------------------------------------------------------------------------

class GamePlayVariablesEditorBase
{
public:
    void Read(vx::JsonObject& io_Object) { (void)io_Object; }
};

// The game's tuning. No code defaults: the asset supplies every field (units in the asset's
// README). Declaration order is the asset's.
class GamePlayVariablesEditor : public GamePlayVariablesEditorBase
{
public:
    float TargetMovementDurationToExitPosition = 0.0f; // not read by the game
    float TargetMovementSpeedOnTrack = 0.0f;
    float TargetMovementSpeedOnConveyor = 0.0f;
    float HighSpeedDuration = 0.0f;
    float SpeedDecreaseForEachTap = 0.0f;
    float MinimumVoxelTargetSpeed = 0.0f;
    float VoxelSpeedDecreaseSpeed = 0.0f;
    float MaxVoxelSpeedIncreaseByPlayer = 0.0f;
    int MaxVisibleSameKindTargetCount = 0;
    std::vector<ePoolType> LockedTargets;
    float RevealTargetScale = 0.0f;
    float DelayBetweenRevealTargets = 0.0f;
    float DamageForEachVoxel = 0.0f;
    glm::vec3 RotationAtCompletion{0.0f};
    float RotationDurationAtCompletion = 0.0f;
    float DelayAfterRotation = 0.0f;
    float MovementDurationAfterRotation = 0.0f;
    float ScaleDuration = 0.0f;
    float StarScaleDuration = 0.0f;
    float StarRotationDuration = 0.0f;
    glm::vec3 StartRotation{0.0f};
    float PunchScaleStrength = 0.0f;
    float DelayBeforeLevelEnd = 0.0f; // not read by the game
    float TurretRotationDurationOnFirstContact = 0.0f;
    float TurretRotationDurationOnContinuousAttack = 0.0f;
    float TurretRange = 0.0f;
    float FireRateMultiplierAtPlayerInteraction = 0.0f;
    float MaxFireRateIncreaseByPlayer = 0.0f;
    float FireRateDecreaseSpeed = 0.0f;
    bool IncreaseTurretSizeWithPlayerInteraction = false;
    float TurretMaxSizeWithPlayerInteraction = 0.0f;
    std::vector<TurretLevel> TurretLevels;
    int FireCountNeededForTurretVFXActivation = 0;
    float UpgradePunchScale = 0.0f;
    int UpgradeVibrato = 0;
    float UpgradeTime = 0.0f;
    float MaxHeightForAiming = 0.0f;
    glm::vec4 BulletColorNormal{1.0f};
    glm::vec4 BulletColorMedium{1.0f};
    glm::vec4 BulletColorStrong{1.0f};
    float TurretSize = 0.0f;
    float BulletSpeed = 0.0f;          // not read by the game
    std::vector<int> BulletEffectArea; // not read by the game
    float NeighbourDistanceTreshold = 0.0f;
    float DurationMultiplierForTubeMovement = 0.0f;
    float TubeScaleMultiplier = 0.0f;
    bool IsCameraMovementDisabled = false;
    float VerticalCameraMovementSpeed = 0.0f;
    float VerticalCameraOffsetFromTop = 0.0f;
    float VerticalCameraOffsetFromBottom = 0.0f;
    float DelayAtStart = 0.0f;
    float VerticalTweenDistanceWhenActivated = 0.0f;
    float UpAnimationDuration = 0.0f;
    float CoinAmountForEachDrop = 0.0f;
    bool IsCoinPermanent = false;
    float CoinMultiplierPassingToNextLevel = 0.0f;
    int CostPerTurretUpgrade = 0;
    int CostPerIncomeUpgrade = 0;
    int CostPerLeveUpgrade = 0;
    float TurretUpgradeCostMultiplier = 0.0f;
    float LevelUpgradeCostMultiplier = 0.0f;
    float IncomeUpgradeCostMultiplier = 0.0f;
    float InputDelayForHandPointerActivation = 0.0f;
    int EffectTimeForFireRate = 0;
    int EffectTimeForSlowDown = 0;
    float FireRateMultiplierWithPowerup = 0.0f;
    float SlowDownWithPowerup = 0.0f;

    void Read(vx::JsonObject& io_Object);
};

// ---- Levels ---------------------------------------------------------------------------------

class LevelsVariablesEditorBase
{
public:
    // Resource names of the level configurations in play order; entry 0 is never played.
    std::vector<std::string> Levels;

    void Read(vx::JsonObject& io_Object);
};

class LevelsVariablesEditor : public LevelsVariablesEditorBase
{
};

// ---- HUD ------------------------------------------------------------------------------------

struct EarnObjectData
{
    // Per coin-sender kind, the resource name of its earn animation data.
    ListBackedDictionary<eCoinSenderType, std::string> EarnObjectUIAnimData;
    bool IsPlayHapticsOnReceive = true;
    HapticKind ReceivedHaptics = HapticKind::Selection;
    HapticKind EarningCompleteHaptics = HapticKind::MediumImpact;
    float HapticsCooldown = 0.3f; // seconds

    // The entry for Default; none when absent.
    const std::string* DefaultEarnObjectUIAnimData() const
    {
        return EarnObjectUIAnimData.Find(eCoinSenderType::Default);
    }
};

struct CollectableData
{
    int InitialValue = 0; // the balance before anything was stored
    std::string CollectableSprite;
    std::string ParticlesMaterial;
    glm::vec3 ParticlesSize{1.0f, 1.0f, 1.0f};
    eCollectableType Type = eCollectableType::Coin; // always its dictionary key
};

class HUDVariablesEditorBase
{
public:
    bool IsUseCollectables = false;
    EarnObjectData EarnObject; // required in the asset
    ListBackedDictionary<eCollectableType, ::TavroGamesSDKSlim::CollectableData> CollectableData;
    // Resource name of the collectable animation asset (send, receive, earn-message).
    std::string AnimationData;

    void Read(vx::JsonObject& io_Object);
};

class HUDVariablesEditor : public HUDVariablesEditorBase
{
};

// ---- Menus ----------------------------------------------------------------------------------

struct TextData
{
    std::string TitleText;
    std::string TermsOfServiceLinkText;
    std::string PrivacyPolicyLinkText;
    std::string AgreeConditionText;
    std::string AcceptButtonText;
};

struct GDPRData
{
    bool IsGDPRRequired = false;
    std::string PrivacyPolicyURL;
    std::string TermsOfServiceURL;
    TextData Text;
};

class MenuVariablesEditorBase
{
public:
    float ScreenFadeInDuration = 0.25f;
    float ScreenFadeOutDuration = 0.15f;
    bool BypassWelcomeScreen = false;
    float DelayForNoThanksButton = 0.0f;
    float DelayForHidingFreeButton = 0.0f;
    float DelayForShowingFreeButtonsAgain = 0.0f;
    bool UseScreenSettings = false;
    bool OpenLevelFailedScreenAfterReviveScreen = false;
    float TimeToShowNoThanks = 2.0f;
    float ShowNoThanksDuration = 1.0f;
    EaseType ShowNoThanksEase = EaseType::InOutQuad;
    float RV_NeedleRotationDuration = 1.3f;
    EaseType RV_NeedleRotationEase = EaseType::InSine;
    float RV_ButtonBlockDuration = 3.0f;
    bool ExtendedButtonCanDoScaleAnim = false;
    bool ExtendedButtonCanDoHaptics = false;
    eButtonScaleAnim ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    float ExtendedButtonPunchScale = 0.2f;
    float ExtendedButtonPunchScaleDuration = 0.25f;
    int ExtendedButtonPunchScaleVibrato = 7;
    float ExtendedButtonPunchScaleElasticity = 0.66f;
    EaseType ExtendedButtonPunchScaleEaseIn = EaseType::OutBack;
    EaseType ExtendedButtonPunchScaleEaseOut = EaseType::OutCubic;
    float TimeToAllowRevive = 10.0f;
    GDPRData GDPR; // required in the asset

    void Read(vx::JsonObject& io_Object);
};

class MenuVariablesEditor : public MenuVariablesEditorBase
{
};

// ---- Player ---------------------------------------------------------------------------------

class PlayerVariablesEditorBase
{
public:
    void Read(vx::JsonObject& io_Object) { (void)io_Object; }
};

class PlayerVariablesEditor : public PlayerVariablesEditorBase
{
};

// ---- Camera ---------------------------------------------------------------------------------

// Flags in one byte; 0 is no zoom.
enum class eCameraZoomType : std::uint8_t
{
    Dolly = 1,
    Ortho = 2,
    Perspective = 4,
};

inline constexpr bool HasZoomFlag(eCameraZoomType i_Set, eCameraZoomType i_Flag)
{
    return (static_cast<std::uint8_t>(i_Set) & static_cast<std::uint8_t>(i_Flag)) != 0;
}

struct CameraZoomData
{
    float Sensitivity = 1.0f;
    glm::vec2 Limits{0.0f, 0.0f}; // min, max
};

class CameraVariablesEditorBase
{
public:
    eCameraZoomType ZoomType = static_cast<eCameraZoomType>(0);
    CameraZoomData ZoomDolly{1.0f, {-5.0f, 5.0f}};
    CameraZoomData ZoomOrtho{1.0f, {2.0f, 5.0f}};
    CameraZoomData ZoomPerspective{20.0f, {25.0f, 90.0f}};

    // The negation of Input.CalculateMultiTouch of the running world's configuration.
    bool IsMultiTouchDisabled() const;

    void Read(vx::JsonObject& io_Object);
};

class CameraVariablesEditor : public CameraVariablesEditorBase
{
};

// ---- Haptics --------------------------------------------------------------------------------

class HapticsVariablesEditorBase
{
public:
    HapticKind HapticOnTapType = HapticKind::Selection; // a released tap on the play area

    void Read(vx::JsonObject& io_Object);
};

class HapticsVariablesEditor : public HapticsVariablesEditorBase
{
public:
    HapticKind VoxelHitHapticType = HapticKind::Selection; // a voxel knocked off a figure

    void Read(vx::JsonObject& io_Object);
};

// ---- AdsMediation ---------------------------------------------------------------------------

class AdsMediation
{
public:
    // Dummy ads answer every availability check and never ask a real network. Honoured in
    // development builds only.
    bool UseDummyAdsOnDevice() const { return k_IsDevelopmentBuild && m_UseDummyAdsOnDevice; }
    void SetForceUseDummyAdsOnDevice(bool i_IsDummyAds);
    void ToggleForceUseDummyAdsOnDevice();

    // Pass-throughs to the remote values: a read gives the current remote value; a write makes
    // the value both the remote default and the stored value.
    bool IsAdsEnabled() const;
    void SetIsAdsEnabled(bool i_Value);
    bool IsBannerEnabled() const;
    void SetIsBannerEnabled(bool i_Value);
    bool IsInterstitialEnabled() const;
    void SetIsInterstitialEnabled(bool i_Value);
    bool IsRewardVideosEnabled() const;
    void SetIsRewardVideosEnabled(bool i_Value);
    int InterstitialMinLevel() const;
    void SetInterstitialMinLevel(int i_Value);
    int RewardVideoCoolDown() const;
    void SetRewardVideoCoolDown(int i_Value);
    int InterstitialCoolDown() const;
    void SetInterstitialCoolDown(int i_Value);

    inline static vx::StaticEvent<bool> OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent;
    static void RaiseOnUseDummyAdsOnDeviceFromTestSuiteChangeEvent(bool i_IsDummyAds)
    {
        OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Raise(i_IsDummyAds);
    }

    void Read(vx::JsonObject& io_Object);

private:
    bool m_UseDummyAdsOnDevice = false;
};

// ---- Resolutions (editor data) --------------------------------------------------------------

struct ResolutionData
{
    std::string Name;
    int Width = 0;
    int Height = 0;
    float DPI = 0.0f;
};

struct ResolutionsData
{
    std::vector<ResolutionData> Resolutions;
    bool IsDebugEnabled = true;
};

// ---- The asset ------------------------------------------------------------------------------

class GameConfigBase : public SingletonAsset<GameConfig>
{
public:
    // Tracking-consent options of the other mobile platform; not read by the running game.
    bool IsIOSATT = false;
    std::string ATTPrivacyPolicy = "https://example.com/privacy-policy";
    bool MAXControlsLocalizations = false;
    ::TavroGamesSDKSlim::AdsMediation AdsMediation;
    ::TavroGamesSDKSlim::ResolutionsData ResolutionsData;

protected:
    void ReadBase(vx::JsonObject& io_Root);
};

class GameConfig : public GameConfigBase
{
public:
    static constexpr const char* k_ResourceName = "config/GameConfig";

    DebugVariablesEditor Debug;
    InputVariablesEditor Input;
    GamePlayVariablesEditor GamePlay;
    LevelsVariablesEditor Levels;
    HUDVariablesEditor HUD;
    MenuVariablesEditor Menus;
    PlayerVariablesEditor Player;
    CameraVariablesEditor Camera;
    HapticsVariablesEditor Haptics;

    // Code defaults overlaid with the asset; throws vx::AssetError on the first mistake.
    static std::unique_ptr<GameConfig> Load(vx::AssetStore& i_Store);
    static std::unique_ptr<GameConfig> Parse(const vx::JsonValue& i_Root);
};

} // namespace TavroGamesSDKSlim
