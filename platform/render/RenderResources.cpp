/*
 * Owns a world's meshes, materials and textures in three append-only lists, where an id is the
 * list position plus one. Creating or updating a mesh or texture validates the data first and then
 * stamps the slot with a new revision, which tells a cached copy that it is out of date.
 * Destroying one empties its slot but keeps the place, so ids are never reused and an old id
 * cannot reach a newer resource. Materials have no destroy step here.
 */
#include "platform/render/RenderResources.h"

#include <atomic>

namespace vx
{

// The first value handed out is 1, which leaves 0 free to mean "no such slot" in the revision
// getters. One atomic counter serves all callers, so two resources never share a number.
std::uint64_t NextRenderRevision()
{
    static std::atomic<std::uint64_t> s_Revision{0};
    return ++s_Revision;
}

namespace
{
std::string ValidateTexture(const TextureData& i_Data)
{
    if (i_Data.width <= 0 || i_Data.height <= 0)
        return "size: expected positive width and height, found " + std::to_string(i_Data.width) + "x" +
               std::to_string(i_Data.height);
    // Widening before multiplying avoids int overflow for large sizes. A 2x3 texture needs 24
    // bytes.
    const std::size_t want =
        static_cast<std::size_t>(i_Data.width) * static_cast<std::size_t>(i_Data.height) * 4;
    if (i_Data.rgba.size() != want)
        return "rgba: expected " + std::to_string(want) + " bytes, found " +
               std::to_string(i_Data.rgba.size());
    return {};
}

// Id 1 maps to index 0; id 0 and ids past the end give null. Destroyed slots are still returned,
// so mesh and texture callers must check alive themselves. The pointer survives later creations
// because the list holds unique_ptrs, and growth moves those, not the objects.
template <class Slots>
auto* SlotAt(Slots& i_Slots, std::uint32_t i_Id)
{
    using Ptr = decltype(i_Slots[0].get());
    if (i_Id == 0 || i_Id > i_Slots.size())
        return static_cast<Ptr>(nullptr);
    return i_Slots[i_Id - 1].get();
}
} // namespace

// The order is fixed by the id constants in the header: Cube must become mesh 1, Quad 2, Sphere 3,
// GrowingBar 4, and Default material 1. Insert nothing before or between them.
RenderResources::RenderResources()
{
    CreateMesh("Cube", MakeCubeMesh());
    CreateMesh("Quad", MakeQuadMesh());
    CreateMesh("Sphere", MakeSphereMesh());
    CreateMesh("GrowingBar", MakeGrowingBarMesh());
    CreateMaterial("Default", eShader::Lit);
}

RenderResources::~RenderResources() = default;

RenderResources& RenderResources::Current()
{
    return World::Current().Service<RenderResources>();
}

// ---- meshes -------------------------------------------------------------------------

MeshId RenderResources::CreateMesh(std::string i_Name, MeshData i_Data, std::string* o_Error)
{
    // Validation comes before the move of i_Name, so the message can still quote it.
    if (std::string err = i_Data.Validate(); !err.empty())
    {
        if (o_Error)
            *o_Error = "mesh \"" + i_Name + "\": " + err;
        return {};
    }
    auto slot = std::make_unique<MeshSlot>();
    slot->name = std::move(i_Name);
    slot->data = std::move(i_Data);
    slot->revision = NextRenderRevision();
    slot->alive = true;
    m_Meshes.push_back(std::move(slot));
    // The size after the push is the new slot's index plus one, hence its id.
    return MeshId{static_cast<std::uint32_t>(m_Meshes.size())};
}

bool RenderResources::UpdateMesh(MeshId i_Id, MeshData i_Data, std::string* o_Error)
{
    MeshSlot* slot = SlotAt(m_Meshes, i_Id.value);
    if (!slot || !slot->alive)
    {
        if (o_Error)
            *o_Error = "mesh " + std::to_string(i_Id.value) + ": no such mesh";
        return false;
    }
    // Checked before the slot is touched: rejected data leaves the old mesh and its revision in
    // place.
    if (std::string err = i_Data.Validate(); !err.empty())
    {
        if (o_Error)
            *o_Error = "mesh \"" + slot->name + "\": " + err;
        return false;
    }
    slot->data = std::move(i_Data);
    slot->revision = NextRenderRevision();
    return true;
}

void RenderResources::DestroyMesh(MeshId i_Id)
{
    if (MeshSlot* slot = SlotAt(m_Meshes, i_Id.value); slot && slot->alive)
    {
        // The slot stays in the list, dead and with its data released, so other ids keep their
        // meaning. The new revision marks this mesh as changed, and the stamp, drawn afterwards,
        // signals that something was destroyed.
        slot->alive = false;
        slot->data = MeshData{};
        slot->revision = NextRenderRevision();
        m_DestroyStamp = NextRenderRevision();
    }
}

const MeshData* RenderResources::Mesh(MeshId i_Id) const
{
    const MeshSlot* slot = SlotAt(m_Meshes, i_Id.value);
    return slot && slot->alive ? &slot->data : nullptr;
}

// Also answers for a destroyed mesh, with the revision set at its destruction; 0 means the id was
// never given out.
std::uint64_t RenderResources::MeshRevision(MeshId i_Id) const
{
    const MeshSlot* slot = SlotAt(m_Meshes, i_Id.value);
    return slot ? slot->revision : 0;
}

// Names need not be unique: the live mesh with the lowest id wins. Destroyed slots keep their
// name, so the alive test is what hides them.
MeshId RenderResources::FindMesh(std::string_view i_Name) const
{
    for (std::size_t i = 0; i < m_Meshes.size(); ++i)
        if (m_Meshes[i]->alive && m_Meshes[i]->name == i_Name)
            return MeshId{static_cast<std::uint32_t>(i + 1)};
    return {};
}

// ---- materials ----------------------------------------------------------------------

MaterialId RenderResources::CreateMaterial(std::string i_Name, eShader i_Shader)
{
    // The vx:: prefix is needed because the member function Material hides the type's name inside
    // this class.
    m_Materials.push_back(std::make_unique<vx::Material>(std::move(i_Name), i_Shader));
    return MaterialId{static_cast<std::uint32_t>(m_Materials.size())};
}

MaterialId RenderResources::InstantiateMaterial(MaterialId i_Source)
{
    const vx::Material* source = Material(i_Source);
    if (!source)
        return {};
    auto copy = std::make_unique<vx::Material>(*source);
    // The suffix also keeps copies out of lookups: a search for "Glow" does not match "Glow
    // (Instance)".
    copy->SetName(source->Name() + " (Instance)"); // also takes a fresh revision
    m_Materials.push_back(std::move(copy));
    return MaterialId{static_cast<std::uint32_t>(m_Materials.size())};
}

vx::Material* RenderResources::Material(MaterialId i_Id)
{
    return SlotAt(m_Materials, i_Id.value);
}

const vx::Material* RenderResources::Material(MaterialId i_Id) const
{
    return SlotAt(m_Materials, i_Id.value);
}

MaterialId RenderResources::FindMaterial(std::string_view i_Name) const
{
    for (std::size_t i = 0; i < m_Materials.size(); ++i)
        if (m_Materials[i]->Name() == i_Name)
            return MaterialId{static_cast<std::uint32_t>(i + 1)};
    return {};
}

// The first call for a name creates the material and later calls return the same id, as long as it
// is not renamed.
MaterialId RenderResources::SharedMaterial(std::string_view i_Name)
{
    const MaterialId found = FindMaterial(i_Name);
    return found ? found : CreateMaterial(std::string(i_Name));
}

// ---- textures -----------------------------------------------------------------------

TextureId RenderResources::CreateTexture(std::string i_Name, TextureData i_Data, std::string* o_Error)
{
    // Nothing is stored for bad data, so a failed call uses up no id.
    if (std::string err = ValidateTexture(i_Data); !err.empty())
    {
        if (o_Error)
            *o_Error = "texture \"" + i_Name + "\": " + err;
        return {};
    }
    auto slot = std::make_unique<TextureSlot>();
    slot->name = std::move(i_Name);
    slot->data = std::move(i_Data);
    slot->revision = NextRenderRevision();
    slot->alive = true;
    m_Textures.push_back(std::move(slot));
    return TextureId{static_cast<std::uint32_t>(m_Textures.size())};
}

// Id and name survive the update; filter and repeat flags are replaced along with the pixels,
// since they are part of TextureData.
bool RenderResources::UpdateTexture(TextureId i_Id, TextureData i_Data, std::string* o_Error)
{
    TextureSlot* slot = SlotAt(m_Textures, i_Id.value);
    if (!slot || !slot->alive)
    {
        if (o_Error)
            *o_Error = "texture " + std::to_string(i_Id.value) + ": no such texture";
        return false;
    }
    if (std::string err = ValidateTexture(i_Data); !err.empty())
    {
        if (o_Error)
            *o_Error = "texture \"" + slot->name + "\": " + err;
        return false;
    }
    slot->data = std::move(i_Data);
    slot->revision = NextRenderRevision();
    return true;
}

// Works as DestroyMesh does; an unknown or already destroyed id changes nothing, not even the
// stamp.
void RenderResources::DestroyTexture(TextureId i_Id)
{
    if (TextureSlot* slot = SlotAt(m_Textures, i_Id.value); slot && slot->alive)
    {
        slot->alive = false;
        slot->data = TextureData{};
        slot->revision = NextRenderRevision();
        m_DestroyStamp = NextRenderRevision();
    }
}

// The address stays the same across UpdateTexture, which assigns into the slot, but the contents
// change under a held pointer.
const TextureData* RenderResources::Texture(TextureId i_Id) const
{
    const TextureSlot* slot = SlotAt(m_Textures, i_Id.value);
    return slot && slot->alive ? &slot->data : nullptr;
}

std::uint64_t RenderResources::TextureRevision(TextureId i_Id) const
{
    const TextureSlot* slot = SlotAt(m_Textures, i_Id.value);
    return slot ? slot->revision : 0;
}

TextureId RenderResources::FindTexture(std::string_view i_Name) const
{
    for (std::size_t i = 0; i < m_Textures.size(); ++i)
        if (m_Textures[i]->alive && m_Textures[i]->name == i_Name)
            return TextureId{static_cast<std::uint32_t>(i + 1)};
    return {};
}

} // namespace vx
