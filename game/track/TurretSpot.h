// What the track needs of the turret standing on one of a segment's spots: switching it on and
// off, its level, its upgrade, the tap boost, the level it plays in, and the figures entering
// and leaving its range. The turret component derives from this.
// Depends on: platform/core (Component, Event), game/track/LevelContext (forward declared).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Voxloop
{

class LevelContext;
class Target;

class TurretSpot : public vx::Component
{
public:
    using TurretSignal = vx::StaticEvent<>;
    // Raised when a turret is switched on, before it counts as active. Kept with the spot so
    // that what sits beside the turrets (the upgrade buttons) hears it as Turret's event.
    inline static TurretSignal TurretActivatedEvent;

    // Whether a turret stands on the spot (switched on).
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // Index into the configured turret levels.
    virtual int Level() const = 0;
    virtual void Upgrade() = 0;
    // The player's tap boost of the fire rate.
    virtual void IncreaseFireRate(float i_FireRateMultiplier) = 0;
    // The level whose power-ups the turret follows; a spot that reads none ignores it.
    virtual void SetOwningLevel(LevelContext* i_Level) { (void)i_Level; }
    // Reported by the figures' range probes; a spot that aims at nothing ignores them.
    virtual void TargetEnteredRange(Target* i_Target) { (void)i_Target; }
    virtual void TargetExitedRange(Target* i_Target) { (void)i_Target; }
};

} // namespace Voxloop
