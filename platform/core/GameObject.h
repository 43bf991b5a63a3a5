// A named node of the scene: a transform, an active-self flag and components.
// Objects are created, destroyed and instantiated through the world.
// Depends on: Object, Transform, Component.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx
{

class World;

class GameObject final : public Object
{
public:
    explicit GameObject(std::string i_Name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string i_Name) { m_Name = std::move(i_Name); }

    Transform* transform() { return &m_Transform; }
    const Transform* transform() const { return &m_Transform; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    // Enables or disables this object and, through the hierarchy, its children's components.
    void SetActive(bool i_Active);

    // Surviving scene loads (only root objects can).
    bool KeepAcrossLoads() const { return m_KeepAcrossLoads; }
    void SetKeepAcrossLoads(bool i_Keep) { m_KeepAcrossLoads = i_Keep; }
    // Template hierarchies are kept by the world but never run any lifecycle.
    bool IsTemplate() const { return m_IsTemplate; }

    template <class T, class... CtorArgs>
    T* AddComponent(CtorArgs&&... i_Args)
    {
        auto c = std::make_unique<T>(std::forward<CtorArgs>(i_Args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsPendingDestroy())
                return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool i_IncludeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Finds a descendant by name; "a/b" walks the path level by level.
    GameObject* FindChild(const std::string& i_PathOrName) const;

    void AttachComponent(std::unique_ptr<Component> i_Component);

private:
    friend class World;
    friend class Transform;
    void CollectHierarchy(std::vector<GameObject*>& o_Out);

    std::string m_Name;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    bool m_ActiveSelf = true;
    bool m_KeepAcrossLoads = false;
    bool m_IsTemplate = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool i_IncludeInactive) const
{
    if (!i_IncludeInactive && !ActiveInHierarchy())
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : m_Transform.Children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(i_IncludeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive) const
{
    if (!i_IncludeInactive && !ActiveInHierarchy())
        return;
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsPendingDestroy())
            o_Out.push_back(t);
    for (Transform* child : m_Transform.Children())
        child->gameObject()->GetComponentsInChildren<T>(o_Out, i_IncludeInactive);
}

} // namespace vx
