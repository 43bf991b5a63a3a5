/*
 * Makes the track's components known to the template loader and finishes the loading of a figure's
 * entry. ReadExtras expects the plain fields to be read already, since it tests m_PoolType first.
 * It then takes one of two routes, building the voxels from baked data or keeping the hierarchy
 * the entry references, and reports keys that mix the two.
 */
#include "game/track/TrackComponents.h"

#include "game/track/EndSlide.h"
#include "game/track/FigureVoxels.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/TubePathNode.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/FieldRemap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "sdk/core/PoolType.h"

#include <string>

namespace Voxloop
{

// A figure template names its baked voxels ("figure") and how they stand under it, or
// references a voxel hierarchy of its own.
void Target::ReadExtras(vx::PrefabFields& io_Fields)
{
    const vx::JsonValue kind = io_Fields.Value().Child("m_PoolType");
    // The pool enum also holds kinds that are not figures, such as the dropper and hit effect that
    // Voxel takes from the pool.
    if (!TavroGamesSDKSlim::IsRidingFigure(m_PoolType))
        kind.Fail("a riding figure kind", kind.Describe());

    const vx::JsonValue figure = io_Fields.Optional("figure");
    if (!figure)
    {
        // These keys matter only to the builder, so without "figure" they would be ignored
        // unnoticed.
        for (const char* key : {"voxelSize", "voxelsRotation", "voxelsPosition"})
            if (const vx::JsonValue stray = io_Fields.Optional(key))
                stray.Fail("no value without \"figure\"", stray.Describe());
        return;
    }
    // The builder supplies both, so a reference given here would be overwritten.
    for (const char* key : {"VoxelsRoot", "m_OrderingSide"})
        if (const vx::JsonValue clash = io_Fields.Optional(key))
            clash.Fail("no reference (\"figure\" builds it)", clash.Describe());
    const vx::FigureData data = vx::LoadFigureDataNamedBy(figure);
    FigurePlacement placement;
    // Written as a negated comparison so that NaN fails too, which a test for <= 0 would let
    // through.
    if (io_Fields.Get("voxelSize", placement.voxelSize) && !(placement.voxelSize > 0.0f))
        io_Fields.Value()
            .Child("voxelSize")
            .Fail("a positive number", io_Fields.Value().Child("voxelSize").Describe());
    io_Fields.Get("voxelsRotation", placement.rotation);
    io_Fields.Get("voxelsPosition", placement.position);
    m_OrderingSide = BuildFigureVoxels(*this, data, placement);
}

void RegisterTrackComponents()
{
    vx::RegisterComponent<LoopPart>("LoopPart");
    vx::RegisterComponent<TubePathNode>("TubePathNode");
    vx::RegisterComponent<Target>("Target");
    vx::RegisterComponent<Voxel>("Voxel");
    vx::RegisterComponent<VoxelDropper>("VoxelDropper");
    vx::RegisterComponent<EndSlide>("EndSlide");
}

// These are the same six types as registered above; keep the two lists in step.
VX_COMPONENT_FIELDS(LoopPart)
VX_COMPONENT_FIELDS(TubePathNode)
VX_COMPONENT_FIELDS(Target)
VX_COMPONENT_FIELDS(Voxel)
VX_COMPONENT_FIELDS(VoxelDropper)
VX_COMPONENT_FIELDS(EndSlide)

} // namespace Voxloop
