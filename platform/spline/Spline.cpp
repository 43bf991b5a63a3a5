/*
 * Turns control points into a smooth or straight curve and measures it by arc length in world
 * space. Work is lazy and has two stages: EnsureCurve turns points into one cubic per segment in
 * local space, then EnsureTable applies the owner's transform and samples world positions and
 * running lengths. Edits only mark stages dirty, and the next query rebuilds them. Parameters run
 * 0..1 with an equal share per segment, while distances are world units; the table converts
 * between the two. Queries are const but may refill these caches, so concurrent readers need
 * outside locking.
 */
#include "platform/spline/Spline.h"

#include "platform/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx
{

namespace
{

constexpr float k_Epsilon = 1e-6f;

// Knot spacing of the centripetal parametrisation (alpha 0.5), kept away from zero so
// repeated points do not divide by nothing.
float KnotSpacing(const glm::vec3& i_A, const glm::vec3& i_B)
{
    return std::max(std::sqrt(glm::length(i_B - i_A)), k_Epsilon);
}

glm::vec3 SafeNormalize(const glm::vec3& i_V, const glm::vec3& i_Fallback)
{
    // The threshold is on the squared length, so vectors shorter than about 1e-10 take the
    // fallback instead of blowing up in the division.
    const float len2 = glm::dot(i_V, i_V);
    return len2 > 1e-20f ? i_V / std::sqrt(len2) : i_Fallback;
}

} // namespace

// ---- authoring ---------------------------------------------------------------------------

void Spline::SetPoints(const std::vector<glm::vec3>& i_Points)
{
    SetPoints(i_Points.data(), i_Points.size());
}

void Spline::SetPoints(const glm::vec3* i_Points, std::size_t i_Count)
{
    m_Points.assign(i_Points, i_Points + i_Count);
    MarkDirty();
}

void Spline::SetPoint(std::size_t i_Index, const glm::vec3& i_Local)
{
    // An index past the end is ignored; this never grows the spline.
    if (i_Index >= m_Points.size())
        return;
    m_Points[i_Index] = i_Local;
    MarkDirty();
}

void Spline::AddPoint(const glm::vec3& i_Local)
{
    m_Points.push_back(i_Local);
    MarkDirty();
}

void Spline::ClearPoints()
{
    m_Points.clear();
    MarkDirty();
}

void Spline::Reserve(std::size_t i_PointCount)
{
    m_Points.reserve(i_PointCount);
    // A closed spline has as many segments as points, so this covers the larger case. With 10
    // points and 16 samples per segment the table needs 161 entries. Raising the sample count
    // later can outgrow the reservation.
    const std::size_t segments = i_PointCount;
    m_Segments.reserve(segments);
    const std::size_t samples = segments * static_cast<std::size_t>(m_SamplesPerSegment) + 1;
    m_CumulativeLength.reserve(samples);
    m_SamplePositions.reserve(samples);
}

void Spline::SetClosed(bool i_Closed)
{
    if (m_Closed == i_Closed)
        return;
    m_Closed = i_Closed;
    MarkDirty();
}

void Spline::SetType(eSplineType i_Type)
{
    if (m_Type == i_Type)
        return;
    m_Type = i_Type;
    MarkDirty();
}

void Spline::SetSamplesPerSegment(int i_Samples)
{
    // At least one sample per segment keeps the table's entry count above one whenever there is a
    // segment, so its step never divides by zero.
    i_Samples = std::max(i_Samples, 1);
    if (m_SamplesPerSegment == i_Samples)
        return;
    m_SamplesPerSegment = i_Samples;
    // The cubics do not depend on the sampling, so only the table is rebuilt.
    m_TableDirty = true;
}

void Spline::SetOwner(const Transform* i_Owner)
{
    if (m_Owner == i_Owner)
        return;
    m_Owner = i_Owner;
    // Marked by hand because the new owner may carry the same version number as the old one, which
    // the check in EnsureTable would miss. The pointer is read again on later queries, so the
    // transform must outlive its use here or be replaced with null.
    m_TableDirty = true;
}

void Spline::Rebuild() const
{
    m_CurveDirty = true;
    EnsureTable();
}

std::uint32_t Spline::Revision() const
{
    // Pending edits and owner moves are applied first, so they show in the number returned.
    // Callers can compare it with a stored value to learn whether world-space results have
    // changed.
    EnsureTable();
    return m_Revision;
}

int Spline::SegmentCount() const
{
    // Four points give 3 segments when open and 4 when closed, the extra one joining the last
    // point to the first.
    const int n = static_cast<int>(m_Points.size());
    if (n < 2)
        return 0;
    return m_Closed ? n : n - 1;
}

// ---- curve -------------------------------------------------------------------------------

void Spline::EnsureCurve() const
{
    if (!m_CurveDirty)
        return;
    BuildCurve();
    m_CurveDirty = false;
    // The table is sampled from the cubics, so new cubics always make it stale.
    m_TableDirty = true;
}

void Spline::BuildCurve() const
{
    const int n = static_cast<int>(m_Points.size());
    const int segments = SegmentCount();
    m_Segments.resize(static_cast<std::size_t>(segments));
    auto point = [&](int i) -> glm::vec3
    {
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // points, index -1 becomes 3.
        if (m_Closed)
            return m_Points[static_cast<std::size_t>(((i % n) + n) % n)];
        // Open ends get mirrored phantom points so the curve leaves the end point straight.
        if (i < 0)
            return 2.0f * m_Points[0] - m_Points[1];
        if (i >= n)
            return 2.0f * m_Points[static_cast<std::size_t>(n - 1)] -
                   m_Points[static_cast<std::size_t>(n - 2)];
        return m_Points[static_cast<std::size_t>(i)];
    };
    for (int s = 0; s < segments; ++s)
    {
        const glm::vec3 p0 = point(s - 1);
        const glm::vec3 p1 = point(s);
        const glm::vec3 p2 = point(s + 1);
        const glm::vec3 p3 = point(s + 2);
        Cubic& c = m_Segments[static_cast<std::size_t>(s)];
        if (m_Type == eSplineType::Linear)
        {
            // Only the linear and constant terms are set, giving p1 + u * (p2 - p1), so the shared
            // evaluation code needs no case for straight segments.
            c = Cubic{glm::vec3(0.0f), glm::vec3(0.0f), p2 - p1, p1};
            continue;
        }
        // Non-uniform Catmull-Rom written as a Hermite segment on u in 0..1: the end
        // tangents come from the centripetal knot spacing of the four points.
        const float t01 = KnotSpacing(p0, p1);
        const float t12 = KnotSpacing(p1, p2);
        const float t23 = KnotSpacing(p2, p3);
        // With even spacing m1 reduces to (p2 - p0) / 2, the usual Catmull-Rom tangent. Both
        // tangents are scaled by this segment's own t12, so at a joint the direction carries over
        // but the speed in u can jump. Equal parameter steps are therefore not equal distances,
        // which is why the arc-length table exists.
        const glm::vec3 m1 = (p2 - p1) + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
        const glm::vec3 m2 = (p2 - p1) + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
        c.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        c.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        c.c = m1;
        c.d = p1;
    }
}

// Splits a parameter into a segment index and a local u in 0..1. With 3 segments, 0.5 becomes 1.5,
// so segment 1 at u 0.5. Parameter 1 becomes 3, which the clamp turns into segment 2 at u 1. At
// least one segment must exist, so callers check for an empty list first.
int Spline::Locate(float i_Parameter, float& o_U) const
{
    const int segments = static_cast<int>(m_Segments.size());
    const float t = std::clamp(i_Parameter, 0.0f, 1.0f) * static_cast<float>(segments);
    int s = static_cast<int>(std::floor(t));
    s = std::clamp(s, 0, segments - 1);
    o_U = t - static_cast<float>(s);
    return s;
}

glm::vec3 Spline::LocalPosition(float i_Parameter) const
{
    EnsureCurve();
    // With no segments a single point stands for the whole curve, and an empty spline sits at the
    // local origin.
    if (m_Segments.empty())
        return m_Points.empty() ? glm::vec3(0.0f) : m_Points[0];
    float u = 0.0f;
    const Cubic& c = m_Segments[static_cast<std::size_t>(Locate(i_Parameter, u))];
    return ((c.a * u + c.b) * u + c.c) * u + c.d;
}

glm::vec3 Spline::LocalDerivative(float i_Parameter) const
{
    EnsureCurve();
    if (m_Segments.empty())
        return glm::vec3(0.0f);
    float u = 0.0f;
    const Cubic& c = m_Segments[static_cast<std::size_t>(Locate(i_Parameter, u))];
    // d/dt = segments * d/du, since t covers every segment uniformly.
    return static_cast<float>(m_Segments.size()) * ((3.0f * c.a * u + 2.0f * c.b) * u + c.c);
}

glm::vec3 Spline::Position(float i_Parameter) const
{
    // EnsureTable and not just EnsureCurve, because m_LocalToWorld is refreshed only together with
    // the table.
    EnsureTable();
    return glm::vec3(m_LocalToWorld * glm::vec4(LocalPosition(i_Parameter), 1.0f));
}

glm::vec3 Spline::Tangent(float i_Parameter) const
{
    EnsureTable();
    // The 3x3 part leaves out the translation, which must not affect a direction.
    glm::vec3 d = glm::mat3(m_LocalToWorld) * LocalDerivative(i_Parameter);
    if (glm::dot(d, d) < 1e-20f)
    {
        // A stationary point (repeated control points): look at the chord around it.
        const float h = 1e-3f;
        // At either end the clamps make the chord one-sided. If it is zero too, as with a single
        // point, the result falls back to +Z.
        d = Position(std::min(i_Parameter + h, 1.0f)) - Position(std::max(i_Parameter - h, 0.0f));
    }
    return SafeNormalize(d, glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec3 Spline::Up() const
{
    EnsureTable();
    // This is the owner's Y axis, the same along the whole curve, so it is not in general
    // perpendicular to the tangent.
    return SafeNormalize(glm::mat3(m_LocalToWorld) * glm::vec3(0.0f, 1.0f, 0.0f),
                         glm::vec3(0.0f, 1.0f, 0.0f));
}

const glm::mat4& Spline::LocalToWorld() const
{
    EnsureTable();
    return m_LocalToWorld;
}

// ---- arc-length table --------------------------------------------------------------------

void Spline::EnsureTable() const
{
    // Must come first, since a rebuilt curve sets m_TableDirty, which is tested below.
    EnsureCurve();
    if (m_Owner && m_Owner->Version() != m_OwnerVersion)
        m_TableDirty = true;
    if (!m_TableDirty)
        return;
    // The matrix has to be current before BuildTable, which uses it for both positions and
    // lengths. BuildTable calls only the local-space queries; calling Position or Tangent there
    // would come back here with the table still dirty and recurse without end.
    m_LocalToWorld = m_Owner ? m_Owner->LocalToWorld() : glm::mat4(1.0f);
    m_OwnerVersion = m_Owner ? m_Owner->Version() : 0;
    BuildTable();
    m_TableDirty = false;
    ++m_Revision;
}

void Spline::BuildTable() const
{
    const int segments = static_cast<int>(m_Segments.size());
    if (segments == 0)
    {
        // One entry is stored even for an empty spline, so Length and ClosestDistance can read the
        // table without checking for emptiness.
        m_CumulativeLength.assign(1, 0.0f);
        const glm::vec3 p = m_Points.empty() ? glm::vec3(0.0f) : m_Points[0];
        m_SamplePositions.assign(1, glm::vec3(m_LocalToWorld * glm::vec4(p, 1.0f)));
        return;
    }
    // Three segments of 16 samples give 49 entries, 48 equal intervals plus the start. Each
    // interval lies within one segment, so the integration below never spans a joint where the
    // speed jumps.
    const int count = segments * m_SamplesPerSegment + 1;
    m_CumulativeLength.resize(static_cast<std::size_t>(count));
    m_SamplePositions.resize(static_cast<std::size_t>(count));
    const glm::mat3 linear(m_LocalToWorld);
    const float dt = 1.0f / static_cast<float>(count - 1);
    // Three-point Gauss-Legendre per interval: exact for the straight parts and well
    // below a millimetre per metre on the bends at the default resolution.
    const float k_Nodes[3] = {-0.7745966692f, 0.0f, 0.7745966692f};
    const float k_Weights[3] = {5.0f / 9.0f, 8.0f / 9.0f, 5.0f / 9.0f};
    // Summed in double so that rounding does not build up over many small pieces.
    double total = 0.0;
    m_CumulativeLength[0] = 0.0f;
    m_SamplePositions[0] = glm::vec3(m_LocalToWorld * glm::vec4(LocalPosition(0.0f), 1.0f));
    for (int i = 1; i < count; ++i)
    {
        const float t0 = static_cast<float>(i - 1) * dt;
        const float mid = t0 + 0.5f * dt;
        double piece = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const float t = mid + 0.5f * dt * k_Nodes[k];
            // The owner's matrix is applied before taking the length, so distances are in world
            // units and follow its scale, even an uneven one.
            piece += k_Weights[k] * glm::length(linear * LocalDerivative(t));
        }
        // The weights add up to 2, the width of the -1..1 range they are meant for, so half of dt
        // scales the sum to this interval. A constant speed of 6 gives 12 * 0.5 * dt, or 6 * dt.
        total += piece * 0.5 * dt;
        m_CumulativeLength[static_cast<std::size_t>(i)] = static_cast<float>(total);
        // The last sample is pinned to exactly 1, as the product could round to slightly less and
        // miss the end.
        const float t1 = i == count - 1 ? 1.0f : static_cast<float>(i) * dt;
        m_SamplePositions[static_cast<std::size_t>(i)] =
            glm::vec3(m_LocalToWorld * glm::vec4(LocalPosition(t1), 1.0f));
    }
}

float Spline::Length() const
{
    EnsureTable();
    return m_CumulativeLength.back();
}

// Closed splines wrap and open ones clamp. On a loop of length 10, 12 becomes 2 and -3 becomes 7,
// while 10 itself stays 10 so that the end remains reachable. The table is read as it stands, so
// callers must run EnsureTable first.
float Spline::WrapDistance(float i_Distance) const
{
    const float length = m_CumulativeLength.back();
    if (m_Closed && length > 0.0f && (i_Distance < 0.0f || i_Distance > length))
    {
        float d = std::fmod(i_Distance, length);
        if (d < 0.0f)
            d += length;
        return d;
    }
    return std::clamp(i_Distance, 0.0f, length);
}

float Spline::ParameterToDistance(float i_Parameter) const
{
    EnsureTable();
    const std::size_t count = m_CumulativeLength.size();
    if (count < 2)
        return 0.0f;
    const float x = std::clamp(i_Parameter, 0.0f, 1.0f) * static_cast<float>(count - 1);
    // Capped at the last interval so that i + 1 stays in range; parameter 1 then gives f = 1 and
    // the full length.
    const std::size_t i = std::min(static_cast<std::size_t>(x), count - 2);
    const float f = x - static_cast<float>(i);
    return m_CumulativeLength[i] + f * (m_CumulativeLength[i + 1] - m_CumulativeLength[i]);
}

// Inverse of ParameterToDistance, interpolating linearly within the same intervals. With lengths
// 0, 2, 5, 9 and distance 3, hi is 2, lo is 1 and f is 1/3, so the parameter is (1 + 1/3) / 3,
// about 0.44.
float Spline::DistanceToParameter(float i_Distance) const
{
    EnsureTable();
    const std::size_t count = m_CumulativeLength.size();
    if (count < 2)
        return 0.0f;
    const float d = WrapDistance(i_Distance);
    // First sample beyond d; the interval before it holds d.
    const auto it = std::upper_bound(m_CumulativeLength.begin(), m_CumulativeLength.end(), d);
    std::size_t hi = static_cast<std::size_t>(it - m_CumulativeLength.begin());
    // At the full length no sample lies beyond d and the search returns the end, so the clamp
    // brings it back to the last interval.
    hi = std::clamp<std::size_t>(hi, 1, count - 1);
    const std::size_t lo = hi - 1;
    const float span = m_CumulativeLength[hi] - m_CumulativeLength[lo];
    // Repeated points can give an interval of no length, which resolves to its start.
    const float f = span > 0.0f ? std::clamp((d - m_CumulativeLength[lo]) / span, 0.0f, 1.0f) : 0.0f;
    return (static_cast<float>(lo) + f) / static_cast<float>(count - 1);
}

float Spline::FractionToDistance(float i_Fraction) const
{
    // Clamps on closed splines too, so a fraction of 1.2 means the end and not a second lap.
    return std::clamp(i_Fraction, 0.0f, 1.0f) * Length();
}

float Spline::DistanceToFraction(float i_Distance) const
{
    const float length = Length();
    return length > 0.0f ? std::clamp(i_Distance / length, 0.0f, 1.0f) : 0.0f;
}

void Spline::SampleAtDistance(float i_Distance, SplineSample& o_Sample) const
{
    // Needed before WrapDistance, which does not refresh the table itself. The sample then stores
    // the wrapped or clamped distance, not the one passed in.
    EnsureTable();
    const float d = WrapDistance(i_Distance);
    const float t = DistanceToParameter(d);
    o_Sample.parameter = t;
    o_Sample.distance = d;
    o_Sample.position = Position(t);
    o_Sample.tangent = Tangent(t);
}

glm::vec3 Spline::PositionAtDistance(float i_Distance) const
{
    return Position(DistanceToParameter(i_Distance));
}

float Spline::ClosestDistance(const glm::vec3& i_World, glm::vec3* o_Point) const
{
    EnsureTable();
    const std::size_t count = m_SamplePositions.size();
    if (count < 2)
    {
        // A spline without segments still reports its single sample, at distance 0.
        if (o_Point)
            *o_Point = m_SamplePositions[0];
        return 0.0f;
    }
    // Nearest point on the polyline of table samples; the table is fine enough that the
    // chord error stays far below the spacing of placements.
    float bestD2 = std::numeric_limits<float>::max();
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const glm::vec3& a = m_SamplePositions[i];
        const glm::vec3 ab = m_SamplePositions[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // The clamp keeps the projection within this chord, and a chord of no length uses its
        // start point.
        const float f = len2 > 0.0f ? std::clamp(glm::dot(i_World - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + f * ab;
        const float d2 = glm::dot(i_World - q, i_World - q);
        // Being strict, this keeps the earliest of equally near places, so ties go to the smaller
        // distance.
        if (d2 < bestD2)
        {
            bestD2 = d2;
            bestDistance = m_CumulativeLength[i] + f * (m_CumulativeLength[i + 1] - m_CumulativeLength[i]);
        }
    }
    if (o_Point)
        *o_Point = PositionAtDistance(bestDistance);
    return bestDistance;
}

} // namespace vx
