// A figure's turret-range probe. Switched off it reports nothing; switched on inside a
// turret's range it reports an entry again.
// Depends on: platform/core (Component).
#pragma once

#include "platform/core/Component.h"

namespace Voxloop
{

class TurretActivator : public vx::ComponentT<TurretActivator>
{
public:
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    bool IsProbing() const { return IsActiveAndEnabled(); }
};

} // namespace Voxloop
