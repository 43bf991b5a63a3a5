// The meshes, materials and textures of one world, addressed by id and by name. A world
// service (World::Service<RenderResources>()), so every test's world starts with only the
// built-ins. Renderers read it at draw time and cache GPU copies by revision.
// Depends on: RenderTypes, Mesh, Material, World (IWorldService).
#pragma once

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

struct TextureData
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, top row first
    bool linearFilter = true;
    bool repeat = false; // clamp to edge otherwise
};

class RenderResources final : public IWorldService
{
public:
    // Built-ins, present in every world.
    static constexpr MeshId k_CubeMesh{1};
    static constexpr MeshId k_QuadMesh{2};
    static constexpr MeshId k_SphereMesh{3};
    static constexpr MeshId k_GrowingBarMesh{4};
    static constexpr MaterialId k_DefaultMaterial{1}; // lit white

    RenderResources();
    ~RenderResources() override;

    // The current world's resources.
    static RenderResources& Current();

    // ---- meshes -------------------------------------------------------------------
    // Returns an empty id (and says why in o_Error when given) for inconsistent data.
    MeshId CreateMesh(std::string i_Name, MeshData i_Data, std::string* o_Error = nullptr);
    // Replaces the data of an existing mesh (a rebuilt tube, a re-baked model).
    bool UpdateMesh(MeshId i_Id, MeshData i_Data, std::string* o_Error = nullptr);
    void DestroyMesh(MeshId i_Id);
    const MeshData* Mesh(MeshId i_Id) const;
    std::uint64_t MeshRevision(MeshId i_Id) const;
    // By name: the built-ins are "Cube", "Quad", "Sphere" and "GrowingBar"; empty when nothing has that name.
    MeshId FindMesh(std::string_view i_Name) const;
    std::uint32_t MeshSlotCount() const { return static_cast<std::uint32_t>(m_Meshes.size()); }

    // ---- materials ----------------------------------------------------------------
    MaterialId CreateMaterial(std::string i_Name, eShader i_Shader = eShader::Lit);
    // A private copy for one renderer (named "<name> (Instance)"), so a per-object fade
    // or tint does not recolour every user of the shared material.
    MaterialId InstantiateMaterial(MaterialId i_Source);
    vx::Material* Material(MaterialId i_Id);
    const vx::Material* Material(MaterialId i_Id) const;
    // First material of that name (shared materials are looked up by name by themes).
    MaterialId FindMaterial(std::string_view i_Name) const;
    // The shared material of that name, made (lit white) by the first asset that names it, so
    // that a theme's recolouring by name reaches every object that uses it.
    MaterialId SharedMaterial(std::string_view i_Name);
    std::uint32_t MaterialSlotCount() const { return static_cast<std::uint32_t>(m_Materials.size()); }

    // ---- textures -----------------------------------------------------------------
    TextureId CreateTexture(std::string i_Name, TextureData i_Data, std::string* o_Error = nullptr);
    bool UpdateTexture(TextureId i_Id, TextureData i_Data, std::string* o_Error = nullptr);
    void DestroyTexture(TextureId i_Id);
    const TextureData* Texture(TextureId i_Id) const;
    std::uint64_t TextureRevision(TextureId i_Id) const;
    TextureId FindTexture(std::string_view i_Name) const;

    // Bumped when a mesh or texture is destroyed: backends then drop their stale copies.
    std::uint64_t DestroyStamp() const { return m_DestroyStamp; }

private:
    struct MeshSlot
    {
        std::string name;
        MeshData data;
        std::uint64_t revision = 0;
        bool alive = false;
    };
    struct TextureSlot
    {
        std::string name;
        TextureData data;
        std::uint64_t revision = 0;
        bool alive = false;
    };

    std::vector<std::unique_ptr<MeshSlot>> m_Meshes;
    std::vector<std::unique_ptr<vx::Material>> m_Materials;
    std::vector<std::unique_ptr<TextureSlot>> m_Textures;
    std::uint64_t m_DestroyStamp = 0;
};

} // namespace vx
