// A smooth curve through authored control points (centripetal Catmull-Rom, or straight
// pieces), open or closed, with an arc-length table for moving along it at a speed.
// Depends on: glm, Transform (optional owner that places the points in the world).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx
{

class Transform;

enum class eSplineType : std::uint8_t
{
    CatmullRom, // centripetal: no cusps or self-loops between unevenly spaced points
    Linear,
};

// One point of the curve with its place along it.
struct SplineSample
{
    glm::vec3 position{0.0f};
    glm::vec3 tangent{0.0f, 0.0f, 1.0f}; // unit length, in the direction of increasing distance
    float parameter = 0.0f;
    float distance = 0.0f;
};

// Three ways to name a place on the curve:
//   parameter  0..1, uniform over the control-point segments (fast to evaluate, uneven speed)
//   distance   0..Length(), world units along the curve
//   fraction   0..1 of Length()
// Points live in the owner's local space (world space without an owner); positions,
// tangents and lengths are reported in world space. The arc-length table is rebuilt
// lazily when the points, the settings or the owner's pose changed, into storage that is
// kept, so moving a spline or re-reading it allocates nothing. Main thread only.
class Spline
{
public:
    static constexpr int k_DefaultSamplesPerSegment = 16;

    // ---- authoring -------------------------------------------------------------------
    void SetPoints(const std::vector<glm::vec3>& i_Points);
    void SetPoints(const glm::vec3* i_Points, std::size_t i_Count);
    void SetPoint(std::size_t i_Index, const glm::vec3& i_Local);
    void AddPoint(const glm::vec3& i_Local);
    void ClearPoints();
    const std::vector<glm::vec3>& Points() const { return m_Points; }
    std::size_t PointCount() const { return m_Points.size(); }
    // Grows the storage once so that later edits up to this many points allocate nothing.
    void Reserve(std::size_t i_PointCount);

    void SetClosed(bool i_Closed);
    bool IsClosed() const { return m_Closed; }
    void SetType(eSplineType i_Type);
    eSplineType Type() const { return m_Type; }
    // Resolution of the arc-length table; more samples, closer distances on sharp bends.
    void SetSamplesPerSegment(int i_Samples);
    int SamplesPerSegment() const { return m_SamplesPerSegment; }

    // The transform whose local space holds the points; nullptr for world-space points.
    void SetOwner(const Transform* i_Owner);
    const Transform* Owner() const { return m_Owner; }

    // Rebuilds the curve and its table now; queries do it on demand anyway.
    void Rebuild() const;
    // Bumped whenever the table is rebuilt: cheap change detection for meshes built on it.
    std::uint32_t Revision() const;

    int SegmentCount() const;

    // ---- evaluation by parameter -------------------------------------------------------
    glm::vec3 LocalPosition(float i_Parameter) const;
    // Derivative of the local position with respect to the parameter (not normalised).
    glm::vec3 LocalDerivative(float i_Parameter) const;
    glm::vec3 Position(float i_Parameter) const;
    glm::vec3 Tangent(float i_Parameter) const;

    // ---- arc length ------------------------------------------------------------------
    float Length() const;
    float ParameterToDistance(float i_Parameter) const;
    float DistanceToParameter(float i_Distance) const;
    float FractionToDistance(float i_Fraction) const;
    float DistanceToFraction(float i_Distance) const;
    float FractionToParameter(float i_Fraction) const
    {
        return DistanceToParameter(FractionToDistance(i_Fraction));
    }
    float ParameterToFraction(float i_Parameter) const
    {
        return DistanceToFraction(ParameterToDistance(i_Parameter));
    }

    // World position and tangent at a distance, clamped to the curve (wrapped when closed).
    void SampleAtDistance(float i_Distance, SplineSample& o_Sample) const;
    glm::vec3 PositionAtDistance(float i_Distance) const;
    glm::vec3 PositionAtFraction(float i_Fraction) const
    {
        return PositionAtDistance(FractionToDistance(i_Fraction));
    }

    // Distance along the curve of the point nearest to a world position; o_Point, when
    // given, receives that nearest point.
    float ClosestDistance(const glm::vec3& i_World, glm::vec3* o_Point = nullptr) const;

    // The reference "up" for orienting along the curve: the owner's up, else world +Y.
    glm::vec3 Up() const;
    // Local-to-world matrix in use (identity without an owner).
    const glm::mat4& LocalToWorld() const;

private:
    // Cubic a*u^3 + b*u^2 + c*u + d of one segment, u in 0..1.
    struct Cubic
    {
        glm::vec3 a, b, c, d;
    };

    void MarkDirty() { m_CurveDirty = true; }
    void EnsureCurve() const;
    void EnsureTable() const;
    void BuildCurve() const;
    void BuildTable() const;
    // Segment index and its local u for a parameter.
    int Locate(float i_Parameter, float& o_U) const;
    float WrapDistance(float i_Distance) const;

    std::vector<glm::vec3> m_Points;
    const Transform* m_Owner = nullptr;
    eSplineType m_Type = eSplineType::CatmullRom;
    int m_SamplesPerSegment = k_DefaultSamplesPerSegment;
    bool m_Closed = false;

    // Caches, rebuilt on demand by const queries.
    mutable std::vector<Cubic> m_Segments;
    mutable std::vector<float> m_CumulativeLength;    // one entry per table sample
    mutable std::vector<glm::vec3> m_SamplePositions; // world positions of the table samples
    mutable glm::mat4 m_LocalToWorld{1.0f};
    mutable std::uint32_t m_OwnerVersion = 0;
    mutable std::uint32_t m_Revision = 0;
    mutable bool m_CurveDirty = true;
    mutable bool m_TableDirty = true;
};

} // namespace vx
