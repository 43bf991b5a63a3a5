/*
 * Converts easing curves between their number and their name through one table, used for lookup in
 * EaseTypeName and for matching in FromJson. The table's order must therefore follow EaseType's
 * values.
 */
#include "platform/json/EaseTypeJson.h"

#include <array>

namespace vx
{

namespace
{

// Indexed by the stored number.
constexpr std::array<const char*, 36> k_EaseNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

} // namespace

const char* EaseTypeName(EaseType i_Ease)
{
    // A negative value turns into a huge index here, so the single comparison below covers both
    // ends of the range.
    const auto i = static_cast<std::size_t>(i_Ease);
    return i < k_EaseNames.size() ? k_EaseNames[i] : "?";
}

void FromJson(const JsonValue& i_Value, EaseType& o_Value)
{
    o_Value = static_cast<EaseType>(i_Value.AsEnumIndex(k_EaseNames, true));
}

} // namespace vx
