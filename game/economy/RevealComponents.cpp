#include "game/economy/RevealComponents.h"

#include "game/economy/ConstructionTarget.h"
#include "game/economy/Finish.h"
#include "game/economy/PileTop.h"
#include "game/economy/Star.h"
#include "game/track/Voxel.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineFollower.h"

#include <map>
#include <string>

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;

namespace
{

float PositiveNumber(vx::PrefabFields& io_Fields, const char* i_Key, float i_Default)
{
    float value = i_Default;
    if (io_Fields.Get(i_Key, value) && !(value > 0.0f))
        io_Fields.Value().Child(i_Key).Fail("a positive number", io_Fields.Value().Child(i_Key).Describe());
    return value;
}

vx::MeshId ShapeMesh(const std::string& i_Shape)
{
    if (i_Shape == "Cube")
        return vx::RenderResources::k_CubeMesh;
    if (i_Shape == "Sphere")
        return vx::RenderResources::k_SphereMesh;
    return {};
}

// Shared by name, so themes recolour reveal figures with every other voxel.
vx::MaterialId SharedMaterial(const std::string& i_Name)
{
    vx::RenderResources& resources = vx::RenderResources::Current();
    const vx::MaterialId found = resources.FindMaterial(i_Name);
    return found ? found : resources.CreateMaterial(i_Name);
}

// The baked figure (tools/voxbake's format) under a child "Root": voxels in fill order, one
// batch per shape and material, and the ordering side.
void BuildRevealVoxels(ConstructionTarget& io_Figure, const vx::JsonValue& i_Root, float i_VoxelSize)
{
    vx::World& world = vx::World::Current();
    vx::JsonObject root(i_Root);
    std::string format;
    root.Need("format", format);
    if (format != "voxloop.figure")
        i_Root.Child("format").Fail("\"voxloop.figure\"", "\"" + format + "\"");
    float bakedSize = 1.0f;
    root.Need("voxelSize", bakedSize);
    glm::vec3 side(0.0f);
    root.Need("OrderingSide", side);

    vx::GameObject* model = world.CreateTemplateChild("Root", io_Figure.gameObject());
    vx::GameObject* voxelsRoot = world.CreateTemplateChild("Voxels", model);
    voxelsRoot->transform()->SetLocalScale(glm::vec3(i_VoxelSize / bakedSize));

    struct Look
    {
        vx::VoxelBatchRenderer* batch;
        glm::vec4 color;
    };
    std::map<std::string, Look> looks;
    std::map<std::string, vx::VoxelBatchRenderer*> batches;
    const vx::JsonValue meshes = root.Required("meshes");
    for (std::size_t i = 0; i < meshes.ArraySize(); ++i)
    {
        vx::JsonObject mesh(meshes.At(i));
        std::string name, shape, material;
        glm::vec4 color(1.0f);
        mesh.Need("name", name);
        mesh.Need("shape", shape);
        mesh.Need("material", material);
        mesh.Need("color", color);
        if (!ShapeMesh(shape))
            mesh.Value().Child("shape").Fail("\"Cube\" or \"Sphere\"", "\"" + shape + "\"");
        vx::VoxelBatchRenderer*& batch = batches[shape + " " + material];
        if (!batch)
        {
            batch = world.CreateTemplateChild("Batch " + shape + " " + material, voxelsRoot)
                        ->AddComponent<vx::VoxelBatchRenderer>();
            batch->SetMesh(ShapeMesh(shape));
            batch->SetMaterial(SharedMaterial(material));
            batch->SetVoxelSize(bakedSize);
        }
        looks[name] = Look{batch, color};
    }

    const vx::JsonValue voxels = root.Required("Voxels");
    for (auto& [key, batch] : batches)
        batch->Voxels().reserve(voxels.ArraySize());
    for (std::size_t i = 0; i < voxels.ArraySize(); ++i)
    {
        vx::JsonObject entry(voxels.At(i));
        glm::vec3 position(0.0f);
        std::string meshName;
        bool outer = false;
        float distance = 0.0f;
        std::vector<int> neighbours;
        entry.Need("position", position);
        entry.Need("CurrentSharedMesh", meshName);
        entry.Need("isInTheOuterShell", outer);
        entry.Get("DistanceToSide", distance);
        entry.Get("neighbours", neighbours); // a reveal figure is never knocked apart
        auto look = looks.find(meshName);
        if (look == looks.end())
            entry.Value()
                .Child("CurrentSharedMesh")
                .Fail("the name of an entry of /meshes", "\"" + meshName + "\"");
        vx::GameObject* object = world.CreateTemplateChild("Voxel " + std::to_string(i), voxelsRoot);
        object->transform()->SetLocalPosition(position);
        auto* voxel = object->AddComponent<Voxel>();
        voxel->isInTheOuterShell = outer;
        voxel->DistanceToSide = distance;
        voxel->CurrentSharedMesh.color = look->second.color;
        vx::VoxelBatchRenderer* batch = look->second.batch;
        const auto index = static_cast<std::uint32_t>(batch->Voxels().size());
        // Hidden until built.
        batch->Voxels().push_back(vx::VoxelInstance{position, 1.0f, look->second.color, false});
        io_Figure.Voxels.push_back(voxel);
        io_Figure.SetVoxelInstance(io_Figure.Voxels.size() - 1, batch, index);
    }
    vx::GameObject* sideObject = world.CreateTemplateChild("OrderingSide", voxelsRoot);
    sideObject->transform()->SetLocalPosition(side);
    io_Figure.m_OrderingSide = sideObject->transform();
    io_Figure.m_Root = model->transform();
}

} // namespace

// A reveal figure is built from its baked voxels ("figure"), hidden until the grinder's
// voxels arrive.
void ConstructionTarget::ReadExtras(vx::PrefabFields& io_Fields)
{
    const vx::JsonValue kind = io_Fields.Value().Child("poolType");
    if (!TavroGamesSDKSlim::IsRevealFigure(poolType))
        kind.Fail("a reveal figure kind", kind.Describe());
    // A figure that unlocks nothing names a kind that is never locked: itself.
    if (!io_Fields.Value().Child("UnlockingPoolType"))
        UnlockingPoolType = poolType;
    const float voxelSize = PositiveNumber(io_Fields, "voxelSize", 1.0f);

    const vx::JsonValue figureName = io_Fields.Required("figure");
    const std::string name = figureName.AsString();
    std::string why;
    if (!vx::AssetStore::IsValidName(name, &why))
        figureName.Fail("the resource name of baked figure data", "\"" + name + "\" (" + why + ")");
    vx::AssetStore& store = vx::AssetStore::Current();
    if (!store.Exists(name))
        figureName.Fail("the resource name of baked figure data",
                        "\"" + name + "\" (no file " + store.PathOf(name, ".json") + ")");
    BuildRevealVoxels(*this, store.Json(name).Root(), voxelSize);
}

void RegisterRevealComponents()
{
    vx::RegisterComponent<ConstructionTarget>("ConstructionTarget");
    vx::RegisterComponent<Finish>("Finish");
    vx::RegisterComponent<PileTop>("PileTop");
    vx::RegisterComponent<Star>("Star");
}

VX_COMPONENT_FIELDS(ConstructionTarget)
VX_COMPONENT_FIELDS(Finish)
VX_COMPONENT_FIELDS(PileTop)
VX_COMPONENT_FIELDS(Star)

} // namespace Voxloop
