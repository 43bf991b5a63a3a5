// Evaluation of the easing curves of EaseType: maps linear progress 0..1 to eased progress
// (which may leave 0..1 on the way for Back and Elastic, never at the ends).
// Depends on: EaseType.
#pragma once

#include "platform/tween/EaseType.h"

namespace vx
{

// What Unset means: the curve every tween gets unless told otherwise.
inline constexpr EaseType k_DefaultEase = EaseType::OutQuad;

// Curve parameters; 0 picks the curve's own default.
//   Back:    i_Amplitude is the overshoot (default 1.70158).
//   Elastic: i_Amplitude >= 1 scales the swing (default 1), i_Period its length in progress
//            units (default 0.3, 0.45 for InOutElastic).
//   Flash kinds: i_Amplitude is the number of flashes, rounded (default 3; an odd count
//            ends on the end value, an even count back on the start value); i_Period in
//            -1..1 fades the flashes out towards the end (> 0) or in from the start (< 0).
//            Within each flash, InFlash accelerates, OutFlash decelerates, InOutFlash both.
float EvaluateEase(EaseType i_Ease, float i_Progress, float i_Amplitude = 0.0f, float i_Period = 0.0f);

} // namespace vx
