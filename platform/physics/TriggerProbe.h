// A trigger body: a small sphere that reports entering and leaving trigger volumes, on the
// fixed step. Switched off it reports nothing; switched on again it reports an entry for every
// volume it is inside, whether or not it was inside before, and an exit for every volume it
// was inside when switched off and has left since (so no listener keeps a stale overlap).
// Depends on: platform/core (Component, Event, Handle), glm.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <glm/vec3.hpp>

#include <vector>

namespace vx
{

class TriggerVolume;

class TriggerProbe final : public ComponentT<TriggerProbe>
{
public:
    TriggerProbe();

    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(TriggerProbe&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("center", m_Center);
        v("radius", m_Radius, k_AtLeastZero);
    }

    // Local offset of the sphere's centre and its radius in world units.
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& i_Center) { m_Center = i_Center; }
    float Radius() const { return m_Radius; }
    void SetRadius(float i_Radius) { m_Radius = i_Radius; }

    // Raised during the fixed step with the volume entered or left.
    Event<TriggerVolume*> OnTriggerEnter;
    Event<TriggerVolume*> OnTriggerExit;

    // Volumes the probe is inside, as of the last fixed step.
    std::size_t ContactCount() const { return m_Contacts.size(); }
    bool IsInside(const TriggerVolume* i_Volume) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 m_Center{0.0f};
    float m_Radius = 0.1f;
    std::vector<Handle<TriggerVolume>> m_Contacts;
    // Switched on since the last step: every overlap is reported as a fresh entry.
    bool m_Resumed = false;
};

} // namespace vx
