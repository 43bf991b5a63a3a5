/*
 * Builds the voxel objects of a figure template in passes that depend on one another: the batches,
 * then the voxels that take slots in them, then the links between voxels. Look and neighbour
 * values serve as indices without a test, so they must already lie inside their lists. The target
 * receives the root and the voxel list, while the ordering side goes back to the caller, who has
 * to keep it.
 */
#include "game/track/FigureVoxels.h"

#include "game/track/Target.h"
#include "game/track/Voxel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"

namespace Voxloop
{

vx::Transform* BuildFigureVoxels(Target& io_Target, const vx::FigureData& i_Data,
                                 const FigurePlacement& i_Placement)
{
    vx::World& world = vx::World::Current();
    vx::GameObject* figure = io_Target.gameObject();
    vx::GameObject* root = world.CreateTemplateChild("Voxels", figure);
    root->transform()->SetLocalPosition(i_Placement.position);
    root->transform()->SetLocalEuler(i_Placement.rotation);
    // The baked voxel size must not be zero. With 0.3 wanted and 0.6 baked the scale is 0.5, which
    // applies to the voxels and the ordering side alike.
    root->transform()->SetLocalScale(glm::vec3(i_Placement.voxelSize / i_Data.voxelSize));

    // One batch per look, so a figure costs one draw call per look whatever its size.
    vx::RenderResources& resources = vx::RenderResources::Current();
    std::vector<vx::VoxelBatchRenderer*> batches;
    for (const vx::FigureLook& look : i_Data.looks)
    {
        vx::GameObject* holder = world.CreateTemplateChild("Batch " + look.shape + " " + look.material, root);
        auto* batch = holder->AddComponent<vx::VoxelBatchRenderer>();
        batch->SetMesh(resources.FindMesh(look.shape));
        batch->SetMaterial(resources.SharedMaterial(look.material));
        batch->SetVoxelSize(i_Data.voxelSize);
        batch->Voxels().reserve(i_Data.voxels.size());
        // The order of the looks is kept, since a voxel's look is used as an index into this list.
        batches.push_back(batch);
    }

    std::vector<Voxel*> voxels;
    voxels.reserve(i_Data.voxels.size());
    for (std::size_t i = 0; i < i_Data.voxels.size(); ++i)
    {
        const vx::FigureVoxelData& d = i_Data.voxels[i];
        vx::GameObject* object = world.CreateTemplateChild("Voxel " + std::to_string(i), root);
        object->transform()->SetLocalPosition(d.position);
        auto* voxel = object->AddComponent<Voxel>();
        voxel->m_Parent = &io_Target;
        voxel->isInTheOuterShell = d.isInTheOuterShell;
        voxel->DistanceToSide = d.DistanceToSide;
        voxel->CurrentSharedMesh.color = d.color;
        vx::VoxelBatchRenderer* batch = batches[static_cast<std::size_t>(d.look)];
        // Reading the size before the push gives the index that the new instance is about to take;
        // swapped, the voxel would refer to the slot after its own.
        voxel->SetBatch(batch, static_cast<std::uint32_t>(batch->Voxels().size()));
        batch->Voxels().push_back(vx::VoxelInstance{d.position, 1.0f, d.color, true});
        voxels.push_back(voxel);
    }
    // Neighbours may stand later in the list, so links wait until all the voxels exist.
    for (std::size_t i = 0; i < voxels.size(); ++i)
    {
        const std::vector<int>& list = i_Data.voxels[i].neighbours;
        voxels[i]->neighbours.reserve(list.size());
        for (int n : list)
            voxels[i]->neighbours.push_back(voxels[static_cast<std::size_t>(n)]);
    }

    vx::GameObject* side = world.CreateTemplateChild("OrderingSide", root);
    side->transform()->SetLocalPosition(i_Data.OrderingSide);

    io_Target.VoxelsRoot = root->transform();
    io_Target.Voxels = std::move(voxels);
    return side->transform();
}

} // namespace Voxloop
