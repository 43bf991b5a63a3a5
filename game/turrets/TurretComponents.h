// Template readers for the turret side: the turret, its visuals, barrels, bullets, the hit and
// tap effects, the figures' range probe, and the voxel models they are drawn with.
// Depends on: platform/assets (ComponentRegistry, PrefabFields), platform/render, game/turrets.
#pragma once

namespace Voxloop
{

// Registers, with their fields (references are {"ref": path}):
//   Turret:          m_TurretRotationCenter, m_Collider (refs), m_IsOppositeSide,
//                    m_TurretVisuals [refs], m_UpdateParticles (ref)
//   TurretVisual:    m_Muzzles, m_Barrels, m_ActivationRenderers, m_Bullets [refs]
//   TurretBarrel:    m_RecoilPosition (ref)
//   Bullet:          renderers [refs]
//   HitParticle:     m_PoolType (an ePoolType name)
//   DisableTapVFX:   no fields
//   TurretActivator: m_Target, m_Collider (refs)
//   VoxelModel:      model (a baked voxel model, "figures/Turrets/TurretHead0"), voxelSize,
//                    material ("Voxel" default); drawn as one instanced batch
//   MeshRenderer, ParticleEmitter (when nothing else registered them): mesh ("Cube" | "Sphere"
//                    | "Quad"), color; count, speedMin, speedMax, lifetimeMin, lifetimeMax,
//                    colorStart, colorEnd, sizeStart, sizeEnd, spreadAngle, playOnEnable,
//                    unscaledTime
// and the trigger bodies (vx::RegisterPhysicsComponents).
void RegisterTurretComponents();

} // namespace Voxloop
