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

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vx
{

class GameObject;
class ReferenceMap;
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
    virtual void RemapReferences(const ReferenceMap& i_Map) { (void)i_Map; }

    // Coroutines run on this component and stop when it is disabled or destroyed.
    CoroutineId StartCoroutine(Task i_Task);
    void StopCoroutine(CoroutineId i_Id);
    void StopAllCoroutines();

    std::uint8_t UpdatePhases() const { return m_Phases; }

protected:
    void SetUpdatePhases(std::uint8_t i_Phases) { m_Phases = i_Phases; }
    // What a copy takes over from its source before its declared fields are copied.
    void CopyComponentState(const Component& i_Source)
    {
        m_Phases = i_Source.m_Phases;
        m_Enabled = i_Source.m_Enabled;
    }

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
    bool m_HadCoroutine = false;  // ever started one: only then does disabling look for them
    std::uint8_t m_ListedIn = 0;  // the phase lists (ePhase bits) EnableComponent put it in
    // Its entry in each world list (update, fixed, late, pending start), so that disabling it
    // costs the same whatever the lists hold.
    std::uint32_t m_ListSlot[4] = {};
};

// The addresses of a component's declared fields, in declaration order, so that a copy can
// take them over one by one (FieldCopier). Fixed capacity: copying allocates nothing extra.
class FieldAddresses
{
public:
    static constexpr std::size_t k_MaxFields = 48;

    template <class T, class... Spec>
    void operator()(const char*, T& i_Field, const Spec&...)
    {
        if (m_Count == k_MaxFields)
            std::abort(); // a field list longer than k_MaxFields: raise the constant
        m_Items[m_Count++] = &i_Field;
    }
    const void* At(std::size_t i_Index) const { return m_Items[i_Index]; }

private:
    const void* m_Items[k_MaxFields] = {};
    std::size_t m_Count = 0;
};

class FieldCopier
{
public:
    explicit FieldCopier(const FieldAddresses& i_Source) : m_Source(i_Source) {}

    template <class T, class... Spec>
    void operator()(const char*, T& o_Field, const Spec&...)
    {
        o_Field = *static_cast<const T*>(m_Source.At(m_Next++));
    }

private:
    const FieldAddresses& m_Source;
    std::size_t m_Next = 0;
};

template <class T>
concept HasFields = requires(T& i_Component, FieldAddresses& i_Visitor)
{
    i_Component.Fields(i_Visitor);
};

// CRTP helper: gives a component its Clone and its RemapReferences. A component with a field
// list (Fields.h) is copied as a fresh object that takes over the listed fields, so run-time
// state starts afresh, and those fields are re-pointed into the copy; any other component is
// copied through its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        if constexpr (HasFields<Derived>)
        {
            auto copy = std::make_unique<Derived>();
            copy->CopyComponentState(*this);
            FieldAddresses source;
            // Visiting only takes addresses; the source is not changed.
            const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(source);
            FieldCopier copier(source);
            copy->Fields(copier);
            return copy;
        }
        else
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void RemapReferences(const ReferenceMap& i_Map) override
    {
        if constexpr (HasFields<Derived>)
            RemapFields(static_cast<Derived&>(*this), i_Map); // found by ADL, see FieldRemap.h
        Base::RemapReferences(i_Map);
    }
};

} // namespace vx
