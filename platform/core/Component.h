// Behaviour attached to a game object, with the lifecycle the world drives:
//
//   Awake      once, when the component first becomes active in the hierarchy
//              (at once for an active object: AddComponent and Instantiate return after it)
//   OnEnable   each time it becomes enabled and active in the hierarchy (after Awake)
//   Start      once, before its first Update (at the start of the next update pass)
//   FixedUpdate / Update / LateUpdate   per phase, only for phases it asked for
//   OnDisable  each time it stops being enabled and active (also when destroyed)
//   OnDestroy  once, when the deferred destruction runs at the end of the frame
//
// A component asks for per-frame phases with SetUpdatePhases so that the world walks
// only the components that do per-frame work.
// Depends on: Object, Coroutine.
#pragma once

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>

namespace vx
{

class GameObject;
class Transform;

enum ePhase : std::uint8_t
{
    k_PhaseNone = 0,
    k_PhaseUpdate = 1,
    k_PhaseFixedUpdate = 2,
    k_PhaseLateUpdate = 4,
};

class Component : public Object
{
public:
    Component() = default;
    Component(const Component& i_Other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool i_Enabled);
    // Enabled, and its object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks (see the table above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Instantiate support: a copy of this component for another object. Derived classes
    // get it from ComponentT<Derived>; a component without one (scene-only managers) is
    // left out of copies.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a hierarchy was copied, lets the copy point its handles at the copied objects
    // instead of the template's.
    virtual void RemapReferences(const class ReferenceMap& i_Map) { (void)i_Map; }

    // Coroutines run on this component and stop when it is disabled or destroyed.
    CoroutineId StartCoroutine(Task i_Task);
    void StopCoroutine(CoroutineId i_Id);
    void StopAllCoroutines();

    std::uint8_t UpdatePhases() const { return m_Phases; }

protected:
    void SetUpdatePhases(std::uint8_t i_Phases) { m_Phases = i_Phases; }

private:
    friend class World;
    friend class GameObject;
    GameObject* m_GameObject = nullptr;
    std::uint8_t m_Phases = k_PhaseNone;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_Registered = false;    // in the world's update lists
};

// CRTP helper: gives a component its Clone through its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace vx
