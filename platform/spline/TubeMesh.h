// A round tube extruded along a spline, drawn only between two fractions of its length
// (the clip range), so that a track can grow along its path.
// Depends on: Spline, MeshData (platform/render/Mesh.h).
#pragma once

#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

class Spline;

// Rings stand at even arc-length steps over the whole spline (RingCount of them from start
// to end), plus one ring exactly at each clip end, so the tube's ends move smoothly when
// the clip range changes. Ring frames are carried along the curve by parallel transport
// (no twist, no flips on vertical stretches). Vertices are in the spline's local space,
// triangles wind counter-clockwise seen from outside. Changing the clip range regenerates
// the vertices into storage reserved for the largest range: no allocation.
class TubeMesh
{
public:
    void SetRadius(float i_Radius);
    float Radius() const { return m_Radius; }
    // Vertices around each ring, at least 3.
    void SetSides(int i_Sides);
    int Sides() const { return m_Sides; }
    // Rings over the full length, at least 2.
    void SetRingCount(int i_Rings);
    int RingCount() const { return m_RingCount; }
    void SetColor(const glm::vec4& i_Color);
    const glm::vec4& Color() const { return m_Color; }

    // Fractions of the spline's length, each clamped to 0..1; nothing is drawn when
    // i_To <= i_From.
    void SetClipRange(float i_From, float i_To);
    float ClipFrom() const { return m_ClipFrom; }
    float ClipTo() const { return m_ClipTo; }

    // Regenerates the mesh if the spline (its revision), the shape or the clip range
    // changed; returns whether the mesh data changed.
    bool Update(const Spline& i_Spline);
    const MeshData& Mesh() const { return m_Mesh; }
    // Bumped each time the mesh data changes.
    std::uint32_t Revision() const { return m_Revision; }
    // Forces the next Update to rebuild (the spline object was replaced by another one).
    void Invalidate() { m_GridDirty = true; }

    // For a mesh generated with the full clip range 0..1, the indices that draw only the
    // rings between two fractions, widened to whole ring steps: a clip that costs no
    // regeneration and no upload. Empty (count 0) when i_To <= i_From.
    void IndexRange(float i_From, float i_To, std::uint32_t& o_First, std::uint32_t& o_Count) const;

private:
    struct Frame
    {
        glm::vec3 position;
        glm::vec3 tangent;
        glm::vec3 normal;
    };

    void BuildGrid(const Spline& i_Spline);
    Frame FrameAt(const Spline& i_Spline, float i_Distance) const;
    void AddRing(const Frame& i_Frame);
    void Generate(const Spline& i_Spline);

    float m_Radius = 0.25f;
    int m_Sides = 12;
    int m_RingCount = 64;
    glm::vec4 m_Color{1.0f};
    float m_ClipFrom = 0.0f;
    float m_ClipTo = 1.0f;

    std::vector<Frame> m_Grid; // frames at the even steps over the full length
    float m_GridLength = 0.0f;
    const Spline* m_GridSpline = nullptr;
    std::uint32_t m_GridSplineRevision = 0;
    bool m_GridDirty = true;
    bool m_MeshDirty = true;

    MeshData m_Mesh;
    std::uint32_t m_Revision = 0;
};

} // namespace vx
