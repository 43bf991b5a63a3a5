/*
 * Checks the curve itself, without a world: its shape, its length and the conversions between
 * parameter, distance and fraction. A parameter counts control point segments evenly, while
 * distance and fraction follow arc length, so the two agree only where the spacing is even. Most
 * checks compare against shapes with known answers, such as a line of length 10 or a circle, with
 * tolerances that allow for the curve only approximating them.
 */
#include "platform/spline/Spline.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using vx::eSplineType;
using vx::Spline;

// The first point is not repeated at the end. Callers close the spline instead, which adds the
// last segment, so 8 points give 8 segments. Angles run from +X towards +Z.
std::vector<glm::vec3> CirclePoints(int i_Count, float i_Radius)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < i_Count; ++i)
    {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(i_Count);
        points.emplace_back(i_Radius * std::cos(a), 0.0f, i_Radius * std::sin(a));
    }
    return points;
}

// A bent open path with uneven point spacing, the kind a track segment has.
Spline CurvyPath()
{
    Spline s;
    s.SetPoints({{0, 0, 0}, {1, 0, 0}, {4, 0, 2}, {5, 1, 6}, {2, 0, 8}, {0, 0, 8.5f}});
    return s;
}

struct StraightCase
{
    const char* name;
    std::vector<glm::vec3> points;
    eSplineType type;
};

TEST(Spline, StraightLineLengthAndEvenSpacing)
{
    // Uneven control points on a line must still give an even distance-to-position map.
    const StraightCase cases[] = {
        {"two points", {{0, 0, 0}, {10, 0, 0}}, eSplineType::CatmullRom},
        {"uneven collinear",
         {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {7, 0, 0}, {10, 0, 0}},
         eSplineType::CatmullRom},
        {"linear pieces", {{0, 0, 0}, {3, 0, 0}, {10, 0, 0}}, eSplineType::Linear},
    };
    for (const StraightCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Spline s;
        s.SetType(c.type);
        s.SetPoints(c.points);
        EXPECT_NEAR(s.Length(), 10.0f, 1e-3f);
        for (float f = 0.0f; f <= 1.0f; f += 0.125f)
        {
            // In the uneven case parameter 0.5 is the middle control point at x = 1.5, yet
            // fraction 0.5 must give x = 5. Treating a fraction as a parameter would fail here.
            const glm::vec3 p = s.PositionAtFraction(f);
            EXPECT_NEAR(p.x, 10.0f * f, 0.02f) << "fraction " << f;
            EXPECT_NEAR(p.y, 0.0f, 1e-5f);
            EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        }
        EXPECT_NEAR(glm::dot(s.Tangent(0.5f), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    }
}

TEST(Spline, ClosedCircleLoopLengthAndShape)
{
    const float radius = 5.0f;
    Spline s;
    s.SetPoints(CirclePoints(8, radius));
    s.SetClosed(true);
    EXPECT_EQ(s.SegmentCount(), 8);
    // The curve meets the circle exactly only at its 8 points, so the length may differ from 2 *
    // pi * 5 = 31.4 by one percent.
    EXPECT_NEAR(s.Length(), glm::two_pi<float>() * radius, 0.01f * glm::two_pi<float>() * radius);
    for (float f = 0.0f; f < 1.0f; f += 1.0f / 64.0f)
    {
        const glm::vec3 p = s.PositionAtFraction(f);
        EXPECT_NEAR(glm::length(p), radius, 0.02f * radius) << "fraction " << f;
    }
    // The end meets the start, and distances past the end wrap around.
    EXPECT_NEAR(glm::length(s.PositionAtFraction(1.0f) - s.PositionAtFraction(0.0f)), 0.0f, 1e-4f);
    const float quarter = s.Length() * 0.25f;
    EXPECT_NEAR(glm::length(s.PositionAtDistance(s.Length() + quarter) - s.PositionAtDistance(quarter)), 0.0f,
                1e-3f);
}

TEST(Spline, PassesThroughEveryControlPoint)
{
    Spline open = CurvyPath();
    Spline closed;
    closed.SetPoints(CirclePoints(5, 3.0f));
    closed.SetClosed(true);
    for (const Spline* s : {&open, &closed})
    {
        const int segments = s->SegmentCount();
        for (int i = 0; i < static_cast<int>(s->PointCount()); ++i)
        {
            // Control point i sits at parameter i / segments. The open path has 6 points and 5
            // segments, so its last point is at 1. The closed one has 5 of each, so its last point
            // is at 0.8 and the rest leads back to the first.
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            EXPECT_NEAR(glm::length(s->Position(t) - s->Points()[static_cast<std::size_t>(i)]), 0.0f, 1e-4f)
                << "point " << i;
        }
    }
}

TEST(Spline, FractionDistanceParameterRoundTrips)
{
    const Spline s = CurvyPath();
    const float length = s.Length();
    ASSERT_GT(length, 0.0f);
    for (float f = 0.0f; f <= 1.0f; f += 0.05f)
    {
        const float d = s.FractionToDistance(f);
        const float t = s.DistanceToParameter(d);
        EXPECT_NEAR(s.ParameterToDistance(t), d, 1e-4f * length);
        EXPECT_NEAR(s.DistanceToFraction(d), f, 1e-5f);
        EXPECT_NEAR(s.ParameterToFraction(s.FractionToParameter(f)), f, 1e-5f);
    }
    // Equal distance steps give equal chord steps: the arc-length map is even on the bends too.
    const float step = length / 200.0f;
    for (int i = 0; i < 200; ++i)
    {
        // A chord is a little shorter than the arc it spans, so 3 percent is allowed on the bends.
        // A larger gap would mean that riders change speed along the path.
        const float chord = glm::length(s.PositionAtDistance(step * static_cast<float>(i + 1)) -
                                        s.PositionAtDistance(step * static_cast<float>(i)));
        EXPECT_NEAR(chord, step, 0.03f * step) << "step " << i;
    }
    // Out-of-range distances on an open path clamp to its ends.
    EXPECT_EQ(s.DistanceToParameter(-5.0f), 0.0f);
    EXPECT_EQ(s.DistanceToParameter(length + 5.0f), 1.0f);
}

TEST(Spline, ClosestDistanceFindsTheNearestPlace)
{
    Spline line;
    line.SetPoints({{0, 0, 0}, {10, 0, 0}});
    glm::vec3 nearest{0.0f};
    EXPECT_NEAR(line.ClosestDistance({3, 2, -1}, &nearest), 3.0f, 1e-3f);
    EXPECT_NEAR(glm::length(nearest - glm::vec3(3, 0, 0)), 0.0f, 1e-3f);
    // Places beyond either end give the end itself: x = -4 gives 0 and x = 14 gives 10.
    EXPECT_NEAR(line.ClosestDistance({-4, 0, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(line.ClosestDistance({14, 1, 0}), 10.0f, 1e-3f);

    Spline circle;
    circle.SetPoints(CirclePoints(12, 5.0f));
    circle.SetClosed(true);
    // A point outside the loop at a quarter turn sits a quarter of the way round.
    const float d = circle.ClosestDistance({0, 1, 9});
    // The point lies towards +Z, the direction of control point 3 of 12, hence 3 / 12 = 0.25. Its
    // height of 1 and its distance from the ring do not change the answer.
    EXPECT_NEAR(d / circle.Length(), 0.25f, 0.005f);
}

TEST(Spline, DegenerateInputStaysFinite)
{
    Spline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.SegmentCount(), 0);
    EXPECT_EQ(empty.PositionAtFraction(0.5f), glm::vec3(0.0f));

    Spline single;
    single.SetPoints({{1, 2, 3}});
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.PositionAtDistance(4.0f), glm::vec3(1, 2, 3));

    // Repeated points must not divide by zero in the knot spacing.
    Spline repeated;
    repeated.SetPoints({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}});
    EXPECT_TRUE(std::isfinite(repeated.Length()));
    // The two repeated pairs add no length, which leaves 5 along X and 5 along Z. The slack of 0.5
    // covers the curve rounding the corner.
    EXPECT_NEAR(repeated.Length(), 10.0f, 0.5f);
    for (float f = 0.0f; f <= 1.0f; f += 0.1f)
    {
        const glm::vec3 p = repeated.PositionAtFraction(f);
        const glm::vec3 t = repeated.Tangent(repeated.FractionToParameter(f));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // A direction of unit length is required even next to repeated points, where the
        // difference between neighbours is zero and cannot simply be normalized.
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
    }
}

TEST(Spline, EditingPointsRebuildsTheTable)
{
    Spline s;
    s.SetPoints({{0, 0, 0}, {10, 0, 0}});
    const std::uint32_t before = s.Revision();
    EXPECT_NEAR(s.Length(), 10.0f, 1e-3f);
    EXPECT_EQ(s.Revision(), before); // reading does not rebuild
    s.SetPoint(1, {20, 0, 0});
    EXPECT_NEAR(s.Length(), 20.0f, 1e-3f);
    EXPECT_NE(s.Revision(), before);
    s.AddPoint({20, 0, 10});
    // The end must now be the added point, which proves that AddPoint also invalidates the length
    // table read just before.
    EXPECT_NEAR(s.PositionAtFraction(1.0f).z, 10.0f, 1e-4f);
}

} // namespace
