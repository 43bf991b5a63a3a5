// What a loop segment needs of the turret standing on one of its spots: switching it on and
// off, its level, its upgrade and the tap boost. The turret component derives from this.
// Depends on: platform/core (Component).
#pragma once

#include "platform/core/Component.h"

namespace Voxloop
{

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
};

} // namespace Voxloop
