/*
 * Turns a baked figure's JSON into a FigureData, failing on the exact field that breaks a rule.
 * Meshes are read before voxels because voxels refer to them by name; that name is resolved at
 * load into a color and an index into the list of distinct looks. LoadFigureData takes the
 * document from the asset store, and LoadFigureDataNamedBy first checks the name held by another
 * file's field.
 */
#include "platform/assets/FigureData.h"

#include "platform/assets/AssetStore.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"

#include <unordered_map>
#include <utility>

namespace vx
{

void ReadFigureData(const JsonValue& i_Root, FigureData& o_Data)
{
    JsonObject root(i_Root);
    std::string format;
    root.Need("format", format);
    if (format != k_FigureFormat)
        root.Value().Child("format").Fail(std::string("\"") + k_FigureFormat + "\"", "\"" + format + "\"");
    int version = 0;
    root.Need("version", version);
    // Must match exactly: older and newer versions are both refused.
    if (version != k_FigureFormatVersion)
        root.Value().Child("version").Fail("version " + std::to_string(k_FigureFormatVersion),
                                           std::to_string(version));
    // Informational keys of older bakes (newer ones write them as "_" notes).
    for (const char* note : {"generatedBy", "source", "shellCount", "bounds"})
        root.Optional(note);

    // Everything is read into this local and moved out at the end, so a failed read leaves o_Data
    // as it was.
    FigureData data;
    root.Need("name", data.name);
    root.Need("voxelSize", data.voxelSize);
    // Written as a negated comparison so that NaN would fail too.
    if (!(data.voxelSize > 0.0f))
        root.Value().Child("voxelSize").Fail("a positive number", std::to_string(data.voxelSize));
    root.Need("NeighbourDistanceTreshold", data.NeighbourDistanceTreshold);
    root.Need("OrderingSide", data.OrderingSide);

    // Meshes: name -> look and colour.
    std::unordered_map<std::string, std::pair<int, glm::vec4>> meshes;
    const JsonValue meshList = root.Required("meshes");
    for (std::size_t i = 0, n = meshList.ArraySize(); i < n; ++i)
    {
        JsonObject mesh(meshList.At(i));
        std::string name;
        FigureLook look;
        glm::vec4 color(1.0f);
        mesh.Need("name", name);
        mesh.Need("shape", look.shape);
        mesh.Need("material", look.material);
        mesh.Need("color", color);
        mesh.Finish();
        if (look.shape != "Cube" && look.shape != "Sphere")
            mesh.Value().Child("shape").Fail("\"Cube\" or \"Sphere\"", "\"" + look.shape + "\"");
        if (meshes.count(name))
            mesh.Value().Child("name").Fail("a mesh name not used before", "\"" + name + "\"");
        int index = -1;
        // Color is not part of a look. A red and a blue cube of one material share index 0, and a
        // sphere of that material gets index 1; the color travels with each voxel instead.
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

    const JsonValue voxels = root.Required("Voxels");
    const std::size_t count = voxels.ArraySize();
    // An empty figure gives the turrets nothing to knock off and a reveal figure no slot to fill.
    if (count == 0)
        voxels.Fail("at least 1 voxel", "none");
    // Tested before the resize, so an oversized list is refused without allocating its voxels.
    if (count > k_MaxFigureVoxels)
        voxels.Fail("at most " + std::to_string(k_MaxFigureVoxels) + " voxels", std::to_string(count));
    // Keeps the file's order, because neighbours refer to voxels by their position in this list.
    data.voxels.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        JsonObject voxel(voxels.At(i));
        FigureVoxelData& v = data.voxels[i];
        voxel.Need("position", v.position);
        std::string meshName;
        voxel.Need("CurrentSharedMesh", meshName);
        auto it = meshes.find(meshName);
        // Meshes must therefore be listed under the exact name the voxel uses; there is no
        // fallback look.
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
        // Fetched again as a JSON value so that the failures below can point at the list or at the
        // single entry.
        const JsonValue list = voxel.Value().Child("neighbours");
        if (v.neighbours.size() > k_MaxVoxelNeighbours)
            list.Fail("at most " + std::to_string(k_MaxVoxelNeighbours) + " neighbours",
                      std::to_string(v.neighbours.size()));
        // Compared with the full count, since a neighbour may be a voxel not read yet. With 10
        // voxels, 0 to 9 pass and -1 or 10 fails.
        for (std::size_t k = 0; k < v.neighbours.size(); ++k)
            if (v.neighbours[k] < 0 || static_cast<std::size_t>(v.neighbours[k]) >= count)
                list.At(k).Fail("a voxel index from 0 to " + std::to_string(count - 1),
                                std::to_string(v.neighbours[k]));
    }
    // The stated count may be left out, but when present it has to agree with the list, which
    // exposes a file whose voxels were cut or edited.
    if (const JsonValue stated = root.Optional("voxelCount"))
        if (stated.AsInt() != static_cast<int>(count))
            stated.Fail("the number of entries of /Voxels (" + std::to_string(count) + ")",
                        std::to_string(stated.AsInt()));
    root.Finish();
    o_Data = std::move(data);
}

FigureData LoadFigureData(std::string_view i_ResourceName)
{
    FigureData data;
    // The store caches the parsed JSON, not the figure: each call builds a new FigureData that the
    // caller owns and may change.
    ReadFigureData(AssetStore::Current().Json(i_ResourceName).Root(), data);
    return data;
}

FigureData LoadFigureDataNamedBy(const JsonValue& i_Field)
{
    const std::string name = i_Field.AsString();
    std::string why;
    // Name and file are checked here, ahead of the store's own checks, so the error names the
    // field that holds the bad reference.
    if (!AssetStore::IsValidName(name, &why))
        i_Field.Fail("the resource name of baked figure data", "\"" + name + "\" (" + why + ")");
    AssetStore& store = AssetStore::Current();
    if (!store.Exists(name))
        i_Field.Fail("the resource name of baked figure data",
                     "\"" + name + "\" (no file " + store.PathOf(name, ".json") + ")");
    return LoadFigureData(name);
}

} // namespace vx
