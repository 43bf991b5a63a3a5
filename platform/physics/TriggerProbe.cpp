#include "platform/physics/TriggerProbe.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerVolume.h"

namespace vx
{

namespace
{
// Ranges seldom overlap; a probe inside more than this many grows its list once.
constexpr std::size_t k_ReservedContacts = 8;
} // namespace

TriggerProbe::TriggerProbe()
{
    m_Contacts.reserve(k_ReservedContacts);
}

bool TriggerProbe::IsInside(const TriggerVolume* i_Volume) const
{
    for (const auto& c : m_Contacts)
        if (c.Get() == i_Volume)
            return true;
    return false;
}

void TriggerProbe::OnEnable()
{
    m_Resumed = true;
    PhysicsWorld::Current().AddProbe(this);
}

void TriggerProbe::OnDisable()
{
    // The contacts are kept: when switched on again, volumes left meanwhile report an exit.
    if (PhysicsWorld* physics = PhysicsWorld::CurrentOrNull())
        physics->RemoveProbe(this);
}

} // namespace vx
