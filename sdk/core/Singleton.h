// Base of every SDK and game manager: a component on a scene object whose live instance is
// reached as T::Instance(). The instance slot belongs to the running world (a fresh world
// starts with no instances); a duplicate destroys its whole object as it wakes.
// Depends on: platform/core (World, Component, Handle). Naming rules: CONVENTIONS.md.
#pragma once

#include "platform/core/TypeName.h"
#include "platform/core/World.h"

#include <memory>
#include <typeindex>

namespace TavroGamesSDKSlim
{

class ISingelton
{
public:
    virtual ~ISingelton() = default;
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void SetIsSingletonLogsEnabled(bool i_Enabled) = 0;
};

template <class T>
class SingletonBase : public vx::Component
{
public:
    // The wake-up step; empty at this level.
    void Awake() override {}
};

template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton
{
public:
    // Keep the object when a new scene is loaded.
    bool DontDestroyLoad = false;

    // The live instance: stored, else the first active one in the scene, else a new
    // object "[Singleton] <type>" carrying a fresh T.
    static T* Instance()
    {
        vx::World& world = vx::World::Current();
        vx::Handle<vx::Component>& slot = s_Instance(world);
        if (vx::Component* live = slot.Get())
            return static_cast<T*>(live);
        if (T* found = world.FindObjectOfType<T>())
        {
            slot.Reset(found);
            return found;
        }
        vx::GameObject* go = world.CreateObject("[Singleton] " + vx::TypeName<T>());
        // Adding runs the wake-up step at once, which registers the new component.
        return go->AddComponent<T>();
    }

    static bool IsInstanceNull()
    {
        vx::World* world = vx::World::CurrentOrNull();
        return !world || !s_Instance(*world).Get();
    }

    bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool i_Enabled) override { m_IsSingletonLogsEnabled = i_Enabled; }
    bool IsDestroyed() const { return m_IsDestroyed; }

    // The wake-up step. Managers override OnAwakeEvent, never this.
    void Awake() final
    {
        SingletonBase<Singleton<T>>::Awake();
        vx::World& world = vx::World::Current();
        vx::Handle<vx::Component>& slot = s_Instance(world);
        vx::Component* live = slot.Get();
        if (!live)
        {
            slot.Reset(static_cast<vx::Component*>(this));
        }
        else if (live != static_cast<vx::Component*>(this))
        {
            m_IsDestroyed = true;
            world.Destroy(this->gameObject());
            return;
        }
        if (DontDestroyLoad)
            setDontDestroyOnLoad();
        OnAwakeEvent();
    }

    // The managers' own wake-up work; overrides call the base first.
    virtual void OnAwakeEvent() {}
    void Start() override {}
    void OnDisable() override {}
    void OnDestroy() override {}

    void setDontDestroyOnLoad()
    {
        DontDestroyLoad = true;
        vx::Transform* t = this->transform();
        if (t->Parent())
            t->SetParent(nullptr, true);
        this->gameObject()->SetKeepAcrossLoads(true);
    }

protected:
    bool m_IsSingletonLogsEnabled = false;
    bool m_IsDestroyed = false;

private:
    static vx::Handle<vx::Component>& s_Instance(vx::World& i_World)
    {
        return i_World.SingletonSlot(std::type_index(typeid(Singleton<T>)));
    }
};

// The stored instance of a singleton family without naming its final type (no search, no
// creation). Lets SDK code reach a manager whose concrete class lives in the game.
template <class S>
vx::Component* StoredSingleton()
{
    vx::World* world = vx::World::CurrentOrNull();
    return world ? world->SingletonSlot(std::type_index(typeid(S))).Get() : nullptr;
}

} // namespace TavroGamesSDKSlim
