/*
 * Builds a reveal figure's objects from its baked voxel data and registers the four component
 * types by name. ReadExtras checks the figure's kind and voxel size, then BuildRevealVoxels
 * creates the children, fills the figure's Voxels and links each one to its slot in a batch. The
 * root and ordering side it returns are stored in the figure.
 */
#include "game/economy/RevealComponents.h"

#include "game/economy/ConstructionTarget.h"
#include "game/economy/Finish.h"
#include "game/economy/PileTop.h"
#include "game/economy/Star.h"
#include "game/track/Voxel.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/FigureData.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineFollower.h"

#include <string>

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;

namespace
{

float PositiveNumber(vx::PrefabFields& io_Fields, const char* i_Key, float i_Default)
{
    float value = i_Default;
    // The test runs only when Get answers true, so the default itself is not checked. Written as
    // !(value > 0) it also rejects NaN, which value <= 0 would let through.
    if (io_Fields.Get(i_Key, value) && !(value > 0.0f))
        io_Fields.Value().Child(i_Key).Fail("a positive number", io_Fields.Value().Child(i_Key).Describe());
    return value;
}

// The baked figure under a child "Root": voxels in fill order, hidden until built, one batch
// per look, and the ordering side.
struct RevealParts
{
    vx::Transform* root;
    vx::Transform* orderingSide;
};

RevealParts BuildRevealVoxels(ConstructionTarget& io_Figure, const vx::FigureData& i_Data, float i_VoxelSize)
{
    vx::World& world = vx::World::Current();
    vx::RenderResources& resources = vx::RenderResources::Current();
    vx::GameObject* model = world.CreateTemplateChild("Root", io_Figure.gameObject());
    vx::GameObject* voxelsRoot = world.CreateTemplateChild("Voxels", model);
    // The parent's scale turns the baked size into the wanted one, so positions below are used as
    // stored. Baked at 0.5 and wanted at 1, the scale is 2 and a voxel stored at x = 3 sits 6 from
    // the parent's origin.
    voxelsRoot->transform()->SetLocalScale(glm::vec3(i_VoxelSize / i_Data.voxelSize));

    // Kept in the order of i_Data.looks, because each voxel's look number indexes this list.
    std::vector<vx::VoxelBatchRenderer*> batches;
    for (const vx::FigureLook& look : i_Data.looks)
    {
        auto* batch = world.CreateTemplateChild("Batch " + look.shape + " " + look.material, voxelsRoot)
                          ->AddComponent<vx::VoxelBatchRenderer>();
        batch->SetMesh(resources.FindMesh(look.shape));
        batch->SetMaterial(resources.SharedMaterial(look.material));
        batch->SetVoxelSize(i_Data.voxelSize);
        // Room for the whole figure in each batch: how many voxels share a look is not counted
        // beforehand, and this bound holds even if all of them do.
        batch->Voxels().reserve(i_Data.voxels.size());
        batches.push_back(batch);
    }

    // A reveal figure is never knocked apart: its voxels need no neighbours.
    for (std::size_t i = 0; i < i_Data.voxels.size(); ++i)
    {
        const vx::FigureVoxelData& d = i_Data.voxels[i];
        vx::GameObject* object = world.CreateTemplateChild("Voxel " + std::to_string(i), voxelsRoot);
        object->transform()->SetLocalPosition(d.position);
        auto* voxel = object->AddComponent<Voxel>();
        voxel->isInTheOuterShell = d.isInTheOuterShell;
        voxel->DistanceToSide = d.DistanceToSide;
        voxel->CurrentSharedMesh.color = d.color;
        vx::VoxelBatchRenderer* batch = batches[static_cast<std::size_t>(d.look)];
        // Taken before the push, so it is the slot the new instance is about to get.
        const auto index = static_cast<std::uint32_t>(batch->Voxels().size());
        batch->Voxels().push_back(vx::VoxelInstance{d.position, 1.0f, d.color, false});
        io_Figure.Voxels.push_back(voxel);
        // The two indices differ once there are several looks: the figure's third voxel, if it is
        // the first of its look, pairs Voxels index 2 with batch slot 0.
        io_Figure.SetVoxelInstance(io_Figure.Voxels.size() - 1, batch, index);
    }
    vx::GameObject* sideObject = world.CreateTemplateChild("OrderingSide", voxelsRoot);
    sideObject->transform()->SetLocalPosition(i_Data.OrderingSide);
    return RevealParts{model->transform(), sideObject->transform()};
}

} // namespace

// A reveal figure is built from its baked voxels ("figure"), hidden until the grinder's
// voxels arrive.
void ConstructionTarget::ReadExtras(vx::PrefabFields& io_Fields)
{
    // Fetched only to report the error at the right key; the test uses the poolType member, which
    // must therefore be set before this runs.
    const vx::JsonValue kind = io_Fields.Value().Child("poolType");
    if (!TavroGamesSDKSlim::IsRevealFigure(poolType))
        kind.Fail("a reveal figure kind", kind.Describe());
    // A figure that unlocks nothing names a kind that is never locked: itself.
    if (!io_Fields.Value().Child("UnlockingPoolType"))
        UnlockingPoolType = poolType;
    const float voxelSize = PositiveNumber(io_Fields, "voxelSize", 1.0f);

    const RevealParts parts =
        BuildRevealVoxels(*this, vx::LoadFigureDataNamedBy(io_Fields.Required("figure")), voxelSize);
    m_Root = parts.root;
    m_OrderingSide = parts.orderingSide;
}

void RegisterRevealComponents()
{
    vx::RegisterComponent<ConstructionTarget>("ConstructionTarget");
    vx::RegisterComponent<Finish>("Finish");
    vx::RegisterComponent<PileTop>("PileTop");
    vx::RegisterComponent<Star>("Star");
}

// The same four types as registered above, so the two lists have to change together.
VX_COMPONENT_FIELDS(ConstructionTarget)
VX_COMPONENT_FIELDS(Finish)
VX_COMPONENT_FIELDS(PileTop)
VX_COMPONENT_FIELDS(Star)

} // namespace Voxloop
