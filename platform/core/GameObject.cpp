/*
 * Ties a game object to its transform, its components and the world. Active state and child lookup
 * both follow the transform tree, upwards for the first and downwards for the second. Changes that
 * affect running components are passed to the current world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace vx
{

GameObject::GameObject(std::string i_Name) : m_Name(std::move(i_Name)), m_Transform(this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const
{
    for (const Transform* t = &m_Transform; t; t = t->Parent())
        if (!t->gameObject()->m_ActiveSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool i_Active)
{
    if (m_ActiveSelf == i_Active)
        return;
    // With an inactive ancestor the effective state stays inactive either way, so the world need
    // not be told.
    const bool parentActive =
        !m_Transform.Parent() || m_Transform.Parent()->gameObject()->ActiveInHierarchy();
    // Set before the world is called, so that ActiveInHierarchy already gives the new answer
    // during that call.
    m_ActiveSelf = i_Active;
    if (m_IsTemplate || !parentActive || IsPendingDestroy())
        return;
    World& w = World::Current();
    if (i_Active)
        w.ActivateHierarchy(this);
    else
        w.DeactivateHierarchy(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> i_Component)
{
    Component* c = i_Component.get();
    // The back pointer and the ownership must be in place before the world hears of the component.
    c->m_GameObject = this;
    m_Components.push_back(std::move(i_Component));
    World::Current().OnComponentAttached(c);
}

GameObject* GameObject::FindChild(const std::string& i_PathOrName) const
{
    const auto slash = i_PathOrName.find('/');
    // Without a slash the length is npos, so head is the whole name.
    const std::string head = i_PathOrName.substr(0, slash);
    for (Transform* child : m_Transform.Children())
    {
        GameObject* go = child->gameObject();
        if (go->IsPendingDestroy())
            continue;
        if (go->m_Name == head)
        {
            if (slash == std::string::npos)
                return go;
            // For "Arm/Hand", a first "Arm" without a "Hand" does not end the search; the next
            // sibling named "Arm" is tried. The last part is a plain name again, so "Hand" may lie
            // deeper below "Arm".
            if (GameObject* found = go->FindChild(i_PathOrName.substr(slash + 1)))
                return found;
        }
    }
    if (slash == std::string::npos)
    {
        // A plain name also matches deeper descendants, depth-first.
        for (Transform* child : m_Transform.Children())
            if (GameObject* found = child->gameObject()->FindChild(i_PathOrName))
                return found;
    }
    return nullptr;
}

void GameObject::CollectHierarchy(std::vector<GameObject*>& o_Out)
{
    // Parents come before their children in the list, which is appended to, not cleared.
    o_Out.push_back(this);
    for (Transform* child : m_Transform.Children())
        child->gameObject()->CollectHierarchy(o_Out);
}

} // namespace vx
