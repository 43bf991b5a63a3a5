// The running world: owns every game object, drives the lifecycle and the frame, and
// holds the per-world slots that would otherwise be hidden globals (singletons, time,
// the random generator, services). A test creates a fresh World and everything it made is
// gone when it is destroyed. Facilities above the core (tweens, physics, rendering) are
// world services that hook into the frame as systems.
//
// Frame order (World::Frame):
//   1 input        systems' OnInputPhase
//   2 fixed steps  0..n steps from the fixed-step clock (scaled time); each runs
//                  FixedUpdate, then systems' OnFixedStep (trigger volumes), then
//                  FixedStep waits
//   3 update       pending Start calls, then Update
//   4 frame waits  coroutines waiting for frames, seconds or a predicate
//   5 tweens       systems' OnTweenPhase (tweens and delayed calls)
//   6 late update  LateUpdate
//   7 render       systems' OnRender
//   8 end of frame coroutines waiting for the end of the frame
//   9 destruction  objects destroyed during the frame are freed
//
// Additions during a pass join from the next pass; removals take effect at once (the
// removed component is skipped) and the lists are compacted after the pass.
// Depends on: Object, GameObject, Component, Coroutine, Time, Random, FixedStepClock, Assert.
#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Coroutine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/ReferenceMap.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vx
{

// A world-wide facility with a phase of its own (input, physics, rendering).
class IWorldSystem
{
public:
    virtual ~IWorldSystem() = default;
    virtual void OnInputPhase() {}
    virtual void OnFixedStep() {}
    // After the frame waits, before late update; the deltas of the frame, scaled and not.
    virtual void OnTweenPhase(float i_ScaledDelta, float i_UnscaledDelta)
    {
        (void)i_ScaledDelta;
        (void)i_UnscaledDelta;
    }
    virtual void OnRender() {}
    // Called as an object is destroyed (before its memory goes): drop references to it.
    virtual void OnObjectDestroyed(GameObject* i_Object) { (void)i_Object; }
    // Called as a component is destroyed on its own (its object lives on).
    virtual void OnComponentDestroyed(Component* i_Component) { (void)i_Component; }
};

// A per-world service object owned by the world (see World::Service).
class IWorldService
{
public:
    virtual ~IWorldService() = default;
};

struct ScreenState
{
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
};

class World
{
public:
    explicit World(std::uint64_t i_Seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The innermost live world; asserts there is one.
    static World& Current();
    static World* CurrentOrNull();

    // ---- objects -------------------------------------------------------------------
    GameObject* CreateObject(std::string i_Name, Transform* i_Parent = nullptr);
    // A template root: kept by the world, never woken, copied by Instantiate.
    GameObject* CreateTemplate(std::string i_Name);
    GameObject* CreateTemplateChild(std::string i_Name, GameObject* i_Parent);
    GameObject* Instantiate(const GameObject* i_Source, Transform* i_Parent = nullptr);
    // Destruction is deferred to the end of the frame; the object is disabled at once,
    // receives no more calls, and its handles test as absent from now on.
    void Destroy(GameObject* i_Object);
    void Destroy(Component* i_Component);
    // Runs the deferred destructions now (end of frame; scene loads).
    void FlushDestroyed();

    const std::vector<GameObject*>& Roots() const { return m_Roots; }
    // Depth-first in hierarchy order; active objects only unless asked otherwise.
    GameObject* Find(const std::string& i_Name, bool i_IncludeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool i_IncludeInactive = false) const
    {
        for (GameObject* root : m_Roots)
            if (T* t = root->GetComponentInChildren<T>(i_IncludeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool i_IncludeInactive = false) const
    {
        std::vector<T*> out;
        for (GameObject* root : m_Roots)
            root->GetComponentsInChildren<T>(out, i_IncludeInactive);
        return out;
    }
    std::size_t LiveObjectCount() const { return m_LiveObjects; }

    // Scene load: every root not kept across loads is destroyed, then i_Build makes the
    // new scene's objects.
    void LoadScene(const std::function<void(World&)>& i_Build);

    // ---- frame ---------------------------------------------------------------------
    void Frame(float i_UnscaledDelta);
    TimeState& time() { return m_Time; }
    const TimeState& time() const { return m_Time; }
    FixedStepClock& fixedClock() { return m_FixedClock; }
    ScreenState& screen() { return m_Screen; }
    Random& random() { return m_Random; }

    void AddSystem(IWorldSystem* i_System);
    void RemoveSystem(IWorldSystem* i_System);

    // ---- per-world slots -----------------------------------------------------------
    Handle<Component>& SingletonSlot(std::type_index i_Type) { return m_Singletons[i_Type]; }

    // A world-owned service, created on first use. Each service type has a small index of its
    // own (ServiceIndex), so a lookup is an array read: configuration and tweens are asked for
    // in hot paths.
    template <class T>
    T& Service()
    {
        const std::size_t index = ServiceIndex<T>();
        if (IWorldService* found = ServiceAt(index))
            return static_cast<T&>(*found);
        // Made before it is stored: its constructor may ask for other services.
        auto made = std::make_unique<T>();
        T& service = *made;
        PutService(index, std::move(made));
        return service;
    }
    template <class T>
    T* FindService()
    {
        return static_cast<T*>(ServiceAt(ServiceIndex<T>()));
    }
    template <class T>
    void SetService(std::unique_ptr<T> i_Service)
    {
        PutService(ServiceIndex<T>(), std::move(i_Service));
    }

    // ---- coroutines ----------------------------------------------------------------
    CoroutineId StartCoroutine(Component* i_Owner, Task i_Task);
    void StopCoroutine(CoroutineId i_Id);
    void StopCoroutinesOf(const Component* i_Owner);
    std::size_t RunningCoroutineCount() const;

    // Liveness test behind Handle<T>.
    bool IsAlive(std::uint32_t i_Index, std::uint32_t i_Generation) const
    {
        return i_Index != 0 && i_Index < m_Slots.size() && m_Slots[i_Index].generation == i_Generation &&
               m_Slots[i_Index].object != nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Slot
    {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct Coroutine
    {
        CoroutineId id;
        Task::Handle handle;
        Component* owner;
        std::int64_t startFrame;
        double wakeTime;
        std::int64_t wakeFrame;
        // Stopped while its body was running (it disabled its own owner): the frame is
        // freed once the body reaches its next wait, never from under it.
        bool running = false;
        bool stopRequested = false;
    };

    void AssignSlot(Object* i_Object);
    void ReleaseSlot(Object* i_Object);
    void OnComponentAttached(Component* i_Component);
    // The objects of i_Root's hierarchy in a list kept for reuse; EndWalk gives it back.
    std::vector<GameObject*>& BeginWalk(GameObject* i_Root);
    void EndWalk() { --m_WalkDepth; }
    void ActivateHierarchy(GameObject* i_Root);   // wake and enable what became active
    void DeactivateHierarchy(GameObject* i_Root); // disable what became inactive
    void EnableComponent(Component* i_Component);
    void DisableComponent(Component* i_Component);
    // Component::m_ListSlot entries of the lists below.
    static constexpr std::size_t k_UpdateSlot = 0;
    static constexpr std::size_t k_FixedSlot = 1;
    static constexpr std::size_t k_LateSlot = 2;
    static constexpr std::size_t k_StartSlot = 3;
    static void List(std::vector<Component*>& io_List, std::size_t i_Slot, Component* i_Component);
    static void Unlist(std::vector<Component*>& io_List, std::size_t i_Slot, Component* i_Component);
    void AwakeAndEnable(Component* i_Component);
    void RunPendingStarts();
    void RunPhase(std::vector<Component*>& io_List, std::uint8_t i_Phase);
    static void Compact(std::vector<Component*>& io_List, std::size_t i_Slot);
    void ResumeCoroutine(std::size_t i_Index);
    bool CoroutineReady(const Coroutine& i_C, bool i_EndOfFrame, bool i_FixedStep) const;
    void PumpCoroutines(bool i_EndOfFrame, bool i_FixedStep);
    void ScheduleWait(Coroutine& io_C);
    void StopEntry(Coroutine& io_C);
    void AddRoot(GameObject* i_Object);
    void RemoveRoot(GameObject* i_Object);
    void DestroyNow(GameObject* i_Object);
    GameObject* CloneHierarchy(const GameObject* i_Source, ReferenceMap& io_Map,
                               std::vector<GameObject*>& o_Made);

    std::vector<Slot> m_Slots;
    std::vector<std::uint32_t> m_FreeSlots;
    std::vector<GameObject*> m_Roots;
    std::vector<GameObject*> m_TemplateRoots;
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<Component*> m_ComponentDestroyQueue;
    std::vector<Component*> m_PendingStart;
    std::vector<Component*> m_UpdateList;
    std::vector<Component*> m_FixedList;
    std::vector<Component*> m_LateList;
    std::vector<IWorldSystem*> m_Systems;
    std::vector<Coroutine> m_Coroutines;
    // Lists for hierarchy walks, one per nesting level (OnEnable may show other objects), so
    // that showing and hiding objects allocates nothing once warm. A deque keeps the outer
    // levels' lists in place while a nested walk adds one.
    std::deque<std::vector<GameObject*>> m_WalkLists;
    std::size_t m_WalkDepth = 0;
    std::size_t m_LiveObjects = 0;
    CoroutineId m_NextCoroutineId = 0;
    bool m_ListsDirty = false;
    bool m_TearingDown = false;

    TimeState m_Time;
    FixedStepClock m_FixedClock;
    ScreenState m_Screen;
    Random m_Random;
    std::unordered_map<std::type_index, Handle<Component>> m_Singletons;
    template <class T>
    static std::size_t ServiceIndex()
    {
        static const std::size_t s_Index = NextServiceIndex();
        return s_Index;
    }
    static std::size_t NextServiceIndex();
    IWorldService* ServiceAt(std::size_t i_Index) const
    {
        return i_Index < m_Services.size() ? m_Services[i_Index].get() : nullptr;
    }
    void PutService(std::size_t i_Index, std::unique_ptr<IWorldService> i_Service);

    std::vector<std::unique_ptr<IWorldService>> m_Services; // by ServiceIndex

    World* m_Previous = nullptr;
};

} // namespace vx
