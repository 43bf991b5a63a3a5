// The collectable family's animation asset (HUD.AnimationData): how rewards fly from a sender
// (per send kind, linear or burst), how a counter bursts on an increase, how an earn message
// rises, and the arrival haptics; plus the flight records the coin family shares. Loaded once
// per world by resource name and validated as it loads; a kind the asset lacks falls back to
// its Default entry, which every dictionary must have.
// Depends on: sdk/core (ListBackedDictionary, HapticKind, EaseType), platform/json (forward), glm.
#pragma once

#include "platform/tween/EaseType.h"
#include "sdk/core/HapticKind.h"
#include "sdk/core/ListBackedDictionary.h"
#include "sdk/core/TweenData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{
class JsonValue;
}

namespace TavroGamesSDKSlim
{

enum class eCollectableSendAnimType : int
{
    Default = 0,
    Level_Complete_Claim = 1,
    Level_Complete_No_Thanks = 2,
    No_Animation = 3,
};
inline constexpr std::array<const char*, 4> k_CollectableSendAnimTypeNames = {
    "Default", "Level_Complete_Claim", "Level_Complete_No_Thanks", "No_Animation"};

enum class eCollectableReceiveAnimType : int
{
    Default = 0,
};
inline constexpr std::array<const char*, 1> k_CollectableReceiveAnimTypeNames = {"Default"};

enum class eCollectableEarnMessageAnimType : int
{
    Default = 0,
};
inline constexpr std::array<const char*, 1> k_CollectableEarnMessageAnimTypeNames = {"Default"};

enum class eSendAnimMode : int
{
    Linear = 0,
    Burst = 1,
};
inline constexpr std::array<const char*, 2> k_SendAnimModeNames = {"Linear", "Burst"};

enum class eReceiveAnimMode : int
{
    Burst = 0,
};
inline constexpr std::array<const char*, 1> k_ReceiveAnimModeNames = {"Burst"};

enum class eReceiveShowMode : int
{
    OnIncreaseAmount = 0,
    OnDecreaseAmount = 1,
    Both = 2,
    None = 3,
};
inline constexpr std::array<const char*, 4> k_ReceiveShowModeNames = {"OnIncreaseAmount", "OnDecreaseAmount",
                                                                      "Both", "None"};

// A curve over 0 ... 1: a constant (a number in the asset) or points [t, v] joined by straight
// lines, held flat beyond the ends.
struct AnimationCurve
{
    std::vector<glm::vec2> Keys;
    float Constant = 1.0f;
    float Evaluate(float i_T) const;
};

// How many icons a send makes and the pause after each.
struct SendAmountData
{
    bool IsSpecificAmount = false;
    int SendAmount = 0;
    int ItemCost = 10; // money per icon; above 0
    int MaxAmount = 10;
    float DelayBetween = 0.05f;
    AnimationCurve DelayCurve;
};

// Grow, drift, shrink, then fly to the target.
struct LinearFlightData
{
    float InitialSizeDeltaAmount = 140.0f;
    float InitialSizeDeltaDuration = 0.2f;
    vx::EaseType InitialSizeDeltaEase = vx::EaseType::OutBack;
    glm::vec3 InitialMoveOffset{0.0f, 60.0f, 0.0f};
    vx::EaseType InitialMoveEase = vx::EaseType::OutQuad;
    float FinalSizeDeltaAmount = 110.0f;
    float FinalSizeDeltaDuration = 0.1f;
    vx::EaseType FinalSizeDeltaEase = vx::EaseType::InQuad;
    TweenData FinalAnimData;
};

// Scatter on a ring around the spawn point, pause, then fly to the target.
struct BurstFlightData
{
    float BurstRadius = 200.0f;
    glm::vec2 BurstOffset{0.0f};
    float RadiusThickness = 0.5f; // 0 ... 1 of the radius
    bool IsLimitAngle = false;
    float AngleLimitMin = 0.0f; // degrees
    float AngleLimitMax = 360.0f;
    float BurstDuration = 0.3f;
    float BurstSizeDeltaAmount = 120.0f;
    vx::EaseType BurstMoveEase = vx::EaseType::OutQuad;
    vx::EaseType BurstSizeDeltaEase = vx::EaseType::OutQuad;
    float WaitSizeDeltaAmount = 100.0f;
    vx::EaseType WaitSizeDeltaEase = vx::EaseType::InOutQuad;
    float WaitSizeDeltaDuration = 0.15f;
    TweenData FinalAnimData;
};

struct LinearAnimModeData : SendAmountData, LinearFlightData
{
};
struct BurstAnimModeData : SendAmountData, BurstFlightData
{
};

struct SendAnimData
{
    eSendAnimMode AnimMode = eSendAnimMode::Burst;
    LinearAnimModeData LinearAnimMode;
    BurstAnimModeData BurstAnimMode;

    // The count and pause record of the chosen mode.
    const SendAmountData& Amount() const
    {
        return AnimMode == eSendAnimMode::Linear ? static_cast<const SendAmountData&>(LinearAnimMode)
                                                 : static_cast<const SendAmountData&>(BurstAnimMode);
    }
};

// The counter's own small burst when money arrives; credits nothing.
struct ReceiveBurstData
{
    int ItemCost = 10; // above 0
    int MaxAmount = 3;
    float DelayBetween = 0.03f;
    AnimationCurve DelayCurve;
    float BurstRadius = 120.0f;
    glm::vec2 BurstOffset{0.0f};
    float RadiusThickness = 0.3f;
    bool IsLimitAngle = false;
    float AngleLimitMin = 0.0f;
    float AngleLimitMax = 360.0f;
    float MoveDuration = 0.4f;
    vx::EaseType MoveEase = vx::EaseType::OutQuad;
    bool IsRotate = true;
    float RotateOffsetMax = 90.0f; // degrees
    vx::EaseType RotateEase = vx::EaseType::OutQuad;
    bool IsScale = true;
    float FinalScale = 0.4f;
    vx::EaseType ScaleEase = vx::EaseType::InQuad;
    bool IsFade = true;
    float FinalFadeValue = 0.0f;
    vx::EaseType FadeEase = vx::EaseType::InQuad;
};

struct ReceiveAnimData
{
    eReceiveAnimMode AnimMode = eReceiveAnimMode::Burst;
    eReceiveShowMode ShowMode = eReceiveShowMode::OnIncreaseAmount;
    bool IsPunchIconScale = true;
    ReceiveBurstData IncreaseAnimMode;
    ReceiveBurstData DecreaseAnimMode;
};

// The rising "+amount" of a world-space reward: appear, rise, disappear.
struct EarnMessageAnimData
{
    std::string TextFormat = "+{0}";
    float AppearDuration = 0.15f;
    vx::EaseType AppearEase = vx::EaseType::OutBack;
    glm::vec2 MoveOffset{0.0f, 160.0f};
    float MoveDuration = 0.8f;
    vx::EaseType MoveEase = vx::EaseType::OutQuad;
    float DisappearDuration = 0.25f;
    vx::EaseType DisappearEase = vx::EaseType::InQuad;
    bool IsShowParticles = false;
};

struct HapticsData
{
    bool IsPlayHapticsOnReceive = true;
    HapticKind ReceivedHaptics = HapticKind::Selection;
    HapticKind CompleteHaptics = HapticKind::MediumImpact;
    float HapticsCooldown = 0.1f; // seconds of game time
};

class AnimationData
{
public:
    ListBackedDictionary<eCollectableSendAnimType, SendAnimData> SendAnim;
    ListBackedDictionary<eCollectableReceiveAnimType, ReceiveAnimData> ReceiveAnim;
    ListBackedDictionary<eCollectableEarnMessageAnimType, EarnMessageAnimData> EarnMessageAnim;
    HapticsData Haptics;
    std::string ResourceName;

    // The entry of the kind, else the Default entry.
    const SendAnimData& Send(eCollectableSendAnimType i_Type) const;
    const ReceiveAnimData& Receive(eCollectableReceiveAnimType i_Type) const;
    const EarnMessageAnimData& EarnMessage(eCollectableEarnMessageAnimType i_Type) const;

    // The running world's copy of the asset, loaded on first use (vx::AssetError when broken).
    static const AnimationData& Get(std::string_view i_ResourceName);
    // The asset GameConfig's HUD.AnimationData names.
    static const AnimationData& Configured();
    static AnimationData Parse(const vx::JsonValue& i_Root);
};

// Readers for the records above (the coin family's asset reads the flight records too).
void FromJson(const vx::JsonValue& i_Value, AnimationCurve& o_Value);
void FromJson(const vx::JsonValue& i_Value, TweenData& o_Value);
void FromJson(const vx::JsonValue& i_Value, LinearFlightData& o_Value);
void FromJson(const vx::JsonValue& i_Value, BurstFlightData& o_Value);

} // namespace TavroGamesSDKSlim
