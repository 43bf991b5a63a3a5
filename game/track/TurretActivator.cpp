/*
 * Passes the contacts of a figure's trigger probe on to turret spots. An event leads from the
 * volume up to its TurretSpot, which is then given the figure found by OwnTarget. The handlers are
 * subscribed only while the component is enabled, and the probe handle has to be resolved in Awake
 * before that.
 */
#include "game/track/TurretActivator.h"

#include "game/track/Target.h"
#include "game/track/TurretSpot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"

namespace Voxloop
{

void TurretActivator::Awake()
{
    if (!m_Collider)
        m_Collider.Reset(gameObject()->GetComponent<vx::TriggerProbe>());
}

// The component goes first so that its handlers are in place when the probe starts to report.
void TurretActivator::Enable()
{
    SetEnabled(true);
    if (vx::TriggerProbe* probe = m_Collider.Get())
        probe->SetEnabled(true);
}

// The handlers come off first, so an exit reported while the probe shuts down does not reach the
// turret.
void TurretActivator::Disable()
{
    SetEnabled(false);
    if (vx::TriggerProbe* probe = m_Collider.Get())
        probe->SetEnabled(false);
}

void TurretActivator::OnEnable()
{
    if (vx::TriggerProbe* probe = m_Collider.Get())
    {
        probe->OnTriggerEnter.Add<&TurretActivator::HandleTriggerEnter>(this);
        probe->OnTriggerExit.Add<&TurretActivator::HandleTriggerExit>(this);
    }
}

void TurretActivator::OnDisable()
{
    if (vx::TriggerProbe* probe = m_Collider.Get())
    {
        probe->OnTriggerEnter.Remove<&TurretActivator::HandleTriggerEnter>(this);
        probe->OnTriggerExit.Remove<&TurretActivator::HandleTriggerExit>(this);
    }
}

Target* TurretActivator::OwnTarget() const
{
    if (Target* t = m_Target.Get())
        return t;
    // The result is not stored, so without a set reference this walk is repeated at each contact.
    for (vx::Transform* t = transform(); t; t = t->Parent())
        if (Target* found = t->gameObject()->GetComponent<Target>())
            return found;
    return nullptr;
}

TurretSpot* TurretActivator::FindTurret(vx::TriggerVolume* i_Volume)
{
    // A null volume skips the loop and gives null, which both handlers ignore.
    for (vx::Transform* t = i_Volume ? i_Volume->transform() : nullptr; t; t = t->Parent())
        if (TurretSpot* turret = t->gameObject()->GetComponent<TurretSpot>())
            return turret;
    return nullptr;
}

void TurretActivator::HandleTriggerEnter(vx::TriggerVolume* i_Volume)
{
    if (TurretSpot* turret = FindTurret(i_Volume))
        turret->TargetEnteredRange(OwnTarget());
}

void TurretActivator::HandleTriggerExit(vx::TriggerVolume* i_Volume)
{
    if (TurretSpot* turret = FindTurret(i_Volume))
        turret->TargetExitedRange(OwnTarget());
}

} // namespace Voxloop
