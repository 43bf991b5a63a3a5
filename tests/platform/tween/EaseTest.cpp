/*
 * Checks EvaluateEase, which maps progress 0..1 to an eased value, with plain function calls and
 * no world or frames. The tests go from general to special: both ends of the curves, hand-worked
 * points, the symmetry between In, Out and InOut variants, and the optional parameters. The checks
 * inside the loops are non-fatal, so one run reports every failing curve, and a scoped trace
 * carries its enum number.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vx;

namespace
{
// The end-point test casts 0 to 35 straight to EaseType, so the enumerators must stay contiguous
// from zero. A curve added at the end goes unchecked there until this count grows.
constexpr int k_EaseCount = 36; // Unset .. InOutFlash

// There is no range check, so callers keep the number below k_EaseCount.
EaseType Ease(int i_Number)
{
    return static_cast<EaseType>(i_Number);
}
} // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (int n = 0; n < k_EaseCount; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_NEAR(EvaluateEase(Ease(n), 0.0f), 0.0f, 1e-6f);
        // Flash passes with its default of three flashes because an odd number finishes at one; an
        // even number would finish at zero.
        EXPECT_NEAR(EvaluateEase(Ease(n), 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, KnownValues)
{
    // A curve may appear in several rows with different t, which is why the failure message prints
    // t beside the traced curve number.
    struct Case
    {
        EaseType ease;
        float t;
        // InOut rows follow from the In rows: InOutBounce at 0.25 is half of InBounce at 0.5, so
        // 0.234375 / 2 = 0.1171875.
        float expected;
    };
    // Reference values of the standard curves (Penner's equations), worked out by hand.
    const Case cases[] = {
        {EaseType::Unset, 0.5f, 0.75f}, // the default ease is OutQuad
        {EaseType::Linear, 0.3f, 0.3f},
        {EaseType::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {EaseType::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {EaseType::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(3.14159265f / 4.0f))},
        {EaseType::InQuad, 0.5f, 0.25f},
        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::InOutQuad, 0.75f, 0.875f},
        {EaseType::InCubic, 0.5f, 0.125f},
        {EaseType::OutCubic, 0.5f, 0.875f},
        {EaseType::InOutCubic, 0.25f, 0.0625f},
        {EaseType::InQuart, 0.5f, 0.0625f},
        {EaseType::OutQuart, 0.5f, 0.9375f},
        {EaseType::InOutQuart, 0.25f, 0.03125f},
        {EaseType::InQuint, 0.5f, 0.03125f},
        {EaseType::OutQuint, 0.5f, 0.96875f},
        {EaseType::InOutQuint, 0.75f, 0.984375f},
        {EaseType::InExpo, 0.5f, 0.03125f},
        {EaseType::OutExpo, 0.5f, 0.96875f},
        {EaseType::InOutExpo, 0.25f, 0.015625f},
        {EaseType::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {EaseType::OutCirc, 0.5f, std::sqrt(0.75f)},
        {EaseType::InOutCirc, 0.25f, 0.5f * (1.0f - std::sqrt(0.75f))},
        {EaseType::InElastic, 0.5f, -0.015625f},
        {EaseType::OutElastic, 0.5f, 1.015625f},
        {EaseType::InOutElastic, 0.5f, 0.5f},
        {EaseType::InBack, 0.5f, -0.0876975f},
        {EaseType::OutBack, 0.5f, 1.0876975f},
        {EaseType::InOutBack, 0.25f, -0.0996818f},
        {EaseType::OutBounce, 0.5f, 0.765625f},
        {EaseType::InBounce, 0.5f, 0.234375f},
        {EaseType::InOutBounce, 0.25f, 0.1171875f},
        {EaseType::Flash, 1.0f / 6.0f, 0.5f}, // three flashes: up, down, up
        {EaseType::Flash, 1.0f / 3.0f, 1.0f},
        {EaseType::Flash, 0.5f, 0.5f},
        {EaseType::InFlash, 1.0f / 6.0f, 0.25f},
        {EaseType::OutFlash, 1.0f / 6.0f, 0.75f},
        {EaseType::InOutFlash, 1.0f / 12.0f, 0.125f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Looser than the end-point check, since some expected values are decimals rounded to
        // seven places.
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-5f) << "t=" << c.t;
    }
}

TEST(Ease, OutCurvesMirrorInCurvesAndInOutJoinsThem)
{
    // Each family: In, Out, InOut. Out(t) = 1 - In(1 - t); InOut is In on the first half.
    const EaseType families[][3] = {
        {EaseType::InSine, EaseType::OutSine, EaseType::InOutSine},
        {EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad},
        {EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic},
        {EaseType::InQuart, EaseType::OutQuart, EaseType::InOutQuart},
        {EaseType::InQuint, EaseType::OutQuint, EaseType::InOutQuint},
        {EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo},
        {EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc},
        {EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce},
        {EaseType::InElastic, EaseType::OutElastic, EaseType::Unset}, // InOutElastic has its own period
    };
    for (const auto& f : families)
    {
        SCOPED_TRACE(static_cast<int>(f[0]));
        // The float sum may land just beside 0.5, which is harmless: both branches of the joined
        // formula give 0.5 there.
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
        {
            EXPECT_NEAR(EvaluateEase(f[1], t), 1.0f - EvaluateEase(f[0], 1.0f - t), 1e-5f) << t;
            // Unset in the third column means there is no InOut partner to compare; the mirror
            // check above has already run.
            if (f[2] == EaseType::Unset)
                continue;
            // For InQuad at t = 0.75 the second branch gives 1 - 0.5 * In(0.5) = 1 - 0.125 =
            // 0.875, the InOutQuad value in the table above.
            const float joined = t < 0.5f ? 0.5f * EvaluateEase(f[0], 2.0f * t)
                                          : 1.0f - 0.5f * EvaluateEase(f[0], 2.0f - 2.0f * t);
            EXPECT_NEAR(EvaluateEase(f[2], t), joined, 1e-5f) << t;
        }
    }
}

TEST(Ease, ParametersShapeBackElasticAndFlash)
{
    // Back: overshoot 0 means the default; a larger one dips further.
    EXPECT_LT(EvaluateEase(EaseType::InBack, 0.3f, 3.0f), EvaluateEase(EaseType::InBack, 0.3f));
    // Elastic: a larger amplitude swings further past the end value.
    EXPECT_GT(std::abs(EvaluateEase(EaseType::OutElastic, 0.1f, 2.0f) - 1.0f),
              std::abs(EvaluateEase(EaseType::OutElastic, 0.1f) - 1.0f));
    // Flash: an even number of flashes ends back at the start value; a period of 1 fades
    // the flashes out, so the swings shrink towards the end value.
    EXPECT_NEAR(EvaluateEase(EaseType::Flash, 1.0f, 2.0f), 0.0f, 1e-6f);
    // Two flashes take half the time each, so the first peaks exactly at 0.5.
    EXPECT_NEAR(EvaluateEase(EaseType::Flash, 0.5f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(EaseType::Flash, 1.0f, 5.0f), 1.0f, 1e-6f);
    // With three flashes, t = 2/3 is the end of the second one. The last argument decides the
    // outcome: at 0 the value is fully back at zero, at 1 it stays within 0.5 of the end value.
    EXPECT_LT(std::abs(EvaluateEase(EaseType::Flash, 2.0f / 3.0f, 3.0f, 1.0f) - 1.0f), 0.5f);
    EXPECT_NEAR(EvaluateEase(EaseType::Flash, 2.0f / 3.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
}
