#include "game/track/TrackComponents.h"

#include "game/track/EndSlide.h"
#include "game/track/FigureData.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/TubePathNode.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "sdk/core/PoolType.h"

#include <string>

namespace Voxloop
{

namespace
{

using TavroGamesSDKSlim::ePoolType;

void RequireField(vx::PrefabFields& io_Fields, const char* i_Key, const char* i_What)
{
    const vx::JsonValue v = io_Fields.Value().Child(i_Key);
    if (!v || v.IsNull())
        v.Fail(i_What, "nothing");
}

void ReadLoopPart(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* part = io_Object.AddComponent<LoopPart>();
    io_Fields.Ref("NextLoopPart", part->NextLoopPart);
    io_Fields.Ref("PreviousLoopPart", part->PreviousLoopPart);
    RequireField(io_Fields, "splineComputer", "a reference to the segment's SplineComputer");
    io_Fields.Ref("splineComputer", part->splineComputer);
    io_Fields.Ref("End", part->End);
    RequireField(io_Fields, "m_ModelsRoot", "a reference to the parent of the model variants");
    io_Fields.Ref("m_ModelsRoot", part->m_ModelsRoot);
    io_Fields.Ref("m_Start", part->m_Start);
    io_Fields.Get("IsLast", part->IsLast);
    io_Fields.Ref("m_SplineMesh", part->m_SplineMesh);
    io_Fields.Ref("m_TurretsRoot", part->m_TurretsRoot);
    if (io_Fields.Get("m_InitialTurrets", part->m_InitialTurrets) && part->m_InitialTurrets < 0)
        io_Fields.Value()
            .Child("m_InitialTurrets")
            .Fail("an integer of at least 0", std::to_string(part->m_InitialTurrets));
}

void ReadTubePathNode(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* node = io_Object.AddComponent<TubePathNode>();
    if (io_Fields.Get("DurationToNextTube", node->DurationToNextTube) && node->DurationToNextTube < 0.0f)
        io_Fields.Value()
            .Child("DurationToNextTube")
            .Fail("seconds of at least 0", io_Fields.Value().Child("DurationToNextTube").Describe());
    io_Fields.Get("isCoinGiver", node->isCoinGiver);
}

void ReadTarget(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* target = io_Object.AddComponent<Target>();
    const vx::JsonValue kind = io_Fields.Required("m_PoolType");
    target->m_PoolType = static_cast<ePoolType>(kind.AsEnumIndex(TavroGamesSDKSlim::k_PoolTypeNames));
    if (!TavroGamesSDKSlim::IsRidingFigure(target->m_PoolType))
        kind.Fail("a riding figure kind", kind.Describe());

    if (const vx::JsonValue figure = io_Fields.Optional("figure"))
    {
        for (const char* key : {"VoxelsRoot", "m_OrderingSide"})
            if (const vx::JsonValue clash = io_Fields.Optional(key))
                clash.Fail("no reference (\"figure\" builds it)", clash.Describe());
        const std::string name = figure.AsString();
        std::string why;
        if (!vx::AssetStore::IsValidName(name, &why))
            figure.Fail("the resource name of baked figure data", "\"" + name + "\" (" + why + ")");
        vx::AssetStore& store = vx::AssetStore::Current();
        if (!store.Exists(name))
            figure.Fail("the resource name of baked figure data",
                        "\"" + name + "\" (no file " + store.PathOf(name, ".json") + ")");
        FigurePlacement placement;
        if (io_Fields.Get("voxelSize", placement.voxelSize) && !(placement.voxelSize > 0.0f))
            io_Fields.Value()
                .Child("voxelSize")
                .Fail("a positive number", io_Fields.Value().Child("voxelSize").Describe());
        io_Fields.Get("voxelsRotation", placement.rotation);
        io_Fields.Get("voxelsPosition", placement.position);
        BuildFigureVoxels(*target, LoadFigureData(name), placement);
    }
    else
    {
        for (const char* key : {"voxelSize", "voxelsRotation", "voxelsPosition"})
            if (const vx::JsonValue stray = io_Fields.Optional(key))
                stray.Fail("no value without \"figure\"", stray.Describe());
        io_Fields.Ref("VoxelsRoot", target->VoxelsRoot);
        io_Fields.Ref("m_OrderingSide", target->m_OrderingSide);
    }
    io_Fields.Ref("TurretTarget", target->TurretTarget);
    if (io_Fields.Get("VoxelScale", target->VoxelScale) && !(target->VoxelScale > 0.0f))
        io_Fields.Value()
            .Child("VoxelScale")
            .Fail("a positive number", io_Fields.Value().Child("VoxelScale").Describe());
    io_Fields.Ref("m_SplineFollower", target->m_SplineFollower);
    io_Fields.Ref("turretActivator", target->turretActivator);
}

void ReadVoxel(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* voxel = io_Object.AddComponent<Voxel>();
    io_Fields.Get("isInTheOuterShell", voxel->isInTheOuterShell);
    io_Fields.Get("DistanceToSide", voxel->DistanceToSide);
    io_Fields.Get("color", voxel->CurrentSharedMesh.color);
    io_Fields.RefList("neighbours", voxel->neighbours);
}

void ReadVoxelDropper(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* dropper = io_Object.AddComponent<VoxelDropper>();
    io_Fields.Ref("m_MeshFilter", dropper->m_MeshFilter);
}

void ReadEndSlide(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* slide = io_Object.AddComponent<EndSlide>();
    RequireField(io_Fields, "ExitPosition", "a reference to the point leaving figures move to");
    io_Fields.Ref("ExitPosition", slide->ExitPosition);
    io_Fields.Ref("m_SplineFollower", slide->m_SplineFollower);
}

} // namespace

void RegisterTrackComponents()
{
    vx::ComponentRegistry::Register("LoopPart", &ReadLoopPart);
    vx::ComponentRegistry::Register("TubePathNode", &ReadTubePathNode);
    vx::ComponentRegistry::Register("Target", &ReadTarget);
    vx::ComponentRegistry::Register("Voxel", &ReadVoxel);
    vx::ComponentRegistry::Register("VoxelDropper", &ReadVoxelDropper);
    vx::ComponentRegistry::Register("EndSlide", &ReadEndSlide);
}

} // namespace Voxloop
