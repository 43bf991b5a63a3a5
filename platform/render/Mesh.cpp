/*
 * Builds the stock meshes as plain vertex and index arrays, checks such arrays for consistency,
 * and evaluates blend shapes on the CPU. Each builder fills positions, normals and uvs in step, so
 * one index addresses the same vertex in all three arrays. The growing bar starts from the cube
 * and moves part of its shape into a blend shape, which ApplyBlendShapes can add back onto a copy
 * of the mesh.
 */
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

void MeshData::Clear()
{
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    blendShapes.clear();
}

// Stops at the first mismatch, so a mesh with several faults reports one at a time. A mesh with no
// vertices and no indices passes, while a single index without vertices fails the range check.
std::string MeshData::Validate() const
{
    const std::size_t n = positions.size();
    auto countError = [n](const char* i_What, std::size_t i_Count)
    {
        return std::string(i_What) + ": " + std::to_string(i_Count) + " for " + std::to_string(n) +
               " vertices";
    };
    if (!normals.empty() && normals.size() != n)
        return countError("normals", normals.size());
    if (!colors.empty() && colors.size() != n)
        return countError("colors", colors.size());
    if (!uvs.empty() && uvs.size() != n)
        return countError("uvs", uvs.size());
    if (indices.size() % 3 != 0)
        return "indices: " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "indices/" + std::to_string(i) + ": " + std::to_string(indices[i]) +
                   " is past the last vertex (" + std::to_string(n) + " vertices)";
    if (blendShapes.size() > k_MaxBlendShapes)
        return "blendShapes: " + std::to_string(blendShapes.size()) + " shapes, at most " +
               std::to_string(k_MaxBlendShapes) + " are drawn";
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
    {
        const BlendShape& shape = blendShapes[i];
        const std::string at = "blendShapes/" + std::to_string(i) + " (" + shape.name + ") ";
        // Position deltas are mandatory, unlike normal deltas, so a shape with none fails on any
        // mesh that has vertices. Three deltas on a four-vertex mesh read "blendShapes/0 (Grow)
        // positionDeltas: 3 for 4 vertices".
        if (shape.positionDeltas.size() != n)
            return at + countError("positionDeltas", shape.positionDeltas.size());
        if (!shape.normalDeltas.empty() && shape.normalDeltas.size() != n)
            return at + countError("normalDeltas", shape.normalDeltas.size());
    }
    return {};
}

MeshData MakeCubeMesh(float i_Size)
{
    MeshData m;
    const float h = i_Size * 0.5f;
    // Each face: normal, then two axes spanning it (u, v) so that u x v = normal.
    struct Face
    {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    m.positions.reserve(24);
    m.normals.reserve(24);
    m.uvs.reserve(24);
    m.indices.reserve(36);
    for (const Face& f : faces)
    {
        // Taken before the face's corners are pushed, so the indices below refer to its own four
        // vertices. The second face has base 4 and gets triangles 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const glm::vec2& c : corners)
        {
            // Maps corner coordinates from 0..1 to -1..1 along the face axes. For the +X face at
            // size 1, corner (0, 0) gives (1, -1, 1) * 0.5 = (0.5, -0.5, 0.5).
            m.positions.push_back((f.n + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1)) * h);
            m.normals.push_back(f.n);
            m.uvs.push_back(c);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

MeshData MakeQuadMesh(float i_Size)
{
    MeshData m;
    const float h = i_Size * 0.5f;
    m.positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    m.normals.assign(4, glm::vec3(0, 0, 1));
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

MeshData MakeSphereMesh(float i_Size, int i_Rings, int i_Segments)
{
    MeshData m;
    const float r = i_Size * 0.5f;
    // Fewer than two rings or three segments cannot enclose a volume, so smaller values, including
    // negative ones, are raised; this also keeps the divisions below away from zero.
    i_Rings = i_Rings < 2 ? 2 : i_Rings;
    i_Segments = i_Segments < 3 ? 3 : i_Segments;
    for (int ring = 0; ring <= i_Rings; ++ring)
    {
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(i_Rings);
        // The inclusive bound repeats the first column at the seam with u = 1 instead of 0.
        // Sharing those vertices would make the last segment run its texture backwards across the
        // whole width.
        for (int seg = 0; seg <= i_Segments; ++seg)
        {
            const float phi = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(i_Segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            m.positions.push_back(n * r);
            m.normals.push_back(n);
            m.uvs.emplace_back(static_cast<float>(seg) / static_cast<float>(i_Segments),
                               1.0f - static_cast<float>(ring) / static_cast<float>(i_Rings));
        }
    }
    // Each ring holds one vertex more than it has segments because of the seam. The defaults of 8
    // rings and 12 segments give a stride of 13, 117 vertices and 576 indices.
    const auto stride = static_cast<std::uint32_t>(i_Segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(i_Rings); ++ring)
    {
        for (std::uint32_t seg = 0; seg < static_cast<std::uint32_t>(i_Segments); ++seg)
        {
            // a lies on this ring and b directly below it on the next. With stride 13, ring 1 and
            // segment 0 give a = 13 and b = 26. At each pole one triangle of the pair collapses to
            // zero area, which keeps the index pattern uniform.
            const std::uint32_t a = ring * stride + seg, b = a + stride;
            // Counter-clockwise seen from outside.
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return m;
}

MeshData MakeGrowingBarMesh()
{
    // Size 1 matters here: the -0.5 and 1.0 used below are the cube's half edge and full edge.
    MeshData m = MakeCubeMesh(1.0f);
    BlendShape grow;
    grow.name = "Grow";
    grow.positionDeltas.resize(m.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i < m.positions.size(); ++i)
    {
        // Every +X corner starts on the -X face; the shape carries it back out.
        if (m.positions[i].x > 0.0f)
        {
            // The delta is the full distance between the two X faces, so weight 1 restores x = 0.5
            // and weight 0.25 puts the corner at -0.25. Normals get no deltas because the faces
            // keep their directions.
            grow.positionDeltas[i].x = 1.0f;
            m.positions[i].x = -0.5f;
        }
    }
    m.blendShapes.push_back(std::move(grow));
    return m;
}

MeshData ApplyBlendShapes(const MeshData& i_Mesh, const float* i_Weights, std::size_t i_WeightCount)
{
    // Works on a copy and drops its shapes, so the result is a plain mesh and blending it again
    // cannot apply the offsets twice.
    MeshData out = i_Mesh;
    out.blendShapes.clear();
    // Surplus weights are ignored, and shapes without a weight contribute nothing. With a count of
    // 0 the weight pointer is not read.
    const std::size_t shapes = std::min(i_Mesh.blendShapes.size(), i_WeightCount);
    for (std::size_t s = 0; s < shapes; ++s)
    {
        const BlendShape& shape = i_Mesh.blendShapes[s];
        const float w = i_Weights[s];
        // Bounding by both sizes keeps a mesh that would fail Validate from being read out of
        // range; vertices without a delta stay put.
        for (std::size_t i = 0; i < out.positions.size() && i < shape.positionDeltas.size(); ++i)
            out.positions[i] += shape.positionDeltas[i] * w;
        if (!out.normals.empty())
            for (std::size_t i = 0; i < out.normals.size() && i < shape.normalDeltas.size(); ++i)
                out.normals[i] += shape.normalDeltas[i] * w;
    }
    // Adding deltas changes a normal's length, so it is restored once after all shapes are summed.
    // A normal cancelled to zero stays zero, since normalizing it would divide by zero.
    if (!i_Mesh.blendShapes.empty())
        for (glm::vec3& nrm : out.normals)
            if (glm::dot(nrm, nrm) > 0.0f)
                nrm = glm::normalize(nrm);
    return out;
}

} // namespace vx
