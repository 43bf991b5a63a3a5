// What a loop segment needs of the turret standing on one of its spots: switching it on and
// off, its level, its upgrade, the tap boost and the level it plays in. The turret component
// derives from this.
// Depends on: platform/core (Component), game/track/LevelContext (forward declared).
#pragma once

#include "platform/core/Component.h"

namespace Voxloop
{

class LevelContext;

class TurretSpot : public vx::Component
{
public:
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
};

} // namespace Voxloop
