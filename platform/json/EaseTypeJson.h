// Reading easing curves from assets: by their stored number (0..35) or by name ("OutBack").
// Depends on: platform/json/JsonValue, platform/tween/EaseType.
#pragma once

#include "platform/json/JsonValue.h"
#include "platform/tween/EaseType.h"

namespace vx
{

// The curve's name as written in assets and messages ("InOutQuad"); "?" for no curve.
const char* EaseTypeName(EaseType i_Ease);
void FromJson(const JsonValue& i_Value, EaseType& o_Value);

} // namespace vx
