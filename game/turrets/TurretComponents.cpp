#include "game/turrets/TurretComponents.h"

#include "game/track/Target.h"
#include "game/track/TurretActivator.h"
#include "game/turrets/Bullet.h"
#include "game/turrets/DisableTapVFX.h"
#include "game/turrets/HitParticle.h"
#include "game/turrets/Turret.h"
#include "game/turrets/TurretBarrel.h"
#include "game/turrets/TurretVisual.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/FieldRemap.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "sdk/core/PoolType.h"

#include <array>
#include <string>

namespace Voxloop
{

namespace
{

vx::MeshId ReadMeshName(vx::PrefabFields& io_Fields, const char* i_Key)
{
    static constexpr std::array<const char*, 3> k_Meshes = {"Cube", "Quad", "Sphere"};
    static constexpr std::array<vx::MeshId, 3> k_Ids = {
        vx::RenderResources::k_CubeMesh, vx::RenderResources::k_QuadMesh, vx::RenderResources::k_SphereMesh};
    const vx::JsonValue v = io_Fields.Optional(i_Key);
    return k_Ids[static_cast<std::size_t>(v ? v.AsEnumIndex(k_Meshes) : 0)];
}

vx::MaterialId ReadMaterialName(vx::PrefabFields& io_Fields)
{
    std::string name;
    if (!io_Fields.Get("material", name))
        return vx::RenderResources::k_DefaultMaterial;
    vx::RenderResources& resources = vx::RenderResources::Current();
    vx::MaterialId id = resources.FindMaterial(name);
    // Named materials are shared: the first template that names one creates it (lit white);
    // themes recolour it by name.
    return id ? id : resources.CreateMaterial(name);
}

void ReadVoxelModel(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    std::string model;
    io_Fields.Need("model", model);
    float voxelSize = 1.0f;
    io_Fields.Get("voxelSize", voxelSize);
    if (!(voxelSize > 0.0f))
        io_Fields.Value().Child("voxelSize").Fail("a size above 0");
    const vx::MaterialId material = ReadMaterialName(io_Fields);
    if (!vx::AssetStore::Current().Exists(model))
        io_Fields.Value().Child("model").Fail("the resource name of a baked voxel model",
                                              "\"" + model + "\"");

    const vx::JsonValue root = vx::AssetStore::Current().Json(model).Root();
    if (root.Child("format").AsString() != "voxloop.figure")
        root.Child("format").Fail("\"voxloop.figure\"");
    const vx::JsonValue meshes = root.Child("meshes");
    const vx::JsonValue voxels = root.Child("Voxels");
    const std::size_t meshCount = meshes.ArraySize();
    std::vector<std::string> names(meshCount);
    std::vector<glm::vec4> colours(meshCount);
    for (std::size_t i = 0; i < meshCount; ++i)
    {
        names[i] = meshes.At(i).Child("name").AsString();
        colours[i] = meshes.At(i).Child("color").AsColor();
    }

    auto* batch = io_Object.AddComponent<vx::VoxelBatchRenderer>();
    batch->SetMesh(vx::RenderResources::k_CubeMesh);
    batch->SetMaterial(material);
    batch->SetVoxelSize(voxelSize);
    const std::size_t n = voxels.ArraySize();
    batch->Voxels().reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const vx::JsonValue v = voxels.At(i);
        vx::VoxelInstance instance;
        instance.localPosition = v.Child("position").AsVec3() * voxelSize;
        instance.scale = 1.0f;
        const std::string look = v.Child("CurrentSharedMesh").AsString();
        std::size_t m = 0;
        while (m < meshCount && names[m] != look)
            ++m;
        if (m == meshCount)
            v.Child("CurrentSharedMesh").Fail("the name of one of the model's meshes");
        instance.color = colours[m];
        // Inner voxels of a prop are never seen.
        instance.visible = v.Child("isInTheOuterShell").AsBool();
        batch->Voxels().push_back(instance);
    }
}

void ReadMeshRenderer(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* renderer = io_Object.AddComponent<vx::MeshRenderer>();
    renderer->SetMesh(ReadMeshName(io_Fields, "mesh"));
    renderer->SetSharedMaterial(ReadMaterialName(io_Fields));
    glm::vec4 colour(1.0f);
    if (io_Fields.Get("color", colour))
        renderer->SetColor(colour);
}

void ReadParticleEmitter(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* emitter = io_Object.AddComponent<vx::ParticleEmitter>();
    vx::ParticleBurstSettings& s = emitter->Settings();
    int count = static_cast<int>(s.count);
    if (io_Fields.Get("count", count) && count < 0)
        io_Fields.Value().Child("count").Fail("a count of at least 0");
    s.count = static_cast<std::uint32_t>(count);
    io_Fields.Get("speedMin", s.speedMin);
    io_Fields.Get("speedMax", s.speedMax);
    io_Fields.Get("lifetimeMin", s.lifetimeMin);
    io_Fields.Get("lifetimeMax", s.lifetimeMax);
    io_Fields.Get("colorStart", s.colorStart);
    io_Fields.Get("colorEnd", s.colorEnd);
    io_Fields.Get("sizeStart", s.sizeStart);
    io_Fields.Get("sizeEnd", s.sizeEnd);
    io_Fields.Get("spreadAngle", s.spreadAngle);
    io_Fields.Get("gravity", s.gravity);
    s.mesh = ReadMeshName(io_Fields, "mesh");
    bool flag = emitter->PlayOnEnable();
    io_Fields.Get("playOnEnable", flag);
    emitter->SetPlayOnEnable(flag);
    flag = emitter->UseUnscaledTime();
    io_Fields.Get("unscaledTime", flag);
    emitter->SetUseUnscaledTime(flag);
}

} // namespace

void RegisterTurretComponents()
{
    vx::RegisterPhysicsComponents();
    vx::RegisterComponent<Turret>("Turret");
    vx::RegisterComponent<TurretVisual>("TurretVisual");
    vx::RegisterComponent<TurretBarrel>("TurretBarrel");
    vx::RegisterComponent<Bullet>("Bullet");
    vx::RegisterComponent<HitParticle>("HitParticle");
    vx::RegisterComponent<DisableTapVFX>("DisableTapVFX");
    vx::RegisterComponent<TurretActivator>("TurretActivator");
    vx::ComponentRegistry::Register("VoxelModel", &ReadVoxelModel);
    if (!vx::ComponentRegistry::Find("MeshRenderer"))
        vx::ComponentRegistry::Register("MeshRenderer", &ReadMeshRenderer);
    if (!vx::ComponentRegistry::Find("ParticleEmitter"))
        vx::ComponentRegistry::Register("ParticleEmitter", &ReadParticleEmitter);
}

VX_COMPONENT_FIELDS(Turret)
VX_COMPONENT_FIELDS(TurretVisual)
VX_COMPONENT_FIELDS(TurretBarrel)
VX_COMPONENT_FIELDS(Bullet)
VX_COMPONENT_FIELDS(HitParticle)
VX_COMPONENT_FIELDS(TurretActivator)

} // namespace Voxloop
