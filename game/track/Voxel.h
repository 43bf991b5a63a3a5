// One voxel of a riding figure: whether it is shown and alive, its authored neighbours, and
// the knock-off that hides it, sends a falling copy to the grinder and takes neighbours along.
// Depends on: platform/core, platform/render (VoxelBatchRenderer), game/track/VoxelMesh.
#pragma once

#include "game/track/VoxelMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vx
{
class VoxelBatchRenderer;
}

namespace Voxloop
{

class Target;

class Voxel : public vx::ComponentT<Voxel>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Voxel&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("isInTheOuterShell", isInTheOuterShell);
        v("DistanceToSide", DistanceToSide);
        v("color", CurrentSharedMesh.color);
        v("neighbours", neighbours);
        v("m_Parent", m_Parent, vx::k_Built);
        v("m_Batch", m_Batch, vx::k_Built);
        v("m_BatchIndex", m_BatchIndex, vx::k_Built);
    }

    // Local scale of the hit effect.
    static constexpr glm::vec3 VFXScale{0.3f, 0.3f, 0.3f};

    Target* m_Parent = nullptr;
    bool isInTheOuterShell = false;
    // Voxels of the same figure within the neighbour distance, the voxel itself included,
    // in the figure's voxel order. Members of one hierarchy: they live and die together.
    std::vector<Voxel*> neighbours;
    bool isDead = false;
    float DistanceToSide = 0.0f;
    VoxelMesh CurrentSharedMesh;

    // Knocks the voxel off. Turrets call it with i_IsHitByPlayer true, the negated forward of
    // their aiming part, their level's neighbour count and their effect flag.
    void Drop(bool i_IsHitByPlayer, const glm::vec3& i_TurretRotation, int i_NeighbourCountToDrop,
              bool i_IsUsingVFX);
    // The turrets' short form: a player hit with the effect.
    void Drop(int i_NeighbourCountToDrop) { Drop(true, glm::vec3(0.0f), i_NeighbourCountToDrop, true); }

    void AddNeighbour(Voxel* i_Voxel);
    void RemoveNeighbours() { neighbours.clear(); }
    bool isAlreadyNeighbour(const Voxel* i_Voxel) const;

    bool IsShown() const;
    void Show(bool i_Shown);

    // The instance that draws this voxel: shown and hidden with it. Part of the same figure.
    void SetBatch(vx::VoxelBatchRenderer* i_Batch, std::uint32_t i_Index);

    static void SetMesh(Voxel* i_Voxel, const VoxelMesh& i_Mesh) { i_Voxel->CurrentSharedMesh = i_Mesh; }
    static void SetVoxel(Voxel* i_Voxel, Target* i_Parent, const glm::vec3& i_Position);

private:
    void RevealNeighbours();
    void SpawnFallingCopy();

    vx::VoxelBatchRenderer* m_Batch = nullptr;
    std::uint32_t m_BatchIndex = 0;
};

} // namespace Voxloop
