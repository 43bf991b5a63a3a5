// Draws one mesh with one material at its object's world pose, tinted by a per-renderer
// colour. Renderers sharing a mesh and material are drawn by one instanced call.
// Depends on: Component, RenderTypes, RenderScene, RenderResources.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace vx
{

class MeshRenderer final : public ComponentT<MeshRenderer>
{
public:
    MeshRenderer();
    MeshRenderer(MeshId i_Mesh, MaterialId i_Material);
    MeshRenderer(const MeshRenderer& i_Other);

    // An empty mesh shows nothing.
    MeshId Mesh() const { return m_Mesh; }
    void SetMesh(MeshId i_Mesh) { m_Mesh = i_Mesh; }

    // The shared material.
    MaterialId SharedMaterial() const { return m_Material; }
    void SetSharedMaterial(MaterialId i_Material);
    // A private copy of the shared material for this renderer, made on first use, so
    // fading or tinting it touches no other object.
    MaterialId InstanceMaterial();

    // Multiplies the material colour, for this renderer only.
    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& i_Color) { m_Color = i_Color; }

    // Draws only indices [i_First, i_First + i_Count) of the mesh (a clipped tube);
    // a count of 0 draws the whole mesh.
    void SetIndexRange(std::uint32_t i_First, std::uint32_t i_Count);
    std::uint32_t FirstIndex() const { return m_FirstIndex; }
    std::uint32_t IndexCount() const { return m_IndexCount; }

    // Weight of the mesh's blend shape i_Index, 0..100 (0: the base mesh, 100: the shape
    // fully applied); indices past the drawn shapes are ignored and read 0.
    void SetBlendShapeWeight(int i_Index, float i_Weight);
    float BlendShapeWeight(int i_Index) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;
    MeshId m_Mesh;
    MaterialId m_Material;
    glm::vec4 m_Color{1.0f};
    std::uint32_t m_FirstIndex = 0;
    std::uint32_t m_IndexCount = 0;
    glm::vec2 m_BlendWeights{0.0f};
    bool m_OwnsInstance = false;
    int m_RenderSlot = -1;
};

} // namespace vx
