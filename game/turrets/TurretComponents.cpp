/*
 * Makes the turret-side component types loadable from template files by name, so
 * RegisterTurretComponents has to run before a template that names one of them is read.
 */
#include "game/turrets/TurretComponents.h"

#include "game/track/Target.h"
#include "game/track/TurretActivator.h"
#include "game/turrets/Bullet.h"
#include "game/turrets/DisableTapVFX.h"
#include "game/turrets/HitParticle.h"
#include "game/turrets/Turret.h"
#include "game/turrets/TurretBarrel.h"
#include "game/turrets/TurretVisual.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/FieldRemap.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/render/MeshRenderer.h"

namespace Voxloop
{

void RegisterTurretComponents()
{
    // Stores a ReadComponent<T> function under the given string. Template files write that string
    // as the type, so changing it here breaks their entries. Running the function twice only
    // replaces the same entries.
    vx::RegisterComponent<Turret>("Turret");
    vx::RegisterComponent<TurretVisual>("TurretVisual");
    vx::RegisterComponent<TurretBarrel>("TurretBarrel");
    vx::RegisterComponent<Bullet>("Bullet");
    vx::RegisterComponent<HitParticle>("HitParticle");
    vx::RegisterComponent<DisableTapVFX>("DisableTapVFX");
    vx::RegisterComponent<TurretActivator>("TurretActivator");
}

VX_COMPONENT_FIELDS(Turret)
VX_COMPONENT_FIELDS(TurretVisual)
VX_COMPONENT_FIELDS(TurretBarrel)
VX_COMPONENT_FIELDS(Bullet)
VX_COMPONENT_FIELDS(HitParticle)
VX_COMPONENT_FIELDS(TurretActivator)

} // namespace Voxloop
