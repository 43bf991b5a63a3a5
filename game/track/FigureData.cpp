/*
 * Turns a figure's JSON into checked plain data, and that data into the objects of a figure
 * template. LoadFigureData fetches the document from the current asset store and hands it to
 * ReadFigureData, which replaces mesh names by indices into a list of distinct looks and checks
 * the neighbour indices. BuildFigureVoxels relies on those checks: it uses both kinds of index
 * without testing them and divides by the baked voxel size, so its data has to come through the
 * reader or meet the same rules.
 */
#include "game/track/FigureData.h"

#include "game/track/Target.h"
#include "game/track/Voxel.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/JsonValue.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"

#include <unordered_map>

namespace Voxloop
{

namespace
{

// An unknown shape gives an empty id, which the reader takes as the sign to reject the mesh. A new
// shape therefore needs an entry here before a file may use it.
vx::MeshId ShapeMesh(const std::string& i_Shape)
{
    if (i_Shape == "Cube")
        return vx::RenderResources::k_CubeMesh;
    if (i_Shape == "Sphere")
        return vx::RenderResources::k_SphereMesh;
    return {};
}

// Shared by name: themes recolour the material every figure uses.
vx::MaterialId SharedMaterial(const std::string& i_Name)
{
    vx::RenderResources& resources = vx::RenderResources::Current();
    const vx::MaterialId found = resources.FindMaterial(i_Name);
    return found ? found : resources.CreateMaterial(i_Name);
}

} // namespace

// Format and version are checked first, so a file of another version is refused before its other
// keys are read. The meshes come before the voxels because a voxel's mesh name is looked up in the
// map that they fill.
void ReadFigureData(const vx::JsonValue& i_Root, FigureData& o_Data)
{
    vx::JsonObject root(i_Root);
    std::string format;
    root.Need("format", format);
    if (format != k_FigureFormat)
        root.Value().Child("format").Fail(std::string("\"") + k_FigureFormat + "\"", "\"" + format + "\"");
    int version = 0;
    root.Need("version", version);
    if (version != k_FigureFormatVersion)
        root.Value().Child("version").Fail("version " + std::to_string(k_FigureFormatVersion),
                                           std::to_string(version));
    // Informational keys of older bakes (newer ones write them as "_" notes).
    for (const char* note : {"generatedBy", "source", "shellCount", "bounds"})
        root.Optional(note);

    // Everything is read into a local and moved out at the end, so a failed check, which throws,
    // leaves o_Data as it was.
    FigureData data;
    root.Need("name", data.name);
    root.Need("voxelSize", data.voxelSize);
    // The negated comparison also rejects NaN, which a plain test for zero or less would let
    // through.
    if (!(data.voxelSize > 0.0f))
        root.Value().Child("voxelSize").Fail("a positive number", std::to_string(data.voxelSize));
    root.Need("NeighbourDistanceTreshold", data.NeighbourDistanceTreshold);
    root.Need("OrderingSide", data.OrderingSide);

    // Meshes: name -> look and colour.
    std::unordered_map<std::string, std::pair<int, glm::vec4>> meshes;
    const vx::JsonValue meshList = root.Required("meshes");
    for (std::size_t i = 0, n = meshList.ArraySize(); i < n; ++i)
    {
        vx::JsonObject mesh(meshList.At(i));
        std::string name;
        FigureLook look;
        glm::vec4 color(1.0f);
        mesh.Need("name", name);
        mesh.Need("shape", look.shape);
        mesh.Need("material", look.material);
        mesh.Need("color", color);
        mesh.Finish();
        if (!ShapeMesh(look.shape))
            mesh.Value().Child("shape").Fail("\"Cube\" or \"Sphere\"", "\"" + look.shape + "\"");
        // The emplace below would keep the first entry and silently ignore a second one of the
        // same name, so a repeat is refused here.
        if (meshes.count(name))
            mesh.Value().Child("name").Fail("a mesh name not used before", "\"" + name + "\"");
        int index = -1;
        // Meshes that differ only in colour share a look, which keeps the number of batches down.
        // A red Cube and a blue Cube of one material both get index 0; a Sphere after them finds
        // no match and gets index 1.
        for (std::size_t l = 0; l < data.looks.size(); ++l)
            if (data.looks[l].shape == look.shape && data.looks[l].material == look.material)
                index = static_cast<int>(l);
        if (index < 0)
        {
            index = static_cast<int>(data.looks.size());
            data.looks.push_back(look);
        }
        meshes.emplace(name, std::make_pair(index, color));
    }

    const vx::JsonValue voxels = root.Required("Voxels");
    const std::size_t count = voxels.ArraySize();
    data.voxels.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        vx::JsonObject voxel(voxels.At(i));
        FigureVoxelData& v = data.voxels[i];
        voxel.Need("position", v.position);
        std::string meshName;
        voxel.Need("CurrentSharedMesh", meshName);
        auto it = meshes.find(meshName);
        // Fail throws, so the iterator is known to point at an entry when it is read below.
        if (it == meshes.end())
            voxel.Value()
                .Child("CurrentSharedMesh")
                .Fail("the name of an entry of /meshes", "\"" + meshName + "\"");
        v.look = it->second.first;
        v.color = it->second.second;
        voxel.Need("isInTheOuterShell", v.isInTheOuterShell);
        voxel.Need("DistanceToSide", v.DistanceToSide);
        voxel.Need("neighbours", v.neighbours);
        voxel.Finish();
        const vx::JsonValue list = voxel.Value().Child("neighbours");
        // The test is against the full count, not the voxels read so far, so a voxel may name a
        // later one. With 8 voxels, 0 to 7 pass while -1 and 8 fail.
        for (std::size_t k = 0; k < v.neighbours.size(); ++k)
            if (v.neighbours[k] < 0 || static_cast<std::size_t>(v.neighbours[k]) >= count)
                list.At(k).Fail("a voxel index from 0 to " + std::to_string(count - 1),
                                std::to_string(v.neighbours[k]));
    }
    // A file may leave the count out, but one that states it must agree with the length of the
    // list.
    if (const vx::JsonValue stated = root.Optional("voxelCount"))
        if (stated.AsInt() != static_cast<int>(count))
            stated.Fail("the number of entries of /Voxels (" + std::to_string(count) + ")",
                        std::to_string(stated.AsInt()));
    root.Finish();
    o_Data = std::move(data);
}

FigureData LoadFigureData(std::string_view i_ResourceName)
{
    FigureData data;
    ReadFigureData(vx::AssetStore::Current().Json(i_ResourceName).Root(), data);
    return data;
}

void BuildFigureVoxels(Target& io_Target, const FigureData& i_Data, const FigurePlacement& i_Placement)
{
    vx::World& world = vx::World::Current();
    vx::GameObject* figure = io_Target.gameObject();
    vx::GameObject* root = world.CreateTemplateChild("Voxels", figure);
    root->transform()->SetLocalPosition(i_Placement.position);
    root->transform()->SetLocalEuler(i_Placement.rotation);
    // Positions and sizes below the root stay in baked units, and this scale converts them. A
    // placement size of 0.1 over a baked size of 0.5 gives 0.2, so an edge of 0.5 comes out as
    // 0.1.
    root->transform()->SetLocalScale(glm::vec3(i_Placement.voxelSize / i_Data.voxelSize));

    // One batch per look, so a figure costs one draw call per look whatever its size.
    std::vector<vx::VoxelBatchRenderer*> batches;
    for (const FigureLook& look : i_Data.looks)
    {
        vx::GameObject* holder = world.CreateTemplateChild("Batch " + look.shape + " " + look.material, root);
        auto* batch = holder->AddComponent<vx::VoxelBatchRenderer>();
        batch->SetMesh(ShapeMesh(look.shape));
        batch->SetMaterial(SharedMaterial(look.material));
        batch->SetVoxelSize(i_Data.voxelSize);
        // Room for the whole figure covers the extreme case in which one look holds all the
        // voxels.
        batch->Voxels().reserve(i_Data.voxels.size());
        // Batches are added in the order of the looks, so a voxel's look index also picks its
        // batch.
        batches.push_back(batch);
    }

    std::vector<Voxel*> voxels;
    voxels.reserve(i_Data.voxels.size());
    for (std::size_t i = 0; i < i_Data.voxels.size(); ++i)
    {
        const FigureVoxelData& d = i_Data.voxels[i];
        vx::GameObject* object = world.CreateTemplateChild("Voxel " + std::to_string(i), root);
        object->transform()->SetLocalPosition(d.position);
        auto* voxel = object->AddComponent<Voxel>();
        voxel->m_Parent = &io_Target;
        voxel->isInTheOuterShell = d.isInTheOuterShell;
        voxel->DistanceToSide = d.DistanceToSide;
        voxel->CurrentSharedMesh.color = d.color;
        vx::VoxelBatchRenderer* batch = batches[static_cast<std::size_t>(d.look)];
        // The voxel's slot is the batch size before the push, so these two statements must keep
        // their order. Slots count per batch: voxels with looks 0, 1, 0 get slots 0, 0 and 1.
        voxel->SetBatch(batch, static_cast<std::uint32_t>(batch->Voxels().size()));
        batch->Voxels().push_back(vx::VoxelInstance{d.position, 1.0f, d.color, true});
        voxels.push_back(voxel);
    }
    // Linking needs a second pass, because a neighbour with a higher index has no object yet while
    // the first pass runs.
    for (std::size_t i = 0; i < voxels.size(); ++i)
    {
        const std::vector<int>& list = i_Data.voxels[i].neighbours;
        voxels[i]->neighbours.reserve(list.size());
        for (int n : list)
            voxels[i]->neighbours.push_back(voxels[static_cast<std::size_t>(n)]);
    }

    // The reference point hangs under the same root as the voxels, so it shares their position,
    // rotation and scale.
    vx::GameObject* side = world.CreateTemplateChild("OrderingSide", root);
    side->transform()->SetLocalPosition(i_Data.OrderingSide);

    io_Target.VoxelsRoot = root->transform();
    io_Target.m_OrderingSide = side->transform();
    io_Target.Voxels = std::move(voxels);
}

} // namespace Voxloop
