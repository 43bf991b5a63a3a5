// A figure's turret-range probe. Switched off it reports nothing; switched on inside a
// turret's range it reports an entry again. Entering or leaving a trigger volume tells the
// nearest turret spot on that volume's object or above it; volumes without one are ignored.
// Depends on: platform/core (Component, Handle), platform/physics (TriggerProbe, forward),
// game/track (Target, TurretSpot).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace vx
{
class TriggerProbe;
class TriggerVolume;
} // namespace vx

namespace Voxloop
{

class Target;
class TurretSpot;

class TurretActivator : public vx::ComponentT<TurretActivator>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(TurretActivator&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Target", m_Target);
        v("m_Collider", m_Collider);
    }

    void Enable();
    void Disable();
    bool IsProbing() const { return IsActiveAndEnabled(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleTriggerEnter(vx::TriggerVolume* i_Volume);
    void HandleTriggerExit(vx::TriggerVolume* i_Volume);

    // The nearest turret spot on the volume's object or its ancestors.
    static TurretSpot* FindTurret(vx::TriggerVolume* i_Volume);

private:
    // The figure the probe belongs to (else the nearest Target on this object or above).
    vx::Handle<Target> m_Target;
    // The probe's trigger body (else the one on this object).
    vx::Handle<vx::TriggerProbe> m_Collider;
    Target* OwnTarget() const;
};

} // namespace Voxloop
