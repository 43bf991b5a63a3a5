/*
 * Finds which probes lie inside which trigger volumes on each fixed step and raises enter and exit
 * events on the probes. Bodies are held in two lists without owning them, so a body must be
 * removed before it is destroyed. OnFixedStep copies both lists and the volume bounds, then
 * StepProbe compares the overlaps of one probe with the contacts it remembers. The working vectors
 * are members reused from step to step, so a listener must not start another step from inside an
 * event.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"

#include <algorithm>

namespace vx
{

namespace
{
// A starting capacity, not a limit: the lists grow beyond it if needed.
constexpr std::size_t k_ReservedBodies = 256;

template <class T>
void EraseValue(std::vector<T*>& io_List, T* i_Value)
{
    auto it = std::find(io_List.begin(), io_List.end(), i_Value);
    // Removing a body that is not listed does nothing, and the order of the others is kept.
    if (it != io_List.end())
        io_List.erase(it);
}
} // namespace

PhysicsWorld::PhysicsWorld()
{
    m_Volumes.reserve(k_ReservedBodies);
    m_Probes.reserve(k_ReservedBodies);
    m_VolumeBounds.reserve(k_ReservedBodies);
    m_StepVolumes.reserve(k_ReservedBodies);
    m_StepProbes.reserve(k_ReservedBodies);
    m_Overlaps.reserve(32);
}

PhysicsWorld::~PhysicsWorld()
{
    // m_World is set together with the registration in Current, so a null here means there is
    // nothing to undo.
    if (m_World)
        m_World->RemoveSystem(this);
}

PhysicsWorld& PhysicsWorld::Current()
{
    World& world = World::Current();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // The first call registers the service as a system of its world; m_World then keeps later
    // calls from adding it twice.
    if (!physics.m_World)
    {
        physics.m_World = &world;
        world.AddSystem(&physics);
    }
    return physics;
}

PhysicsWorld* PhysicsWorld::CurrentOrNull()
{
    World* world = World::CurrentOrNull();
    return world ? world->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::AddVolume(TriggerVolume* i_Volume)
{
    // Adding twice has no effect, so a single RemoveVolume is enough and a volume cannot show up
    // twice among the overlaps.
    if (std::find(m_Volumes.begin(), m_Volumes.end(), i_Volume) == m_Volumes.end())
        m_Volumes.push_back(i_Volume);
}

void PhysicsWorld::RemoveVolume(TriggerVolume* i_Volume)
{
    EraseValue(m_Volumes, i_Volume);
}

void PhysicsWorld::AddProbe(TriggerProbe* i_Probe)
{
    if (std::find(m_Probes.begin(), m_Probes.end(), i_Probe) == m_Probes.end())
        m_Probes.push_back(i_Probe);
}

void PhysicsWorld::RemoveProbe(TriggerProbe* i_Probe)
{
    EraseValue(m_Probes, i_Probe);
}

void PhysicsWorld::OnFixedStep()
{
    // Listeners may switch bodies on and off: walk copies, held by handle.
    m_StepVolumes.clear();
    // Runs parallel to m_StepVolumes: entry i of both belongs to the same volume, so the two are
    // cleared and filled together.
    m_VolumeBounds.clear();
    for (TriggerVolume* v : m_Volumes)
    {
        Bounds b;
        v->WorldBounds(b.min, b.max);
        m_StepVolumes.emplace_back(v);
        m_VolumeBounds.push_back(b);
    }
    m_StepProbes.clear();
    for (TriggerProbe* p : m_Probes)
        m_StepProbes.emplace_back(p);

    for (const auto& handle : m_StepProbes)
    {
        TriggerProbe* probe = handle.Get();
        // Tested when the probe's turn comes, since a listener of an earlier probe may have
        // switched it off or removed it.
        if (probe && probe->IsActiveAndEnabled())
            StepProbe(probe);
    }
}

void PhysicsWorld::StepProbe(TriggerProbe* i_Probe)
{
    const glm::vec3 center = i_Probe->transform()->TransformPoint(i_Probe->m_Center);
    const float r = i_Probe->m_Radius;
    const glm::vec3 lo = center - glm::vec3(r);
    const glm::vec3 hi = center + glm::vec3(r);

    m_Overlaps.clear();
    for (std::size_t i = 0; i < m_StepVolumes.size(); ++i)
    {
        const Bounds& b = m_VolumeBounds[i];
        // A cheap box test before the exact one. A probe at x = 2 with radius 0.5 starts at 1.5,
        // so a volume ending at x = 1 is skipped; boxes that just touch go on to Overlaps.
        if (hi.x < b.min.x || lo.x > b.max.x || hi.z < b.min.z || lo.z > b.max.z || hi.y < b.min.y ||
            lo.y > b.max.y)
            continue;
        TriggerVolume* v = m_StepVolumes[i].Get();
        if (v && v->IsActiveAndEnabled() && v->Overlaps(center, r))
            m_Overlaps.push_back(v);
    }

    // Taken and cleared before events are raised, so it holds for this step alone. When set,
    // volumes the probe was already inside are announced again below.
    const bool resumed = i_Probe->m_Resumed;
    i_Probe->m_Resumed = false;
    auto& contacts = i_Probe->m_Contacts;

    // Exits first, so a listener sees the old range left before the new one entered.
    for (std::size_t i = 0; i < contacts.size();)
    {
        TriggerVolume* v = contacts[i].Get();
        // A volume that is gone or switched off is dropped from the contacts without an exit
        // event.
        if (!v || !v->IsActiveAndEnabled())
        {
            contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (std::find(m_Overlaps.begin(), m_Overlaps.end(), v) != m_Overlaps.end())
        {
            ++i;
            continue;
        }
        // Erased before the event, so a listener asking the probe already finds the volume left.
        // The index stays, as the next contact has moved into this place.
        contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
        i_Probe->OnTriggerExit.Raise(v);
        // A listener may have switched the probe off; the rest of its contacts is then left alone.
        if (!i_Probe->IsActiveAndEnabled())
            return;
    }

    for (TriggerVolume* v : m_Overlaps)
    {
        const bool known = i_Probe->IsInside(v);
        // A known contact stays silent unless the probe has just resumed.
        if (known && !resumed)
            continue;
        // Recorded before the event, so IsInside already holds for the listener.
        if (!known)
            contacts.emplace_back(v);
        // The volume may have been switched off by an earlier listener of this step.
        if (!v->IsActiveAndEnabled())
            continue;
        i_Probe->OnTriggerEnter.Raise(v);
        if (!i_Probe->IsActiveAndEnabled())
            return;
    }
}

} // namespace vx
