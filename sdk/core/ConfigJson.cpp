/*
 * Maps configuration names to the SDK's shared enums and reads turret levels. Each enum reader
 * casts a position in its name array, so "Punch" at index 1 becomes Punch = 1; reordering an array
 * without its enum would silently change what existing configuration means.
 */
#include "sdk/core/ConfigJson.h"

namespace TavroGamesSDKSlim
{

void FromJson(const vx::JsonValue& i_Value, ePoolType& o_Value)
{
    o_Value = static_cast<ePoolType>(i_Value.AsEnumIndex(k_PoolTypeNames));
}

void FromJson(const vx::JsonValue& i_Value, HapticKind& o_Value)
{
    o_Value = static_cast<HapticKind>(i_Value.AsEnumIndex(k_HapticKindNames));
}

void FromJson(const vx::JsonValue& i_Value, eButtonScaleAnim& o_Value)
{
    o_Value = static_cast<eButtonScaleAnim>(i_Value.AsEnumIndex(k_ButtonScaleAnimNames));
}

void FromJson(const vx::JsonValue& i_Value, eCollectableType& o_Value)
{
    o_Value = static_cast<eCollectableType>(i_Value.AsEnumIndex(k_CollectableTypeNames));
}

void FromJson(const vx::JsonValue& i_Value, eCoinSenderType& o_Value)
{
    o_Value = static_cast<eCoinSenderType>(i_Value.AsEnumIndex(k_CoinSenderTypeNames));
}

// Both keys are compulsory, and the ranges are checked once the object is finished. FireRate 4
// gives an interval of 0.25.
void FromJson(const vx::JsonValue& i_Value, TurretLevel& o_Value)
{
    vx::JsonObject object(i_Value);
    object.Need("FireRate", o_Value.FireRate);
    object.Need("NeighbourCountToBeDropped", o_Value.NeighbourCountToBeDropped);
    object.Finish();
    // The fire interval is 1 / FireRate.
    if (!(o_Value.FireRate > 0.0f))
        i_Value.Child("FireRate").Fail("number above 0", i_Value.Child("FireRate").Describe());
    // Zero is allowed; only negative counts are refused.
    if (o_Value.NeighbourCountToBeDropped < 0)
        i_Value.Child("NeighbourCountToBeDropped")
            .Fail("integer of at least 0", i_Value.Child("NeighbourCountToBeDropped").Describe());
}

} // namespace TavroGamesSDKSlim
