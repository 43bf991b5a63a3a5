/*
 * Builds a tube of vertex rings around a spline, in the spline's local space. Update is the entry
 * point: BuildGrid places frames at even distances when the curve, sides or ring count changed,
 * and Generate then writes vertices and triangles for the clip range. A dirty grid implies a dirty
 * mesh, while radius, colour and clip changes reuse the grid. IndexRange offers a cheaper clip by
 * selecting whole bands from a full-length tube.
 */
#include "platform/spline/TubeMesh.h"

#include "platform/spline/Spline.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

namespace
{

// i_Tangent must be unit length, or the projection does not remove all of the along-tangent part.
glm::vec3 Orthogonal(const glm::vec3& i_Tangent, const glm::vec3& i_Preferred)
{
    // The preferred direction with its along-tangent part removed, or any perpendicular.
    glm::vec3 n = i_Preferred - glm::dot(i_Preferred, i_Tangent) * i_Tangent;
    // A preferred direction parallel to the tangent leaves almost nothing to normalise, so an axis
    // well away from the tangent is used instead.
    if (glm::dot(n, n) < 1e-8f)
    {
        const glm::vec3 other = std::abs(i_Tangent.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        n = other - glm::dot(other, i_Tangent) * i_Tangent;
    }
    return glm::normalize(n);
}

// Double-reflection step of a rotation-minimising frame (Wang et al. 2008): carries the
// normal from one curve point to the next without adding twist.
glm::vec3 TransportNormal(const glm::vec3& i_P0, const glm::vec3& i_T0, const glm::vec3& i_N0,
                          const glm::vec3& i_P1, const glm::vec3& i_T1)
{
    // The first reflection is in the plane halfway between the points, the second turns the
    // reflected tangent onto i_T1. On a straight step along +Z the tangent flips to -Z and back,
    // and a normal of +Y comes through unchanged. Coincident points or matching tangents skip
    // their reflection, which would divide by zero.
    const glm::vec3 v1 = i_P1 - i_P0;
    const float c1 = glm::dot(v1, v1);
    glm::vec3 nL = i_N0;
    glm::vec3 tL = i_T0;
    if (c1 > 1e-12f)
    {
        nL = i_N0 - (2.0f / c1) * glm::dot(v1, i_N0) * v1;
        tL = i_T0 - (2.0f / c1) * glm::dot(v1, i_T0) * v1;
    }
    const glm::vec3 v2 = i_T1 - tL;
    const float c2 = glm::dot(v2, v2);
    glm::vec3 n1 = c2 > 1e-12f ? nL - (2.0f / c2) * glm::dot(v2, nL) * v2 : nL;
    // Removes rounding drift, so errors do not build up from ring to ring.
    return Orthogonal(i_T1, n1);
}

glm::vec3 LocalTangent(const Spline& i_Spline, float i_Parameter)
{
    const glm::vec3 d = i_Spline.LocalDerivative(i_Parameter);
    const float len2 = glm::dot(d, d);
    if (len2 > 1e-20f)
        return d / std::sqrt(len2);
    // Stationary point: the chord around it.
    const glm::vec3 chord = i_Spline.LocalPosition(std::min(i_Parameter + 1e-3f, 1.0f)) -
                            i_Spline.LocalPosition(std::max(i_Parameter - 1e-3f, 0.0f));
    return glm::dot(chord, chord) > 1e-20f ? glm::normalize(chord) : glm::vec3(0, 0, 1);
}

} // namespace

void TubeMesh::SetRadius(float i_Radius)
{
    if (m_Radius == i_Radius)
        return;
    m_Radius = i_Radius;
    m_MeshDirty = true;
}

void TubeMesh::SetSides(int i_Sides)
{
    i_Sides = std::max(i_Sides, 3);
    if (m_Sides == i_Sides)
        return;
    m_Sides = i_Sides;
    // Frames do not depend on the side count, but BuildGrid also reserves the mesh storage, which
    // does.
    m_GridDirty = true;
}

void TubeMesh::SetRingCount(int i_Rings)
{
    // Two rings at least keep the divisions by ring count minus one valid.
    i_Rings = std::max(i_Rings, 2);
    if (m_RingCount == i_Rings)
        return;
    m_RingCount = i_Rings;
    m_GridDirty = true;
}

void TubeMesh::SetColor(const glm::vec4& i_Color)
{
    if (m_Color == i_Color)
        return;
    m_Color = i_Color;
    m_MeshDirty = true;
}

void TubeMesh::SetClipRange(float i_From, float i_To)
{
    i_From = std::clamp(i_From, 0.0f, 1.0f);
    i_To = std::clamp(i_To, 0.0f, 1.0f);
    if (i_From == m_ClipFrom && i_To == m_ClipTo)
        return;
    m_ClipFrom = i_From;
    m_ClipTo = i_To;
    m_MeshDirty = true;
}

bool TubeMesh::Update(const Spline& i_Spline)
{
    const std::uint32_t revision = i_Spline.Revision();
    // The address is compared as well, since two splines can have equal revisions.
    if (&i_Spline != m_GridSpline || revision != m_GridSplineRevision)
        m_GridDirty = true;
    if (m_GridDirty)
    {
        BuildGrid(i_Spline);
        m_GridSpline = &i_Spline;
        m_GridSplineRevision = revision;
        m_GridDirty = false;
        m_MeshDirty = true;
    }
    if (!m_MeshDirty)
        return false;
    Generate(i_Spline);
    m_MeshDirty = false;
    ++m_Revision;
    return true;
}

void TubeMesh::BuildGrid(const Spline& i_Spline)
{
    const auto rings = static_cast<std::size_t>(m_RingCount);
    m_Grid.resize(rings);
    m_GridLength = i_Spline.Length();
    const float step = m_GridLength / static_cast<float>(rings - 1);
    for (std::size_t k = 0; k < rings; ++k)
    {
        // Even steps in distance, not parameter, keep the rings evenly spaced: length 10 with 5
        // rings puts them at 0, 2.5, 5, 7.5 and 10.
        const float t = i_Spline.DistanceToParameter(step * static_cast<float>(k));
        Frame& f = m_Grid[k];
        f.position = i_Spline.LocalPosition(t);
        f.tangent = LocalTangent(i_Spline, t);
        // Each normal is carried from the ring before it, so the grid has to be filled in
        // ascending order.
        f.normal = k == 0 ? Orthogonal(f.tangent, glm::vec3(0, 1, 0))
                          : TransportNormal(m_Grid[k - 1].position, m_Grid[k - 1].tangent,
                                            m_Grid[k - 1].normal, f.position, f.tangent);
    }
    // The widest clip range has every grid ring plus the two exact ends.
    const std::size_t maxRings = rings + 2;
    const auto sides = static_cast<std::size_t>(m_Sides);
    m_Mesh.positions.reserve(maxRings * sides);
    m_Mesh.normals.reserve(maxRings * sides);
    m_Mesh.colors.reserve(maxRings * sides);
    m_Mesh.indices.reserve((maxRings - 1) * sides * 6);
}

// Starts from the grid ring at or before the distance, so that a cut end lines up with its
// neighbours without twist. With a step of 2.5, distance 6 uses ring 2. The grid must already be
// built.
TubeMesh::Frame TubeMesh::FrameAt(const Spline& i_Spline, float i_Distance) const
{
    const float step = m_GridLength / static_cast<float>(m_Grid.size() - 1);
    std::size_t k = step > 0.0f ? static_cast<std::size_t>(i_Distance / step) : 0;
    k = std::min(k, m_Grid.size() - 1);
    const Frame& g = m_Grid[k];
    const float t = i_Spline.DistanceToParameter(i_Distance);
    Frame f;
    f.position = i_Spline.LocalPosition(t);
    f.tangent = LocalTangent(i_Spline, t);
    f.normal = TransportNormal(g.position, g.tangent, g.normal, f.position, f.tangent);
    return f;
}

void TubeMesh::AddRing(const Frame& i_Frame)
{
    // Tangent and normal are perpendicular unit vectors, so each dir below is unit length and
    // serves directly as the vertex normal.
    const glm::vec3 binormal = glm::cross(i_Frame.tangent, i_Frame.normal);
    for (int j = 0; j < m_Sides; ++j)
    {
        const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(m_Sides);
        const glm::vec3 dir = std::cos(angle) * i_Frame.normal + std::sin(angle) * binormal;
        m_Mesh.positions.push_back(i_Frame.position + m_Radius * dir);
        m_Mesh.normals.push_back(dir);
        m_Mesh.colors.push_back(m_Color);
    }
}

void TubeMesh::Generate(const Spline& i_Spline)
{
    m_Mesh.positions.clear();
    m_Mesh.normals.clear();
    m_Mesh.colors.clear();
    m_Mesh.uvs.clear();
    m_Mesh.indices.clear();
    // An empty range leaves an empty mesh, and Update still reports it as a change.
    if (m_ClipTo <= m_ClipFrom || m_GridLength <= 0.0f || i_Spline.SegmentCount() == 0)
        return;

    const float from = m_ClipFrom * m_GridLength;
    const float to = m_ClipTo * m_GridLength;
    const float step = m_GridLength / static_cast<float>(m_Grid.size() - 1);
    // Grid rings closer than this to a clip end would make a sliver; the end ring stands for them.
    const float gap = step * 1e-3f;

    // The exact ends replace any grid ring that coincides with them. Clipping length 10 with 5
    // rings to 0.3..0.8 gives rings at 3, 5, 7.5 and 8; the full range gives exactly m_RingCount
    // rings, which IndexRange relies on.
    AddRing(FrameAt(i_Spline, from));
    for (std::size_t k = 0; k < m_Grid.size(); ++k)
    {
        const float d = step * static_cast<float>(k);
        if (d <= from + gap)
            continue;
        if (d >= to - gap)
            break;
        AddRing(m_Grid[k]);
    }
    AddRing(FrameAt(i_Spline, to));

    const auto sides = static_cast<std::uint32_t>(m_Sides);
    const auto rings = static_cast<std::uint32_t>(m_Mesh.positions.size()) / sides;
    for (std::uint32_t r = 0; r + 1 < rings; ++r)
    {
        const std::uint32_t a = r * sides;
        const std::uint32_t b = a + sides;
        for (std::uint32_t j = 0; j < sides; ++j)
        {
            // The last side joins back to vertex 0 of the ring, as no seam vertex is duplicated.
            const std::uint32_t j1 = (j + 1) % sides;
            // Both triangles of a quad wind the same way; reordering one would turn its face over.
            m_Mesh.indices.push_back(a + j);
            m_Mesh.indices.push_back(a + j1);
            m_Mesh.indices.push_back(b + j);
            m_Mesh.indices.push_back(a + j1);
            m_Mesh.indices.push_back(b + j1);
            m_Mesh.indices.push_back(b + j);
        }
    }
}

// The result fits only a mesh generated with clip range 0..1, whose bands lie in order from start
// to end.
void TubeMesh::IndexRange(float i_From, float i_To, std::uint32_t& o_First, std::uint32_t& o_Count) const
{
    o_First = 0;
    o_Count = 0;
    i_From = std::clamp(i_From, 0.0f, 1.0f);
    i_To = std::clamp(i_To, 0.0f, 1.0f);
    if (i_To <= i_From)
        return;
    const float steps = static_cast<float>(m_RingCount - 1);
    // Rounds outwards to whole bands. With 21 rings and 8 sides, 0.26..0.51 covers steps 5 to 11:
    // first index 240, count 288.
    const auto first = static_cast<std::uint32_t>(std::floor(i_From * steps));
    const auto last = std::min(static_cast<std::uint32_t>(std::ceil(i_To * steps)),
                               static_cast<std::uint32_t>(m_RingCount - 1));
    const auto perBand = static_cast<std::uint32_t>(m_Sides) * 6u;
    o_First = first * perBand;
    o_Count = last > first ? (last - first) * perBand : 0u;
}

} // namespace vx
