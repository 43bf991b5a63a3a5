// Triangle mesh data as the scene hands it to a renderer (positions, normals, optional
// vertex colours and uvs, 32-bit indices), and the built-in shapes: the voxel cube, a quad
// and a low-poly sphere.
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

struct MeshData
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // same count as positions, or empty (flat up)
    std::vector<glm::vec4> colors;  // same count as positions, or empty (white)
    std::vector<glm::vec2> uvs;     // same count as positions, or empty (0, 0)
    // Triangles, counter-clockwise seen from outside (right-hand rule with the normal).
    std::vector<std::uint32_t> indices;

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

} // namespace vx
