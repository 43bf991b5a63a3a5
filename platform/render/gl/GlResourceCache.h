// GPU copies of the world's meshes and textures, uploaded on first use and again whenever
// the resource's revision moves; copies of destroyed resources are dropped.
// Depends on: OpenGL ES 3, RenderResources.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vx
{

class RenderResources;

struct GpuMesh
{
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned morphBuffer = 0; // blend-shape deltas, only for meshes that have shapes
    std::uint32_t indexCount = 0;
    std::uint64_t revision = 0;
    float radius = 0.0f; // farthest vertex from the mesh origin (shadow bounds)
};

class GlResourceCache
{
public:
    // Vertex attribute locations of the scene shader; instance attributes follow.
    static constexpr unsigned k_AttrPosition = 0;
    static constexpr unsigned k_AttrNormal = 1;
    static constexpr unsigned k_AttrColor = 2;
    static constexpr unsigned k_AttrUv = 3;
    static constexpr unsigned k_AttrInstancePosition = 4;
    static constexpr unsigned k_AttrInstanceScale = 5;
    static constexpr unsigned k_AttrInstanceRotation = 6;
    static constexpr unsigned k_AttrInstanceColor = 7;
    // Blend shapes 0 and 1: position and normal deltas (disabled, so reading 0, for meshes
    // without shapes), and the instance's two weights.
    static constexpr unsigned k_AttrMorphPosition0 = 8;
    static constexpr unsigned k_AttrMorphNormal0 = 9;
    static constexpr unsigned k_AttrMorphPosition1 = 10;
    static constexpr unsigned k_AttrMorphNormal1 = 11;
    static constexpr unsigned k_AttrInstanceBlend = 12;

    ~GlResourceCache();
    // The instance buffer is bound into every mesh's vertex array.
    void SetInstanceBuffer(unsigned i_Buffer) { m_InstanceBuffer = i_Buffer; }

    // nullptr when the mesh does not exist.
    const GpuMesh* Mesh(const RenderResources& i_Resources, MeshId i_Id);
    // 0 when the texture does not exist.
    unsigned Texture(const RenderResources& i_Resources, TextureId i_Id);
    // Textures sent to the GPU so far (new or changed ones).
    std::uint64_t TextureUploads() const { return m_TextureUploads; }
    // Drops copies whose resource is gone (call when RenderResources::DestroyStamp moves).
    void Sweep(const RenderResources& i_Resources);
    void Clear();

private:
    struct GpuTexture
    {
        unsigned name = 0;
        std::uint64_t revision = 0;
    };
    void Upload(GpuMesh& io_Mesh, const struct MeshData& i_Data);
    void UploadMorphs(GpuMesh& io_Mesh, const struct MeshData& i_Data);
    static void Release(GpuMesh& io_Mesh);

    std::unordered_map<std::uint32_t, GpuMesh> m_Meshes;
    std::unordered_map<std::uint32_t, GpuTexture> m_Textures;
    std::vector<float> m_Scratch;
    unsigned m_InstanceBuffer = 0;
    std::uint64_t m_TextureUploads = 0;
};

} // namespace vx
