// Many voxels of one figure drawn as instances of one mesh and material: each voxel has a
// local position, a scale, a colour and a visible flag (a knocked-off voxel hides). All
// batches of the same mesh and material, across figures, share one draw call.
// Depends on: Component, RenderTypes, RenderScene.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

struct VoxelInstance
{
    glm::vec3 localPosition{0.0f};
    float scale = 1.0f;
    glm::vec4 color{1.0f};
    bool visible = true;
};

class VoxelBatchRenderer final : public ComponentT<VoxelBatchRenderer>
{
public:
    VoxelBatchRenderer();
    VoxelBatchRenderer(const VoxelBatchRenderer& i_Other);

    MeshId Mesh() const { return m_Mesh; }
    void SetMesh(MeshId i_Mesh) { m_Mesh = i_Mesh; }
    MaterialId Material() const { return m_Material; }
    void SetMaterial(MaterialId i_Material) { m_Material = i_Material; }
    // Edge of one voxel in the object's local units.
    float VoxelSize() const { return m_VoxelSize; }
    void SetVoxelSize(float i_Size) { m_VoxelSize = i_Size; }

    std::vector<VoxelInstance>& Voxels() { return m_Voxels; }
    const std::vector<VoxelInstance>& Voxels() const { return m_Voxels; }
    std::uint32_t VisibleCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;
    MeshId m_Mesh;
    MaterialId m_Material;
    float m_VoxelSize = 1.0f;
    std::vector<VoxelInstance> m_Voxels;
    int m_RenderSlot = -1;
};

} // namespace vx
