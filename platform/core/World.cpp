// The world: object slots, creation and Instantiate, activation, deferred destruction, systems,
// coroutines and the frame.
//
// Sections:
//   slots         slots and generations behind Handle, the root list
//   creation      objects, templates, Instantiate and reference re-pointing
//   activation    waking, enabling and disabling hierarchies
//   destruction   Destroy, the end-of-frame flush, scene loads
//   finds         objects by name
//   systems       adding and removing world systems
//   coroutines    starting, stopping and resuming frame waits
//   frame         the phases of World::Frame in their fixed order
#include "platform/core/World.h"

#include "platform/core/Event.h"

#include <algorithm>
#include <atomic>

namespace vx
{
namespace
{
// The world in force. Each World saves the previous one in m_Previous and puts it back when
// destroyed, so nested worlds must be destroyed in reverse order of creation.
World* s_Current = nullptr;
}

// With no world in force this answers false, so a Handle that outlives the last world tests as
// empty.
bool IsAliveSlot(std::uint32_t i_Index, std::uint32_t i_Generation)
{
    return s_Current && s_Current->IsAlive(i_Index, i_Generation);
}

// Indices are counted for the whole process, not per world, so one index can stand for the same
// service in each world's table. The atomic counter keeps two threads from drawing the same
// number.
std::size_t World::NextServiceIndex()
{
    static std::atomic<std::size_t> s_Next{0};
    return s_Next.fetch_add(1);
}

void World::PutService(std::size_t i_Index, std::unique_ptr<IWorldService> i_Service)
{
    // This world may be given index 5 while its table has two entries; growing it leaves null
    // entries in between.
    if (i_Index >= m_Services.size())
        m_Services.resize(i_Index + 1);
    m_Services[i_Index] = std::move(i_Service);
}

World::World(std::uint64_t i_Seed) : m_Random(i_Seed)
{
    m_Previous = s_Current;
    s_Current = this;
    m_Slots.resize(1); // slot 0 stands for "no object"
    m_Slots.reserve(4096);
    m_UpdateList.reserve(1024);
    m_FixedList.reserve(1024);
    m_LateList.reserve(256);
    m_PendingStart.reserve(256);
    m_Coroutines.reserve(256);
    m_FixedClock.SetStep(m_Time.fixedDeltaTime);
}

// The order matters: coroutines go first, then objects with their callbacks, then services, and
// s_Current last. OnDisable and OnDestroy can therefore still reach World::Current() and the
// services.
World::~World()
{
    m_TearingDown = true;
    for (auto& c : m_Coroutines)
        if (c.handle)
            c.handle.destroy();
    m_Coroutines.clear();
    // Disable everything first so listeners leave the static events, then destroy.
    std::vector<GameObject*> roots = m_Roots;
    // Walks a copy, because callbacks run by Destroy may change the root list.
    for (GameObject* r : roots)
        Destroy(r);
    FlushDestroyed();
    // DestroyNow takes each root out of m_TemplateRoots, so walk a detached list.
    std::vector<GameObject*> templates;
    templates.swap(m_TemplateRoots);
    for (GameObject* t : templates)
        DestroyNow(t);
    m_Services.clear();
    EventRegistry::ClearAll();
    s_Current = m_Previous;
}

World& World::Current()
{
    VX_ASSERT(s_Current,
              "World::Current() needs a live vx::World: create one first (tests: a World on the stack)");
    return *s_Current;
}
World* World::CurrentOrNull()
{
    return s_Current;
}

// ---- slots ---------------------------------------------------------------------------

void World::AssignSlot(Object* i_Object)
{
    std::uint32_t index;
    if (!m_FreeSlots.empty())
    {
        // The slot freed last is reused first. Its generation rose on release, so a handle made
        // for slot 7 at generation 3 no longer matches when the slot serves a new object at
        // generation 4.
        index = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.push_back(Slot{});
    }
    // Object's copy constructor also copies slot, generation and pending flag, so a clone made
    // with it carries its source's identity until these lines replace it.
    m_Slots[index].object = i_Object;
    i_Object->m_SlotIndex = index;
    i_Object->m_Generation = m_Slots[index].generation;
    i_Object->m_PendingDestroy = false;
}

void World::ReleaseSlot(Object* i_Object)
{
    const std::uint32_t index = i_Object->m_SlotIndex;
    // Slot 0 and a slot that no longer points at this object are left alone, so releasing twice
    // cannot free a slot now held by another object.
    if (index == 0 || index >= m_Slots.size() || m_Slots[index].object != i_Object)
        return;
    m_Slots[index].object = nullptr;
    ++m_Slots[index].generation;
    m_FreeSlots.push_back(index);
}

// ---- creation ------------------------------------------------------------------------

void World::AddRoot(GameObject* i_Object)
{
    // Keeps a root from being listed twice, which would make walks over the roots visit it twice.
    if (std::find(m_Roots.begin(), m_Roots.end(), i_Object) == m_Roots.end())
        m_Roots.push_back(i_Object);
}

void World::RemoveRoot(GameObject* i_Object)
{
    m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), i_Object), m_Roots.end());
}

GameObject* World::CreateObject(std::string i_Name, Transform* i_Parent)
{
    auto* go = new GameObject(std::move(i_Name));
    AssignSlot(go);
    ++m_LiveObjects;
    if (i_Parent)
    {
        // Must be set before SetParent, which reads it to decide whether to touch the root list
        // and run activation.
        go->m_IsTemplate = i_Parent->gameObject()->IsTemplate();
        // Passing false keeps the fresh local pose, so the child starts at its parent's origin
        // with no rotation and scale 1.
        go->m_Transform.SetParent(i_Parent, false);
    }
    else
    {
        m_Roots.push_back(go);
    }
    return go;
}

// Templates go into their own root list and are not counted as live, so Find and LoadScene, which
// walk m_Roots, do not meet them.
GameObject* World::CreateTemplate(std::string i_Name)
{
    auto* go = new GameObject(std::move(i_Name));
    go->m_IsTemplate = true;
    AssignSlot(go);
    m_TemplateRoots.push_back(go);
    return go;
}

// i_Parent must not be null. The child is reached through its parent and is not listed in
// m_TemplateRoots.
GameObject* World::CreateTemplateChild(std::string i_Name, GameObject* i_Parent)
{
    auto* go = new GameObject(std::move(i_Name));
    go->m_IsTemplate = true;
    AssignSlot(go);
    go->m_Transform.SetParent(i_Parent->transform(), false);
    return go;
}

// The slot comes first, so that handles taken during Awake already resolve. On an inactive object
// the component gets only its slot, and ActivateHierarchy wakes it when the object becomes active.
void World::OnComponentAttached(Component* i_Component)
{
    AssignSlot(i_Component);
    GameObject* go = i_Component->m_GameObject;
    if (go->IsTemplate() || go->IsPendingDestroy() || !go->ActiveInHierarchy())
        return;
    AwakeAndEnable(i_Component);
}

// Copies one object and then, by recursion, its children, recording each pair of original and copy
// in io_Map. No callback of the copies is run from here, because their references still point at
// the source until Instantiate remaps them.
GameObject* World::CloneHierarchy(const GameObject* i_Source, ReferenceMap& io_Map,
                                  std::vector<GameObject*>& o_Made)
{
    auto* go = new GameObject(i_Source->m_Name);
    AssignSlot(go);
    ++m_LiveObjects;
    go->m_ActiveSelf = i_Source->m_ActiveSelf;
    go->m_Transform.m_LocalPosition = i_Source->m_Transform.m_LocalPosition;
    go->m_Transform.m_LocalRotation = i_Source->m_Transform.m_LocalRotation;
    go->m_Transform.m_LocalScale = i_Source->m_Transform.m_LocalScale;
    io_Map.Add(static_cast<const Object*>(i_Source), static_cast<Object*>(go));
    io_Map.Add(&i_Source->m_Transform, &go->m_Transform);
    o_Made.push_back(go);
    for (const auto& c : i_Source->m_Components)
    {
        // Components and children already waiting for destruction are left out of the copy.
        if (c->IsPendingDestroy())
            continue;
        std::unique_ptr<Component> copy = c->Clone();
        // A component whose Clone returns null is left out; references to it find no entry in the
        // map and keep their old target.
        if (!copy)
            continue;
        copy->m_GameObject = go;
        AssignSlot(copy.get());
        io_Map.Add(static_cast<const Object*>(c.get()), static_cast<Object*>(copy.get()));
        go->m_Components.push_back(std::move(copy));
    }
    for (Transform* child : i_Source->m_Transform.m_Children)
    {
        if (child->gameObject()->IsPendingDestroy())
            continue;
        GameObject* childCopy = CloneHierarchy(child->gameObject(), io_Map, o_Made);
        // Linked by hand instead of through SetParent, which would also update the root list and
        // could run activation on a half-built copy.
        childCopy->m_Transform.m_Parent = &go->m_Transform;
        go->m_Transform.m_Children.push_back(&childCopy->m_Transform);
    }
    return go;
}

GameObject* World::Instantiate(const GameObject* i_Source, Transform* i_Parent)
{
    if (!i_Source)
        return nullptr;
    // Each object enters the map with its transform and each component: sized up front, a
    // figure of thousands of voxels is copied without rehashing.
    std::size_t entries = 0;
    std::vector<const GameObject*> pending{i_Source};
    while (!pending.empty())
    {
        const GameObject* go = pending.back();
        pending.pop_back();
        // An object with three components takes five entries: itself, its transform and the three
        // components.
        entries += 2 + go->m_Components.size();
        for (const Transform* child : go->m_Transform.m_Children)
            pending.push_back(child->gameObject());
    }
    ReferenceMap map;
    map.Reserve(entries);
    std::vector<GameObject*> made;
    made.reserve(entries);
    GameObject* root = CloneHierarchy(i_Source, map, made);
    // Runs only after the whole hierarchy is copied, so a reference to an object cloned later also
    // finds its copy. A target outside the hierarchy is not in the map, and ReferenceMap leaves
    // such a reference as it is.
    for (GameObject* go : made)
        for (auto& c : go->m_Components)
            c->RemapReferences(map);
    // The copy keeps the template's local pose under its new parent.
    if (i_Parent)
    {
        root->m_Transform.m_Parent = i_Parent;
        i_Parent->m_Children.push_back(&root->m_Transform);
        root->m_IsTemplate = i_Parent->gameObject()->IsTemplate();
        for (GameObject* go : made)
            go->m_IsTemplate = root->m_IsTemplate;
        // A copy inside a template is template too: it was counted as live by the clone.
        if (root->m_IsTemplate)
            m_LiveObjects -= made.size();
    }
    else
    {
        m_Roots.push_back(root);
    }
    root->m_Transform.MarkDirty();
    // Comes last, so that Awake and OnEnable see re-pointed references, the final parent and the
    // right template flag.
    if (!root->m_IsTemplate && root->ActiveInHierarchy())
        ActivateHierarchy(root);
    return root;
}

// ---- activation ----------------------------------------------------------------------

void World::AwakeAndEnable(Component* i_Component)
{
    Component* c = i_Component;
    // Awake runs once, even for a component that is switched off. The flag is set before the call,
    // so activating the object again from inside Awake does not repeat it.
    if (!c->m_Awoken)
    {
        c->m_Awoken = true;
        c->Awake();
    }
    // Tested after Awake, which may have destroyed the component or its object, or switched either
    // off.
    if (c->IsPendingDestroy() || c->m_GameObject->IsPendingDestroy() || !c->m_Enabled ||
        !c->m_GameObject->ActiveInHierarchy())
        return;
    EnableComponent(c);
}

void World::EnableComponent(Component* i_Component)
{
    // Makes a repeated call harmless: OnEnable runs once for each time the component goes from off
    // to on.
    if (i_Component->m_EnabledCalled)
        return;
    i_Component->m_EnabledCalled = true;
    const std::uint8_t phases = i_Component->m_Phases;
    // Remembers the lists actually joined, so DisableComponent leaves exactly these even if
    // m_Phases changes in the meantime.
    i_Component->m_ListedIn = phases;
    if (phases & k_PhaseUpdate)
        List(m_UpdateList, k_UpdateSlot, i_Component);
    if (phases & k_PhaseFixedUpdate)
        List(m_FixedList, k_FixedSlot, i_Component);
    if (phases & k_PhaseLateUpdate)
        List(m_LateList, k_LateSlot, i_Component);
    // Start is due only once, so a component enabled again after its Start does not queue for it.
    if (!i_Component->m_Started)
        List(m_PendingStart, k_StartSlot, i_Component);
    i_Component->m_Registered = true;
    // Called last, when the lists and flags are complete, so OnEnable may disable its own
    // component.
    i_Component->OnEnable();
}

void World::List(std::vector<Component*>& io_List, std::size_t i_Slot, Component* i_Component)
{
    // The size before the push is the new entry's index: in a list of three, the component
    // remembers 3.
    i_Component->m_ListSlot[i_Slot] = static_cast<std::uint32_t>(io_List.size());
    io_List.push_back(i_Component);
}

void World::Unlist(std::vector<Component*>& io_List, std::size_t i_Slot, Component* i_Component)
{
    // Removal is a null mark at the entry the component remembers; the lists are compacted
    // after the running pass, which renumbers the entries.
    const std::uint32_t slot = i_Component->m_ListSlot[i_Slot];
    VX_ASSERT(slot < io_List.size() && io_List[slot] == i_Component,
              "a component's list entry went out of step with the world's list");
    if (slot < io_List.size() && io_List[slot] == i_Component)
        io_List[slot] = nullptr;
}

// Undoes EnableComponent and does nothing for a component that is not enabled, so callers may pass
// any component without testing. Its coroutines are stopped too, and enabling it again does not
// restart them.
void World::DisableComponent(Component* i_Component)
{
    if (!i_Component->m_EnabledCalled)
        return;
    i_Component->m_EnabledCalled = false;
    // The flag spares components that have not started a coroutine the scan over all coroutines.
    if (i_Component->m_HadCoroutine)
        StopCoroutinesOf(i_Component);
    const std::uint8_t listed = i_Component->m_ListedIn;
    if (listed & k_PhaseUpdate)
        Unlist(m_UpdateList, k_UpdateSlot, i_Component);
    if (listed & k_PhaseFixedUpdate)
        Unlist(m_FixedList, k_FixedSlot, i_Component);
    if (listed & k_PhaseLateUpdate)
        Unlist(m_LateList, k_LateSlot, i_Component);
    // Uses the same test as EnableComponent. RunPendingStarts sets m_Started before it calls
    // Start, so a component disabled inside its own Start is not looked up here.
    if (!i_Component->m_Started)
        Unlist(m_PendingStart, k_StartSlot, i_Component);
    i_Component->m_ListedIn = 0;
    i_Component->m_Registered = false;
    // The lists now hold null entries, which Frame removes at its end.
    m_ListsDirty = true;
    i_Component->OnDisable();
}

// Lists are kept per nesting depth and reused, which saves allocations. A callback that activates
// another hierarchy uses the next depth and does not overwrite the list being walked.
std::vector<GameObject*>& World::BeginWalk(GameObject* i_Root)
{
    if (m_WalkDepth == m_WalkLists.size())
        m_WalkLists.emplace_back();
    std::vector<GameObject*>& list = m_WalkLists[m_WalkDepth];
    list.clear();
    i_Root->CollectHierarchy(list);
    ++m_WalkDepth;
    return list;
}

namespace
{
struct WalkScope
{
    World& world;
    void (World::*end)();
    // Ends the walk on each way out, even if a callback throws, so the depth stays balanced.
    ~WalkScope() { (world.*end)(); }
};
} // namespace

void World::ActivateHierarchy(GameObject* i_Root)
{
    std::vector<GameObject*>& all = BeginWalk(i_Root);
    WalkScope scope{*this, &World::EndWalk};
    for (GameObject* go : all)
    {
        if (go->IsPendingDestroy() || !go->ActiveInHierarchy())
            continue;
        // Index loop: Awake may add components to its own object.
        for (std::size_t i = 0; i < go->m_Components.size(); ++i)
        {
            Component* c = go->m_Components[i].get();
            // Tested again for each component, because the Awake or OnEnable of an earlier one may
            // have deactivated or destroyed the object.
            if (!c->IsPendingDestroy() && go->ActiveInHierarchy() && !go->IsPendingDestroy())
                AwakeAndEnable(c);
        }
    }
}

// Needs no test for objects that were inactive already, because DisableComponent skips components
// that are not enabled.
void World::DeactivateHierarchy(GameObject* i_Root)
{
    std::vector<GameObject*>& all = BeginWalk(i_Root);
    WalkScope scope{*this, &World::EndWalk};
    for (GameObject* go : all)
        for (std::size_t i = 0; i < go->m_Components.size(); ++i)
            DisableComponent(go->m_Components[i].get());
}

// ---- destruction ---------------------------------------------------------------------

void World::Destroy(GameObject* i_Object)
{
    // A second Destroy on the same object is ignored, so it is queued once.
    if (!i_Object || i_Object->IsPendingDestroy())
        return;
    std::vector<GameObject*> all;
    i_Object->CollectHierarchy(all);
    for (GameObject* go : all)
        for (std::size_t i = 0; i < go->m_Components.size(); ++i)
            DisableComponent(go->m_Components[i].get());
    // Marking waits until the whole hierarchy is disabled, so an OnDisable can still resolve
    // handles to its neighbours, which would test as empty once marked.
    for (GameObject* go : all)
    {
        go->m_PendingDestroy = true;
        for (auto& c : go->m_Components)
            c->m_PendingDestroy = true;
        // Systems are told about the objects here; their components get no OnComponentDestroyed of
        // their own.
        for (IWorldSystem* s : m_Systems)
            s->OnObjectDestroyed(go);
    }
    // Only the top object is queued, since DestroyNow collects and frees everything below it.
    m_DestroyQueue.push_back(i_Object);
}

// The component stops at once, but its memory stays until FlushDestroyed, so code that is still
// running inside it can finish.
void World::Destroy(Component* i_Component)
{
    if (!i_Component || i_Component->IsPendingDestroy())
        return;
    DisableComponent(i_Component);
    i_Component->m_PendingDestroy = true;
    for (IWorldSystem* s : m_Systems)
        s->OnComponentDestroyed(i_Component);
    m_ComponentDestroyQueue.push_back(i_Component);
}

// Works in two passes: first OnDestroy for the whole hierarchy, then the deletes. During the
// callbacks each object of the hierarchy is therefore still in memory.
void World::DestroyNow(GameObject* i_Object)
{
    std::vector<GameObject*> all;
    i_Object->CollectHierarchy(all);
    // Children first, so OnDestroy of a parent can still see nothing dangling below it.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        GameObject* go = *it;
        for (auto& c : go->m_Components)
        {
            // A component that was not woken gets no OnDestroy, so the call pairs with Awake.
            // Template components are skipped as well.
            if (c->m_Awoken && !go->IsTemplate())
                c->OnDestroy();
            ReleaseSlot(c.get());
        }
    }
    // Only the top object is unlinked from what remains: from its parent's children, or from the
    // two root lists.
    if (i_Object->m_Transform.m_Parent)
    {
        auto& siblings = i_Object->m_Transform.m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &i_Object->m_Transform), siblings.end());
        i_Object->m_Transform.m_Parent = nullptr;
    }
    else
    {
        RemoveRoot(i_Object);
        m_TemplateRoots.erase(std::remove(m_TemplateRoots.begin(), m_TemplateRoots.end(), i_Object),
                              m_TemplateRoots.end());
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        GameObject* go = *it;
        ReleaseSlot(go);
        if (!go->IsTemplate())
            --m_LiveObjects;
        go->m_Transform.m_Children.clear();
        go->m_Transform.m_Parent = nullptr;
        delete go;
    }
}

void World::FlushDestroyed()
{
    // OnDestroy may destroy more; loop until nothing is queued.
    while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty())
    {
        std::vector<Component*> comps;
        // Works on a detached list, because OnDestroy may queue more while this one is walked; the
        // outer loop picks those up.
        comps.swap(m_ComponentDestroyQueue);
        for (Component* c : comps)
        {
            GameObject* go = c->m_GameObject;
            if (go->IsPendingDestroy())
                continue; // goes with its object
            if (c->m_Awoken)
                c->OnDestroy();
            ReleaseSlot(c);
            auto& v = go->m_Components;
            // Erasing the unique_ptr deletes the component, so c must not be used after this.
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
        }
        std::vector<GameObject*> objects;
        objects.swap(m_DestroyQueue);
        for (GameObject* go : objects)
        {
            // A child destroyed in the same frame as its parent was freed with it.
            if (!IsAlive(go->m_SlotIndex, go->m_Generation) || m_Slots[go->m_SlotIndex].object != go)
                continue;
            // With a child queued ahead of its parent, the child is passed over here and freed by
            // the parent's DestroyNow, so it is not deleted twice.
            bool ancestorQueued = false;
            for (Transform* p = go->m_Transform.m_Parent; p; p = p->m_Parent)
                ancestorQueued |= std::find(objects.begin(), objects.end(), p->gameObject()) != objects.end();
            if (!ancestorQueued)
                DestroyNow(go);
        }
    }
}

// Destroys each root that is not marked to stay and frees it before i_Build runs, so the new scene
// does not find old objects. The flag is read on roots only. Templates are outside m_Roots and
// survive. An empty i_Build just unloads.
void World::LoadScene(const std::function<void(World&)>& i_Build)
{
    std::vector<GameObject*> roots = m_Roots;
    for (GameObject* r : roots)
        if (!r->KeepAcrossLoads())
            Destroy(r);
    FlushDestroyed();
    if (i_Build)
        i_Build(*this);
}

// ---- finds ---------------------------------------------------------------------------

namespace
{
// Searches depth first, the object before its children. An inactive or dying object hides its
// whole branch, which is why ActiveSelf is enough on a walk that starts at a root.
GameObject* FindIn(GameObject* i_Object, const std::string& i_Name, bool i_IncludeInactive)
{
    if (i_Object->IsPendingDestroy() || (!i_IncludeInactive && !i_Object->ActiveSelf()))
        return nullptr;
    if (i_Object->Name() == i_Name)
        return i_Object;
    for (Transform* child : i_Object->transform()->Children())
        if (GameObject* found = FindIn(child->gameObject(), i_Name, i_IncludeInactive))
            return found;
    return nullptr;
}
} // namespace

GameObject* World::Find(const std::string& i_Name, bool i_IncludeInactive) const
{
    for (GameObject* root : m_Roots)
        if (GameObject* found = FindIn(root, i_Name, i_IncludeInactive))
            return found;
    return nullptr;
}

// ---- systems -------------------------------------------------------------------------

void World::AddSystem(IWorldSystem* i_System)
{
    // A system listed twice would get each phase twice. Phases reach systems in the order they
    // were added. The world does not own them, so a system must be removed before it is deleted.
    if (std::find(m_Systems.begin(), m_Systems.end(), i_System) == m_Systems.end())
        m_Systems.push_back(i_System);
}

void World::RemoveSystem(IWorldSystem* i_System)
{
    m_Systems.erase(std::remove(m_Systems.begin(), m_Systems.end(), i_System), m_Systems.end());
}

// ---- coroutines ----------------------------------------------------------------------

CoroutineId World::StartCoroutine(Component* i_Owner, Task i_Task)
{
    Task::Handle h = i_Task.Release();
    // An id of 0 means that nothing was started.
    if (!h)
        return 0;
    const CoroutineId id = ++m_NextCoroutineId;
    if (i_Owner)
        i_Owner->m_HadCoroutine = true;
    m_Coroutines.push_back(Coroutine{id, h, i_Owner, m_Time.frameCount, 0.0, 0, false, false});
    // Runs at once up to its first wait.
    ResumeCoroutine(m_Coroutines.size() - 1);
    return id;
}

void World::StopEntry(Coroutine& io_C)
{
    if (!io_C.handle)
        return;
    // A coroutine that stops itself is still executing, and destroying one that is not suspended
    // is undefined. It is only marked here, and ResumeCoroutine destroys it after resume()
    // returns.
    if (io_C.running)
    {
        io_C.stopRequested = true;
        return;
    }
    io_C.handle.destroy();
    // The entry stays with a null handle until PumpCoroutines compacts. Erasing it here would
    // shift the indices that a running pump relies on.
    io_C.handle = {};
}

void World::StopCoroutine(CoroutineId i_Id)
{
    for (auto& c : m_Coroutines)
        if (c.id == i_Id)
            StopEntry(c);
}

void World::StopCoroutinesOf(const Component* i_Owner)
{
    for (auto& c : m_Coroutines)
        if (c.owner == i_Owner)
            StopEntry(c);
}

std::size_t World::RunningCoroutineCount() const
{
    std::size_t n = 0;
    for (const auto& c : m_Coroutines)
        n += c.handle && !c.stopRequested ? 1 : 0;
    // A coroutine marked to stop no longer counts, even while it finishes its last run.
    return n;
}

// Turns the wait just requested into a wake point: a wait of 2 frames asked for in frame 10 wakes
// in frame 12. The kinds not listed need no wake point, because CoroutineReady decides them on the
// spot.
void World::ScheduleWait(Coroutine& io_C)
{
    const WaitRequest& w = io_C.handle.promise().wait;
    switch (w.kind)
    {
    case eWaitKind::Frames:
    case eWaitKind::EndOfFrame:
        io_C.wakeFrame = m_Time.frameCount + w.frames;
        break;
    case eWaitKind::Seconds:
        io_C.wakeTime = m_Time.time + w.seconds;
        break;
    case eWaitKind::RealSeconds:
        io_C.wakeTime = m_Time.unscaledTime + w.seconds;
        break;
    default:
        break;
    }
}

void World::ResumeCoroutine(std::size_t i_Index)
{
    Task::Handle h = m_Coroutines[i_Index].handle;
    // Clears the previous request, so an old wait cannot be mistaken for a new one.
    h.promise().wait = WaitRequest{};
    m_Coroutines[i_Index].running = true;
    h.resume();
    // The vector may have grown while the coroutine ran.
    Coroutine& c = m_Coroutines[i_Index];
    c.running = false;
    // The coroutine has either finished or was asked to stop while it ran; it is suspended now, so
    // its frame can be destroyed.
    if (c.stopRequested || h.done())
    {
        h.destroy();
        c.handle = {};
        return;
    }
    ScheduleWait(c);
}

// The two flags tell the three pumps apart: fixed step, end of frame, and the frame waits after
// Update, where both are false. Each kind of wait is answered by one pump only.
bool World::CoroutineReady(const Coroutine& i_C, bool i_EndOfFrame, bool i_FixedStep) const
{
    const WaitRequest& w = i_C.handle.promise().wait;
    switch (w.kind)
    {
    case eWaitKind::None:
        return !i_EndOfFrame && !i_FixedStep;
    case eWaitKind::Frames:
        return !i_EndOfFrame && !i_FixedStep && m_Time.frameCount >= i_C.wakeFrame;
    case eWaitKind::EndOfFrame:
        return i_EndOfFrame && m_Time.frameCount >= i_C.wakeFrame;
    case eWaitKind::Seconds:
        // The small tolerance keeps rounding in the summed time from delaying a wake by a whole
        // frame.
        return !i_EndOfFrame && !i_FixedStep && m_Time.time + 1e-9 >= i_C.wakeTime;
    case eWaitKind::RealSeconds:
        return !i_EndOfFrame && !i_FixedStep && m_Time.unscaledTime + 1e-9 >= i_C.wakeTime;
    case eWaitKind::Until:
        // An empty condition counts as met. Otherwise the condition is called once for each check,
        // until it returns true.
        return !i_EndOfFrame && !i_FixedStep && (!w.until || w.until());
    case eWaitKind::FixedStep:
        return i_FixedStep;
    }
    return false;
}

void World::PumpCoroutines(bool i_EndOfFrame, bool i_FixedStep)
{
    // Coroutines started during this pump wait for the next one.
    const std::size_t count = m_Coroutines.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // An earlier coroutine in this pump may have stopped this one.
        if (!m_Coroutines[i].handle)
            continue;
        if (CoroutineReady(m_Coroutines[i], i_EndOfFrame, i_FixedStep))
            ResumeCoroutine(i);
    }
    // Compact finished entries.
    std::size_t w = 0;
    // Moves live entries forward and keeps their order, so coroutines go on resuming in the order
    // they were started.
    for (std::size_t r = 0; r < m_Coroutines.size(); ++r)
        if (m_Coroutines[r].handle)
            m_Coroutines[w++] = m_Coroutines[r];
    m_Coroutines.resize(w);
}

// ---- frame ---------------------------------------------------------------------------

void World::RunPendingStarts()
{
    // Start may enable further components; they start in this same pass.
    for (std::size_t i = 0; i < m_PendingStart.size(); ++i)
    {
        Component* c = m_PendingStart[i];
        // The entry is null when the component was disabled before its Start came up.
        if (!c || c->m_Started || !c->m_EnabledCalled)
            continue;
        // Set before the call, so a component that disables and enables itself inside Start is not
        // queued a second time.
        c->m_Started = true;
        c->Start();
    }
    m_PendingStart.clear();
}

// Closes the gaps left by Unlist, in place and in order, and gives each component its new index.
// With entries A, null, C, the index of C goes from 2 to 1. Without that update the next Unlist
// would look in the wrong place.
void World::Compact(std::vector<Component*>& io_List, std::size_t i_Slot)
{
    std::size_t kept = 0;
    for (Component* c : io_List)
        if (c)
        {
            c->m_ListSlot[i_Slot] = static_cast<std::uint32_t>(kept);
            io_List[kept++] = c;
        }
    io_List.resize(kept);
}

void World::RunPhase(std::vector<Component*>& io_List, std::uint8_t i_Phase)
{
    // Components added during the pass lie beyond this count and wait for the next pass.
    const std::size_t count = io_List.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = io_List[i];
        // Skips disabled entries and components still waiting for Start. One enabled during Update
        // is already in the late list, for example, but gets no LateUpdate until it has started in
        // the next frame.
        if (!c || !c->m_Started)
            continue;
        switch (i_Phase)
        {
        case k_PhaseUpdate:
            c->Update();
            break;
        case k_PhaseFixedUpdate:
            c->FixedUpdate();
            break;
        case k_PhaseLateUpdate:
            c->LateUpdate();
            break;
        default:
            break;
        }
    }
}

// Moves the world on by one frame. The phase order is a contract: components and systems rely on
// input coming before fixed steps, Update before tweens, and destruction last.
void World::Frame(float i_UnscaledDelta)
{
    TimeState& t = m_Time;
    ++t.frameCount;
    t.unscaledDeltaTime = i_UnscaledDelta;
    t.unscaledTime += i_UnscaledDelta;
    // With a scale of 0.5, a frame of 0.02 s counts as 0.01 s; with a scale of 0, scaled time
    // stands still while unscaled time goes on.
    const float scaledDelta = i_UnscaledDelta * t.timeScale;

    // 1 input
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->OnInputPhase();

    // 2 fixed steps
    RunPendingStarts();
    m_FixedClock.SetStep(t.fixedDeltaTime);
    const int steps = m_FixedClock.Advance(scaledDelta);
    // There may be no step or several in one frame. Starts run once before the loop, so a
    // component enabled during a step waits for its Start until the update phase.
    for (int s = 0; s < steps; ++s)
    {
        t.inFixedStep = true;
        // Code in a fixed step reads the fixed length from DeltaTime; the frame's own delta is put
        // in place after the loop.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunPhase(m_FixedList, k_PhaseFixedUpdate);
        for (std::size_t i = 0; i < m_Systems.size(); ++i)
            m_Systems[i]->OnFixedStep();
        t.inFixedStep = false;
        PumpCoroutines(false, true);
    }

    // 3 update
    t.deltaTime = scaledDelta;
    // Scaled time moves on only here, so fixed steps still read the previous frame's total, while
    // frameCount and unscaledTime are already the new ones.
    t.time += scaledDelta;
    RunPendingStarts();
    RunPhase(m_UpdateList, k_PhaseUpdate);

    // 4 frame waits
    PumpCoroutines(false, false);

    // 5 tweens and delayed calls
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->OnTweenPhase(scaledDelta, i_UnscaledDelta);

    // 6 late update
    RunPhase(m_LateList, k_PhaseLateUpdate);

    // 7 render
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->OnRender();

    // 8 end of frame
    PumpCoroutines(true, false);

    // 9 deferred destruction
    FlushDestroyed();
    // Compacting waits until the passes of this frame are over, since it moves entries that
    // RunPhase addresses by index. Entries of freed components are already null, because Destroy
    // disables before it queues.
    if (m_ListsDirty)
    {
        Compact(m_UpdateList, k_UpdateSlot);
        Compact(m_FixedList, k_FixedSlot);
        Compact(m_LateList, k_LateSlot);
        m_ListsDirty = false;
    }
}

} // namespace vx
