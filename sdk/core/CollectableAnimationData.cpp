/*
 * Reads the collectable animation asset from JSON, checks its ranges, and serves the parsed result
 * from a cache held by the running world. Get parses on the first request for a name: Parse reads
 * three dictionaries and the haptics, and the FromJson overloads descend from there into modes,
 * flights, tweens and curves. Send, Receive and EarnMessage then look up a kind and fall back to
 * the entry that ReadDictionary insisted on while loading. The shared Read helpers let one set of
 * field checks serve both the plain flight records and the mode records that combine a flight with
 * an amount.
 */
#include "sdk/core/CollectableAnimationData.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"
#include "sdk/core/ConfigJson.h"
#include "sdk/core/GameConfig.h"

#include <glm/common.hpp>

#include <map>
#include <memory>

namespace TavroGamesSDKSlim
{

// ---- enumerations ------------------------------------------------------------------------------

static void FromJson(const vx::JsonValue& i_Value, eCollectableSendAnimType& o_Value)
{
    // The index found in the name array is cast straight to the enum, so each array must list its
    // names in enumerator order starting from 0: "No_Animation" is at index 3 and becomes
    // No_Animation = 3. JsonObject's templates reach these overloads by argument-dependent lookup,
    // which is why they sit in the enums' own namespace and not in the unnamed one below.
    o_Value =
        static_cast<eCollectableSendAnimType>(i_Value.AsEnumIndex(k_CollectableSendAnimTypeNames, true));
}
static void FromJson(const vx::JsonValue& i_Value, eCollectableReceiveAnimType& o_Value)
{
    o_Value = static_cast<eCollectableReceiveAnimType>(
        i_Value.AsEnumIndex(k_CollectableReceiveAnimTypeNames, true));
}
static void FromJson(const vx::JsonValue& i_Value, eCollectableEarnMessageAnimType& o_Value)
{
    o_Value = static_cast<eCollectableEarnMessageAnimType>(
        i_Value.AsEnumIndex(k_CollectableEarnMessageAnimTypeNames, true));
}
static void FromJson(const vx::JsonValue& i_Value, eSendAnimMode& o_Value)
{
    o_Value = static_cast<eSendAnimMode>(i_Value.AsEnumIndex(k_SendAnimModeNames, true));
}
static void FromJson(const vx::JsonValue& i_Value, eReceiveAnimMode& o_Value)
{
    o_Value = static_cast<eReceiveAnimMode>(i_Value.AsEnumIndex(k_ReceiveAnimModeNames, true));
}
static void FromJson(const vx::JsonValue& i_Value, eReceiveShowMode& o_Value)
{
    o_Value = static_cast<eReceiveShowMode>(i_Value.AsEnumIndex(k_ReceiveShowModeNames, true));
}

// ---- records -----------------------------------------------------------------------------------

namespace
{

// Call it after the key has been read, since it tests the stored value and uses the key only to
// point the error at the right place. An absent optional key is tested with its default. Zero
// passes; NaN does not, because the comparison is false for it.
void AtLeastZero(vx::JsonObject& io_Object, const char* i_Key, float i_Value)
{
    vx::Check(i_Value >= 0.0f, io_Object.Value().Child(i_Key), "seconds of at least 0");
}

// Leaves Finish to the caller, because the mode records read flight keys from the same flat object
// afterwards. ItemCost and MaxAmount must be present; the other keys may be left out and keep the
// defaults of SendAmountData. The range checks run after the reads, so they cover defaults as well
// as values from the asset.
void ReadAmount(vx::JsonObject& io_Object, SendAmountData& o_Value)
{
    io_Object.Get("IsSpecificAmount", o_Value.IsSpecificAmount);
    io_Object.Get("SendAmount", o_Value.SendAmount);
    io_Object.Need("ItemCost", o_Value.ItemCost);
    io_Object.Need("MaxAmount", o_Value.MaxAmount);
    io_Object.Get("DelayBetween", o_Value.DelayBetween);
    io_Object.Get("DelayCurve", o_Value.DelayCurve);
    const vx::JsonValue& v = io_Object.Value();
    // The icon count divides the amount by it.
    vx::Check(o_Value.ItemCost > 0, v.Child("ItemCost"), "integer above 0");
    vx::Check(o_Value.MaxAmount >= 0, v.Child("MaxAmount"), "integer of at least 0");
    vx::Check(o_Value.SendAmount >= 0, v.Child("SendAmount"), "integer of at least 0");
    AtLeastZero(io_Object, "DelayBetween", o_Value.DelayBetween);
}

void ReadLinear(vx::JsonObject& io_Object, LinearFlightData& o_Value)
{
    io_Object.Get("InitialSizeDeltaAmount", o_Value.InitialSizeDeltaAmount);
    io_Object.Get("InitialSizeDeltaDuration", o_Value.InitialSizeDeltaDuration);
    io_Object.Get("InitialSizeDeltaEase", o_Value.InitialSizeDeltaEase);
    io_Object.Get("InitialMoveOffset", o_Value.InitialMoveOffset);
    io_Object.Get("InitialMoveEase", o_Value.InitialMoveEase);
    io_Object.Get("FinalSizeDeltaAmount", o_Value.FinalSizeDeltaAmount);
    io_Object.Get("FinalSizeDeltaDuration", o_Value.FinalSizeDeltaDuration);
    io_Object.Get("FinalSizeDeltaEase", o_Value.FinalSizeDeltaEase);
    // The closing flight has no usable default here: an asset may omit the grow and shrink steps,
    // but it must describe the final tween.
    io_Object.Need("FinalAnimData", o_Value.FinalAnimData);
    AtLeastZero(io_Object, "InitialSizeDeltaDuration", o_Value.InitialSizeDeltaDuration);
    AtLeastZero(io_Object, "FinalSizeDeltaDuration", o_Value.FinalSizeDeltaDuration);
}

void ReadBurst(vx::JsonObject& io_Object, BurstFlightData& o_Value)
{
    io_Object.Get("BurstRadius", o_Value.BurstRadius);
    io_Object.Get("BurstOffset", o_Value.BurstOffset);
    io_Object.Get("RadiusThickness", o_Value.RadiusThickness);
    io_Object.Get("IsLimitAngle", o_Value.IsLimitAngle);
    io_Object.Get("AngleLimitMin", o_Value.AngleLimitMin);
    io_Object.Get("AngleLimitMax", o_Value.AngleLimitMax);
    io_Object.Get("BurstDuration", o_Value.BurstDuration);
    io_Object.Get("BurstSizeDeltaAmount", o_Value.BurstSizeDeltaAmount);
    io_Object.Get("BurstMoveEase", o_Value.BurstMoveEase);
    io_Object.Get("BurstSizeDeltaEase", o_Value.BurstSizeDeltaEase);
    io_Object.Get("WaitSizeDeltaAmount", o_Value.WaitSizeDeltaAmount);
    io_Object.Get("WaitSizeDeltaEase", o_Value.WaitSizeDeltaEase);
    io_Object.Get("WaitSizeDeltaDuration", o_Value.WaitSizeDeltaDuration);
    io_Object.Need("FinalAnimData", o_Value.FinalAnimData);
    const vx::JsonValue& v = io_Object.Value();
    vx::Check(o_Value.RadiusThickness >= 0.0f && o_Value.RadiusThickness <= 1.0f, v.Child("RadiusThickness"),
              "number from 0 to 1");
    // Checked even when IsLimitAngle is false, and against defaults too: an asset that sets only
    // AngleLimitMin to 400 fails here, because AngleLimitMax is still 360. Equal limits pass.
    vx::Check(o_Value.AngleLimitMax >= o_Value.AngleLimitMin, v.Child("AngleLimitMax"),
              "degrees of at least AngleLimitMin");
    AtLeastZero(io_Object, "BurstDuration", o_Value.BurstDuration);
    AtLeastZero(io_Object, "WaitSizeDeltaDuration", o_Value.WaitSizeDeltaDuration);
}

} // namespace

// Accepts two shapes: 0.5 gives a flat curve, and [[0, 1], [1, 2]] gives a line from 1 to 2. Keys
// is cleared first because Evaluate looks at Constant only when there are no points. An empty list
// therefore behaves as the constant already stored, which is 1 by default.
void FromJson(const vx::JsonValue& i_Value, AnimationCurve& o_Value)
{
    o_Value.Keys.clear();
    if (i_Value.IsNumber())
    {
        o_Value.Constant = i_Value.AsFloat();
        return;
    }
    if (!i_Value.IsArray())
        i_Value.Fail("a number or a list of [t, value] points");
    vx::FromJson(i_Value, o_Value.Keys);
    // Evaluate takes the first segment whose end reaches t, so the points must be sorted. Equal
    // neighbours are allowed and make a step.
    for (std::size_t i = 1; i < o_Value.Keys.size(); ++i)
        vx::Check(o_Value.Keys[i].x >= o_Value.Keys[i - 1].x, i_Value.At(i), "points in increasing t");
}

// Only Duration is required, and 0 is accepted. Delay, Ease and LoopCount keep what o_Value
// already holds when their keys are absent.
void FromJson(const vx::JsonValue& i_Value, TweenData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("Delay", o_Value.Delay);
    o.Need("Duration", o_Value.Duration);
    o.Get("Ease", o_Value.Ease);
    o.Get("LoopCount", o_Value.LoopCount);
    vx::Check(o_Value.Duration >= 0.0f, i_Value.Child("Duration"), "seconds of at least 0");
    o.Finish();
}

void FromJson(const vx::JsonValue& i_Value, LinearFlightData& o_Value)
{
    vx::JsonObject o(i_Value);
    ReadLinear(o, o_Value);
    o.Finish();
}

void FromJson(const vx::JsonValue& i_Value, BurstFlightData& o_Value)
{
    vx::JsonObject o(i_Value);
    ReadBurst(o, o_Value);
    o.Finish();
}

// Amount and flight keys lie side by side in one JSON object, so both helpers share a single
// JsonObject, and Finish follows only when both have read their keys.
static void FromJson(const vx::JsonValue& i_Value, LinearAnimModeData& o_Value)
{
    vx::JsonObject o(i_Value);
    ReadAmount(o, o_Value);
    ReadLinear(o, o_Value);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, BurstAnimModeData& o_Value)
{
    vx::JsonObject o(i_Value);
    ReadAmount(o, o_Value);
    ReadBurst(o, o_Value);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, SendAnimData& o_Value)
{
    vx::JsonObject o(i_Value);
    // Must be read before the two records, since it decides which of them is compulsory. With
    // Burst, a missing LinearAnimMode is fine, but one that is present still goes through its
    // checks, so an ItemCost of 0 in it is refused although the mode is not in use.
    o.Need("AnimMode", o_Value.AnimMode);
    // Only the chosen mode's record is needed; the other keeps its defaults.
    if (o_Value.AnimMode == eSendAnimMode::Linear)
        o.Need("LinearAnimMode", o_Value.LinearAnimMode);
    else
        o.Get("LinearAnimMode", o_Value.LinearAnimMode);
    if (o_Value.AnimMode == eSendAnimMode::Burst)
        o.Need("BurstAnimMode", o_Value.BurstAnimMode);
    else
        o.Get("BurstAnimMode", o_Value.BurstAnimMode);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, ReceiveBurstData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Need("ItemCost", o_Value.ItemCost);
    o.Need("MaxAmount", o_Value.MaxAmount);
    o.Get("DelayBetween", o_Value.DelayBetween);
    o.Get("DelayCurve", o_Value.DelayCurve);
    o.Get("BurstRadius", o_Value.BurstRadius);
    o.Get("BurstOffset", o_Value.BurstOffset);
    o.Get("RadiusThickness", o_Value.RadiusThickness);
    o.Get("IsLimitAngle", o_Value.IsLimitAngle);
    o.Get("AngleLimitMin", o_Value.AngleLimitMin);
    o.Get("AngleLimitMax", o_Value.AngleLimitMax);
    o.Get("MoveDuration", o_Value.MoveDuration);
    o.Get("MoveEase", o_Value.MoveEase);
    o.Get("IsRotate", o_Value.IsRotate);
    o.Get("RotateOffsetMax", o_Value.RotateOffsetMax);
    o.Get("RotateEase", o_Value.RotateEase);
    o.Get("IsScale", o_Value.IsScale);
    o.Get("FinalScale", o_Value.FinalScale);
    o.Get("ScaleEase", o_Value.ScaleEase);
    o.Get("IsFade", o_Value.IsFade);
    o.Get("FinalFadeValue", o_Value.FinalFadeValue);
    o.Get("FadeEase", o_Value.FadeEase);
    // Must stay above 0 for the same reason as in ReadAmount; this record has its own copy of the
    // amount fields, so its checks are repeated here.
    vx::Check(o_Value.ItemCost > 0, i_Value.Child("ItemCost"), "integer above 0");
    vx::Check(o_Value.MaxAmount >= 0, i_Value.Child("MaxAmount"), "integer of at least 0");
    vx::Check(o_Value.RadiusThickness >= 0.0f && o_Value.RadiusThickness <= 1.0f,
              i_Value.Child("RadiusThickness"), "number from 0 to 1");
    AtLeastZero(o, "MoveDuration", o_Value.MoveDuration);
    AtLeastZero(o, "DelayBetween", o_Value.DelayBetween);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, ReceiveAnimData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("AnimMode", o_Value.AnimMode);
    o.Get("ShowMode", o_Value.ShowMode);
    o.Get("IsPunchIconScale", o_Value.IsPunchIconScale);
    // Both records are compulsory whatever ShowMode says: an asset that shows increases only must
    // still carry DecreaseAnimMode.
    o.Need("IncreaseAnimMode", o_Value.IncreaseAnimMode);
    o.Need("DecreaseAnimMode", o_Value.DecreaseAnimMode);
    o.Finish();
}

// Every key is optional, so an empty object yields the defaults of EarnMessageAnimData. Durations
// of 0 are accepted.
static void FromJson(const vx::JsonValue& i_Value, EarnMessageAnimData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("TextFormat", o_Value.TextFormat);
    o.Get("AppearDuration", o_Value.AppearDuration);
    o.Get("AppearEase", o_Value.AppearEase);
    o.Get("MoveOffset", o_Value.MoveOffset);
    o.Get("MoveDuration", o_Value.MoveDuration);
    o.Get("MoveEase", o_Value.MoveEase);
    o.Get("DisappearDuration", o_Value.DisappearDuration);
    o.Get("DisappearEase", o_Value.DisappearEase);
    o.Get("IsShowParticles", o_Value.IsShowParticles);
    AtLeastZero(o, "AppearDuration", o_Value.AppearDuration);
    AtLeastZero(o, "MoveDuration", o_Value.MoveDuration);
    AtLeastZero(o, "DisappearDuration", o_Value.DisappearDuration);
    o.Finish();
}

static void FromJson(const vx::JsonValue& i_Value, HapticsData& o_Value)
{
    vx::JsonObject o(i_Value);
    o.Get("IsPlayHapticsOnReceive", o_Value.IsPlayHapticsOnReceive);
    o.Get("ReceivedHaptics", o_Value.ReceivedHaptics);
    o.Get("CompleteHaptics", o_Value.CompleteHaptics);
    o.Get("HapticsCooldown", o_Value.HapticsCooldown);
    AtLeastZero(o, "HapticsCooldown", o_Value.HapticsCooldown);
    o.Finish();
}

// ---- curve -------------------------------------------------------------------------------------

float AnimationCurve::Evaluate(float i_T) const
{
    // Covers both the number form and an empty point list; it also keeps front() and back() below
    // from being called on an empty vector.
    if (Keys.empty())
        return Constant;
    if (i_T <= Keys.front().x)
        return Keys.front().y;
    for (std::size_t i = 1; i < Keys.size(); ++i)
        if (i_T <= Keys[i].x)
        {
            // For points (0, 1) and (0.5, 3), t = 0.25 is halfway along the span and gives 2. At a
            // step such as (0.5, 3), (0.5, 5), t = 0.5 gives 3, since the earlier segment matches
            // first; larger t continues from 5.
            const glm::vec2 a = Keys[i - 1];
            const glm::vec2 b = Keys[i];
            const float span = b.x - a.x;
            return span > 0.0f ? glm::mix(a.y, b.y, (i_T - a.x) / span) : b.y;
        }
    return Keys.back().y;
}

// ---- the asset ---------------------------------------------------------------------------------

namespace
{

// K{} is the enumerator with value 0, so Default must stay 0 in every enum used as a key. The
// result refers into the dictionary and lasts only as long as that entry does.
template <class K, class V>
const V& Entry(const ListBackedDictionary<K, V>& i_Dictionary, K i_Key)
{
    if (const V* found = i_Dictionary.Find(i_Key))
        return *found;
    // Parse refuses an asset without Default, so this always finds one.
    return *i_Dictionary.Find(K{});
}

// Upholds the guarantee that Entry dereferences without a null test. An asset listing only
// No_Animation under SendAnim is refused here, with the error placed at SendAnim/keyData, where
// the missing name belongs.
template <class K, class V>
void ReadDictionary(vx::JsonObject& io_Object, const char* i_Key, ListBackedDictionary<K, V>& o_Value)
{
    io_Object.Need(i_Key, o_Value);
    if (!o_Value.Contains(K{}))
        io_Object.Value().Child(i_Key).Child("keyData").Fail(
            "an entry for Default (the fallback of every kind)", "none");
}

// Belongs to the world it is fetched from, so another world parses its own copies. The transparent
// std::less<> lets Get search with a string_view without building a string.
struct AnimationDataCache : vx::IWorldService
{
    std::map<std::string, std::unique_ptr<AnimationData>, std::less<>> assets;
};

} // namespace

const SendAnimData& AnimationData::Send(eCollectableSendAnimType i_Type) const
{
    return Entry(SendAnim, i_Type);
}
const ReceiveAnimData& AnimationData::Receive(eCollectableReceiveAnimType i_Type) const
{
    return Entry(ReceiveAnim, i_Type);
}
const EarnMessageAnimData& AnimationData::EarnMessage(eCollectableEarnMessageAnimType i_Type) const
{
    return Entry(EarnMessageAnim, i_Type);
}

// All three dictionaries are compulsory, while Haptics may be absent and keep its defaults.
// ResourceName stays empty, because the JSON root does not carry it; Get fills it in.
AnimationData AnimationData::Parse(const vx::JsonValue& i_Root)
{
    AnimationData data;
    vx::JsonObject o(i_Root);
    ReadDictionary(o, "SendAnim", data.SendAnim);
    ReadDictionary(o, "ReceiveAnim", data.ReceiveAnim);
    ReadDictionary(o, "EarnMessageAnim", data.EarnMessageAnim);
    o.Get("Haptics", data.Haptics);
    o.Finish();
    return data;
}

// The returned reference stays valid while later assets are added, since map insertion moves
// neither the nodes nor the objects they own.
const AnimationData& AnimationData::Get(std::string_view i_ResourceName)
{
    vx::World& world = vx::World::Current();
    auto& assets = world.Service<AnimationDataCache>().assets;
    auto it = assets.find(i_ResourceName);
    if (it == assets.end())
    {
        // Parsing finishes before anything is inserted, so a broken asset that throws leaves no
        // half-read entry, and the next request tries again.
        auto data = std::make_unique<AnimationData>(
            Parse(world.Service<vx::AssetStore>().Json(i_ResourceName).Root()));
        data->ResourceName = std::string(i_ResourceName);
        it = assets.emplace(std::string(i_ResourceName), std::move(data)).first;
    }
    return *it->second;
}

// Looks up the configured name on every call, so after the first load the cost is a map search.
const AnimationData& AnimationData::Configured()
{
    return Get(GameConfig::Instance()->HUD.AnimationData);
}

} // namespace TavroGamesSDKSlim
