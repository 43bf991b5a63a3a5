/*
 * Turns mesh and texture data into OpenGL objects and keeps them in two maps keyed by resource id.
 * A lookup compares the stored revision with the resource's and, when they differ, refills the
 * same GL names before returning, so a draw loop can ask again for each batch at little cost. Mesh
 * uploads share one scratch vector, first for the interleaved vertices and then for the
 * blend-shape deltas. Instance attributes are enabled here, but their pointers are set by the
 * drawing code. An OpenGL context must be current whenever objects are made or deleted.
 */
#include "platform/render/gl/GlResourceCache.h"

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderResources.h"

#include <GLES3/gl3.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vx
{

namespace
{
constexpr int k_VertexFloats = 12; // position 3, normal 3, colour 4, uv 2
constexpr int k_MorphFloats = 12;  // per shape (two): position delta 3, normal delta 3
} // namespace

// Deletes GL names, so if the maps still hold entries the context must outlive the cache; after an
// earlier Clear the maps are empty and no GL call is made.
GlResourceCache::~GlResourceCache()
{
    Clear();
}

void GlResourceCache::Clear()
{
    for (auto& [id, m] : m_Meshes)
        Release(m);
    m_Meshes.clear();
    for (auto& [id, t] : m_Textures)
        glDeleteTextures(1, &t.name);
    m_Textures.clear();
}

// Fills the mesh's vertex array, buffers, index count and bounding radius from i_Data. It serves
// first uploads and re-uploads alike: existing GL names are kept and their storage is replaced.
void GlResourceCache::Upload(GpuMesh& io_Mesh, const MeshData& i_Data)
{
    const std::size_t n = i_Data.positions.size();
    m_Scratch.resize(n * k_VertexFloats);
    for (std::size_t i = 0; i < n; ++i)
    {
        float* v = &m_Scratch[i * k_VertexFloats];
        const glm::vec3& p = i_Data.positions[i];
        // Normals, colours and uvs are optional as whole streams: an empty one gets a default (up,
        // white, zero), while a non-empty one is indexed like positions and so needs an entry for
        // each vertex.
        const glm::vec3 nrm = i_Data.normals.empty() ? glm::vec3(0, 1, 0) : i_Data.normals[i];
        const glm::vec4 c = i_Data.colors.empty() ? glm::vec4(1.0f) : i_Data.colors[i];
        const glm::vec2 uv = i_Data.uvs.empty() ? glm::vec2(0.0f) : i_Data.uvs[i];
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a;
        v[10] = uv.x, v[11] = uv.y;
    }
    if (!io_Mesh.vao)
    {
        glGenVertexArrays(1, &io_Mesh.vao);
        glGenBuffers(1, &io_Mesh.vertexBuffer);
        glGenBuffers(1, &io_Mesh.indexBuffer);
    }
    glBindVertexArray(io_Mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, io_Mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * sizeof(float)), m_Scratch.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = k_VertexFloats * sizeof(float);
    auto attr = [stride](unsigned i_Loc, int i_Size, int i_Offset)
    {
        glEnableVertexAttribArray(i_Loc);
        glVertexAttribPointer(
            i_Loc, i_Size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i_Offset * sizeof(float))));
    };
    attr(k_AttrPosition, 3, 0);
    attr(k_AttrNormal, 3, 3);
    attr(k_AttrColor, 4, 6);
    attr(k_AttrUv, 2, 10);
    // The scratch vector can be reused here because glBufferData has already copied the vertices
    // out of it.
    UploadMorphs(io_Mesh, i_Data);

    // Instance attributes: pointers are re-aimed per batch (GLES 3.0 has no base instance).
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    for (unsigned loc : {k_AttrInstancePosition, k_AttrInstanceScale, k_AttrInstanceRotation,
                         k_AttrInstanceColor, k_AttrInstanceBlend})
    {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // The element buffer binding belongs to the vertex array, so it is made while the array is
    // still bound; a draw then needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, io_Mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(i_Data.indices.size() * sizeof(std::uint32_t)),
                 i_Data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    io_Mesh.indexCount = static_cast<std::uint32_t>(i_Data.indices.size());
    // Radius example: p = (3,0,0) with first delta (0,4,0) and no second shape gives lengths 3 and
    // 5, so the radius is 5. Squared lengths are compared and one root is taken at the end.
    float r2 = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Bounds hold every blend of the shapes (each weight 0 or 1 at the extremes).
        const glm::vec3& p = i_Data.positions[i];
        glm::vec3 d[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
        for (std::size_t s = 0; s < i_Data.blendShapes.size() && s < 2; ++s)
            if (i < i_Data.blendShapes[s].positionDeltas.size())
                d[s] = i_Data.blendShapes[s].positionDeltas[i];
        for (const glm::vec3& q : {p, p + d[0], p + d[1], p + d[0] + d[1]})
            r2 = std::max(r2, glm::dot(q, q));
    }
    io_Mesh.radius = std::sqrt(r2);
}

// Interleaves both shapes' deltas in a second buffer, 12 floats per vertex, and points the four
// morph attributes at it. A mesh re-uploaded without shapes gets these attributes disabled again;
// its old morph buffer stays until Release.
void GlResourceCache::UploadMorphs(GpuMesh& io_Mesh, const MeshData& i_Data)
{
    // Called with the mesh's vertex array bound.
    const unsigned locs[4] = {k_AttrMorphPosition0, k_AttrMorphNormal0, k_AttrMorphPosition1,
                              k_AttrMorphNormal1};
    if (i_Data.blendShapes.empty())
    {
        // Disabled arrays read the generic value, whose xyz is 0: no offset.
        for (unsigned loc : locs)
            glDisableVertexAttribArray(loc);
        return;
    }
    const std::size_t n = i_Data.positions.size();
    // Zero-filled first, so a mesh with a single shape has zero deltas in the second shape's
    // slots.
    m_Scratch.assign(n * k_MorphFloats, 0.0f);
    const std::size_t shapes = std::min(i_Data.blendShapes.size(), MeshData::k_MaxBlendShapes);
    for (std::size_t s = 0; s < shapes; ++s)
    {
        const BlendShape& shape = i_Data.blendShapes[s];
        for (std::size_t i = 0; i < n; ++i)
        {
            // Shape 1 of vertex 2 starts at float 2 * 12 + 6 = 30. Delta lists shorter than the
            // vertex list count as zero from their end on.
            float* v = &m_Scratch[i * k_MorphFloats + s * 6];
            const glm::vec3 dp = i < shape.positionDeltas.size() ? shape.positionDeltas[i] : glm::vec3(0.0f);
            const glm::vec3 dn = i < shape.normalDeltas.size() ? shape.normalDeltas[i] : glm::vec3(0.0f);
            v[0] = dp.x, v[1] = dp.y, v[2] = dp.z;
            v[3] = dn.x, v[4] = dn.y, v[5] = dn.z;
        }
    }
    if (!io_Mesh.morphBuffer)
        glGenBuffers(1, &io_Mesh.morphBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, io_Mesh.morphBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * sizeof(float)), m_Scratch.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = k_MorphFloats * sizeof(float);
    // The order of locs matches the float layout: byte offsets 0, 12, 24 and 36 within a 48-byte
    // stride.
    for (int i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(locs[i]);
        glVertexAttribPointer(
            locs[i], 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i * 3 * sizeof(float))));
    }
}

// Deletes the GL names but does not reset the fields, so the caller must erase the entry
// afterwards.
void GlResourceCache::Release(GpuMesh& io_Mesh)
{
    glDeleteVertexArrays(1, &io_Mesh.vao);
    glDeleteBuffers(1, &io_Mesh.vertexBuffer);
    glDeleteBuffers(1, &io_Mesh.indexBuffer);
    if (io_Mesh.morphBuffer)
        glDeleteBuffers(1, &io_Mesh.morphBuffer);
}

const GpuMesh* GlResourceCache::Mesh(const RenderResources& i_Resources, MeshId i_Id)
{
    const MeshData* data = i_Resources.Mesh(i_Id);
    if (!data)
        return nullptr;
    // Creates an entry on first use with revision 0, so the first upload depends on the resource's
    // revision being different from 0. Map nodes do not move, so the returned pointer stays good
    // until Sweep or Clear erases the entry.
    GpuMesh& m = m_Meshes[i_Id.value];
    const std::uint64_t revision = i_Resources.MeshRevision(i_Id);
    if (m.revision != revision)
    {
        Upload(m, *data);
        m.revision = revision;
    }
    return &m;
}

// An upload binds the texture to whichever unit is active, and a hit binds nothing, so callers
// select the unit first and bind the returned name themselves.
unsigned GlResourceCache::Texture(const RenderResources& i_Resources, TextureId i_Id)
{
    const TextureData* data = i_Resources.Texture(i_Id);
    if (!data)
        return 0;
    GpuTexture& t = m_Textures[i_Id.value];
    const std::uint64_t revision = i_Resources.TextureRevision(i_Id);
    if (t.revision != revision)
    {
        if (!t.name)
            glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Rows are read tightly packed, without padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     data->rgba.data());
        const GLint filter = data->linearFilter ? GL_LINEAR : GL_NEAREST;
        const GLint wrap = data->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Only level 0 is uploaded, and the default minifying filter expects mipmaps, so without
        // this setting the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.revision = revision;
        ++m_TextureUploads;
    }
    return t.name;
}

// Also drops copies whose revision is out of date; those are uploaded afresh at their next lookup.
// The existence test comes first, so a revision is asked for only when the resource is there.
// Pointers handed out by Mesh for erased entries become invalid.
void GlResourceCache::Sweep(const RenderResources& i_Resources)
{
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();)
    {
        if (!i_Resources.Mesh(MeshId{it->first}) ||
            i_Resources.MeshRevision(MeshId{it->first}) != it->second.revision)
        {
            Release(it->second);
            it = m_Meshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();)
    {
        if (!i_Resources.Texture(TextureId{it->first}) ||
            i_Resources.TextureRevision(TextureId{it->first}) != it->second.revision)
        {
            glDeleteTextures(1, &it->second.name);
            it = m_Textures.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace vx
