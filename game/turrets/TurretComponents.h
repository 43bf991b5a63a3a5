// Registers the turret side's components for templates: "Turret", "TurretVisual",
// "TurretBarrel", "Bullet", "HitParticle", "DisableTapVFX" and the figures' range probe
// "TurretActivator"; their fields are each component's Fields list. The engine's readers
// (trigger bodies, particle emitters, voxel models, mesh renderers) are platform/assets'.
// Depends on: platform/assets/FieldReader, game/turrets, game/track/TurretActivator.
#pragma once

namespace Voxloop
{

void RegisterTurretComponents();

} // namespace Voxloop
