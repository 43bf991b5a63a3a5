/*
 * Holds the voxels and puts the component in the current RenderScene while it is enabled, which is
 * where the render system finds it.
 */
#include "platform/render/VoxelBatchRenderer.h"

#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"

namespace vx
{

VoxelBatchRenderer::VoxelBatchRenderer()
    : m_Mesh(RenderResources::k_CubeMesh), m_Material(RenderResources::k_DefaultMaterial)
{
}

// m_RenderSlot is left out on purpose: a copy starts at -1 rather than with the source's value.
VoxelBatchRenderer::VoxelBatchRenderer(const VoxelBatchRenderer& i_Other)
    : ComponentT<VoxelBatchRenderer>(i_Other), m_Mesh(i_Other.m_Mesh), m_Material(i_Other.m_Material),
      m_VoxelSize(i_Other.m_VoxelSize), m_Voxels(i_Other.m_Voxels)
{
}

std::uint32_t VoxelBatchRenderer::VisibleCount() const
{
    // Counted afresh on each call, because callers can change the flags directly through Voxels().
    std::uint32_t n = 0;
    for (const VoxelInstance& v : m_Voxels)
        n += v.visible ? 1u : 0u;
    return n;
}

void VoxelBatchRenderer::OnEnable()
{
    RenderScene::Current().Register(this);
}

void VoxelBatchRenderer::OnDisable()
{
    RenderScene::Current().Unregister(this);
}

} // namespace vx
