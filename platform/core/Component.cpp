/*
 * Combines a component's own flag with the state of its game object to tell whether it may run.
 * Changes of that flag, and coroutine requests, go on to the current world.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace vx
{

// The copy starts unattached, not awoken and in no world list; only phases and the enabled flag
// carry over.
Component::Component(const Component& i_Other)
    : Object(), m_Phases(i_Other.m_Phases), m_Enabled(i_Other.m_Enabled)
{
}

Transform* Component::transform() const
{
    return m_GameObject ? m_GameObject->transform() : nullptr;
}

bool Component::IsActiveAndEnabled() const
{
    return m_Enabled && m_GameObject && !IsPendingDestroy() && !m_GameObject->IsPendingDestroy() &&
           !m_GameObject->IsTemplate() && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool i_Enabled)
{
    if (m_Enabled == i_Enabled)
        return;
    m_Enabled = i_Enabled;
    // For a template, an unattached component or a dying one, only the flag changes and the world
    // is not told.
    if (!m_GameObject || m_GameObject->IsTemplate() || IsPendingDestroy())
        return;
    World& w = World::Current();
    if (i_Enabled && m_GameObject->ActiveInHierarchy())
        w.AwakeAndEnable(this);
    else if (!i_Enabled)
        w.DisableComponent(this);
}

CoroutineId Component::StartCoroutine(Task i_Task)
{
    return World::Current().StartCoroutine(this, std::move(i_Task));
}
void Component::StopCoroutine(CoroutineId i_Id)
{
    World::Current().StopCoroutine(i_Id);
}
void Component::StopAllCoroutines()
{
    World::Current().StopCoroutinesOf(this);
}

} // namespace vx
