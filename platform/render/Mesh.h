// Triangle mesh data as the scene hands it to a renderer (positions, normals, optional
// vertex colours and uvs, 32-bit indices, optional blend shapes), and the built-in shapes:
// the voxel cube, a quad, a low-poly sphere and a bar that grows along its length.
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vx
{

// A morph target: per-vertex offsets added to the base mesh, scaled by the renderer's weight
// for this shape (the GPU blends them, so a weight change uploads nothing but the weight).
struct BlendShape
{
    std::string name;
    std::vector<glm::vec3> positionDeltas; // same count as the mesh's positions
    std::vector<glm::vec3> normalDeltas;   // same count, or empty (normals unchanged)
};

struct MeshData
{
    // The renderer blends this many shapes at once; a mesh with more fails Validate.
    static constexpr std::size_t k_MaxBlendShapes = 2;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // same count as positions, or empty (flat up)
    std::vector<glm::vec4> colors;  // same count as positions, or empty (white)
    std::vector<glm::vec2> uvs;     // same count as positions, or empty (0, 0)
    // Triangles, counter-clockwise seen from outside (right-hand rule with the normal).
    std::vector<std::uint32_t> indices;
    std::vector<BlendShape> blendShapes;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    void Clear();
    // Empty when the data is consistent, otherwise what is wrong ("normals: 3 for 4 vertices").
    std::string Validate() const;
};

// A cube of edge i_Size centred on the origin, 24 vertices so each face has its own normal;
// each face's uvs run 0..1 so a shader can find the face edges.
MeshData MakeCubeMesh(float i_Size = 1.0f);
// A square in the XY plane facing +Z, centred, edge i_Size.
MeshData MakeQuadMesh(float i_Size = 1.0f);
// A UV sphere of diameter i_Size.
MeshData MakeSphereMesh(float i_Size = 1.0f, int i_Rings = 8, int i_Segments = 12);
// A unit cube folded flat onto its -X face, with one blend shape ("Grow") that unfolds it:
// at weight 0 only the end face is left, at 100 it is the full cube, in between a bar that
// has grown from its -X end. Scaled along X it draws track parts that extend as they appear.
MeshData MakeGrowingBarMesh();
// Positions and normals with the blend shapes applied at i_Weights (0..1 each; missing
// weights count as 0): what the renderer draws, for tests and CPU-side picking.
MeshData ApplyBlendShapes(const MeshData& i_Mesh, const float* i_Weights, std::size_t i_WeightCount);

} // namespace vx
