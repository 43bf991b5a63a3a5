// Reading the SDK's shared configuration types from JSON: the enumerations by name (easing
// curves by number or name), TurretLevel records and ListBackedDictionary's parallel lists.
// Depends on: platform/json, sdk/core shared types.
#pragma once

#include "platform/json/EaseTypeJson.h"
#include "platform/json/JsonValue.h"
#include "sdk/core/ButtonScaleAnim.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/HapticKind.h"
#include "sdk/core/ListBackedDictionary.h"
#include "sdk/core/PoolType.h"
#include "sdk/core/TurretLevel.h"

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

void FromJson(const vx::JsonValue& i_Value, ePoolType& o_Value);
void FromJson(const vx::JsonValue& i_Value, HapticKind& o_Value);
void FromJson(const vx::JsonValue& i_Value, eButtonScaleAnim& o_Value);
void FromJson(const vx::JsonValue& i_Value, eCollectableType& o_Value);
void FromJson(const vx::JsonValue& i_Value, eCoinSenderType& o_Value);
// {"FireRate": number above 0, "NeighbourCountToBeDropped": integer of at least 0}
void FromJson(const vx::JsonValue& i_Value, TurretLevel& o_Value);

// {"keyData": [...], "valueData": [...]}; valueData shorter than keyData is an error at
// <pointer>/valueData.
template <class K, class V>
void FromJson(const vx::JsonValue& i_Value, ListBackedDictionary<K, V>& o_Value)
{
    vx::JsonObject object(i_Value);
    std::vector<K> keys;
    std::vector<V> values;
    object.Need("keyData", keys);
    object.Need("valueData", values);
    object.Finish();
    if (!o_Value.FromLists(keys, values))
        object.Value()
            .Child("valueData")
            .Fail("at least " + std::to_string(keys.size()) + " entries (one per entry of keyData)",
                  std::to_string(values.size()));
}

} // namespace TavroGamesSDKSlim
