/*
 * Holds what a renderer shows (mesh, material, tint, index range and blend weights) and registers
 * it with the current RenderScene while enabled. The material is shared until InstanceMaterial
 * swaps in a private copy, and m_OwnsInstance records which of the two m_Material now names.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"

namespace vx
{

MeshRenderer::MeshRenderer()
    : m_Mesh(RenderResources::k_CubeMesh), m_Material(RenderResources::k_DefaultMaterial)
{
}

MeshRenderer::MeshRenderer(MeshId i_Mesh, MaterialId i_Material) : m_Mesh(i_Mesh), m_Material(i_Material) {}

MeshRenderer::MeshRenderer(const MeshRenderer& i_Other)
    : ComponentT<MeshRenderer>(i_Other), m_Mesh(i_Other.m_Mesh), m_Material(i_Other.m_Material),
      m_Color(i_Other.m_Color), m_FirstIndex(i_Other.m_FirstIndex), m_IndexCount(i_Other.m_IndexCount),
      m_BlendWeights(i_Other.m_BlendWeights)
{
    // A copy shares whatever material the original showed; it makes its own instance
    // only when asked.
}

void MeshRenderer::SetSharedMaterial(MaterialId i_Material)
{
    // Clearing the flag makes the next InstanceMaterial call copy this new material instead of
    // returning it as if it were private.
    m_Material = i_Material;
    m_OwnsInstance = false;
}

MaterialId MeshRenderer::InstanceMaterial()
{
    if (!m_OwnsInstance)
    {
        // If no copy is made, the shared id is returned and the flag stays false, so a later call
        // tries again.
        if (MaterialId copy = RenderResources::Current().InstantiateMaterial(m_Material))
        {
            m_Material = copy;
            m_OwnsInstance = true;
        }
    }
    return m_Material;
}

void MeshRenderer::SetIndexRange(std::uint32_t i_First, std::uint32_t i_Count)
{
    m_FirstIndex = i_First;
    m_IndexCount = i_Count;
}

void MeshRenderer::SetBlendShapeWeight(int i_Index, float i_Weight)
{
    // The bound matches the two components of m_BlendWeights.
    if (i_Index >= 0 && i_Index < 2)
        m_BlendWeights[i_Index] = i_Weight;
}

float MeshRenderer::BlendShapeWeight(int i_Index) const
{
    return i_Index >= 0 && i_Index < 2 ? m_BlendWeights[i_Index] : 0.0f;
}

void MeshRenderer::OnEnable()
{
    RenderScene::Current().Register(this);
}

void MeshRenderer::OnDisable()
{
    RenderScene::Current().Unregister(this);
}

} // namespace vx
