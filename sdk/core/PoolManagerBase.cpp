/*
 * Keeps an idle and an active list per pool type and moves objects between them, so that play
 * reuses copies instead of creating and destroying them. On waking, the manager either builds its
 * holder tree from the definitions or adopts the one already under it. DequeueObject moves an
 * object from idle to active, or grows the pool by a copy; Queue does the reverse and parks it
 * under its holder. The definitions, both lists and the holder dictionary share the type as key,
 * and a type must be in the definitions and both lists before it can hand anything out.
 */
#include "sdk/core/PoolManagerBase.h"

#include "platform/core/World.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"

#include <algorithm>

namespace TavroGamesSDKSlim
{

namespace
{

using ObjectHandle = vx::Handle<vx::GameObject>;

// Identity without a liveness lookup: the same object and the same generation.
bool Same(const ObjectHandle& i_Handle, const vx::GameObject* i_Object)
{
    // The generation tells apart two objects that had the same address one after the other, so a
    // stale handle does not match a newer object.
    return i_Handle.RawPtr() == i_Object && i_Handle.RawGeneration() == i_Object->Generation();
}

bool Holds(const std::vector<ObjectHandle>& i_List, const vx::GameObject* i_Object)
{
    return std::any_of(i_List.begin(), i_List.end(),
                       [&](const ObjectHandle& h) { return Same(h, i_Object); });
}

// Children that are not being destroyed (a destruction is only final at the end of the frame).
std::size_t LiveChildCount(const vx::GameObject* i_Object)
{
    std::size_t n = 0;
    for (const vx::Transform* child : i_Object->transform()->Children())
        n += child->gameObject()->IsPendingDestroy() ? 0 : 1;
    return n;
}

vx::GameObject* DirectChild(const vx::GameObject* i_Object, const char* i_Name)
{
    for (vx::Transform* child : i_Object->transform()->Children())
        if (!child->gameObject()->IsPendingDestroy() && child->gameObject()->Name() == i_Name)
            return child->gameObject();
    return nullptr;
}

// A direct child of that name first, else the same search in each child in order.
vx::GameObject* DeepChild(const vx::GameObject* i_Object, const char* i_Name)
{
    if (vx::GameObject* direct = DirectChild(i_Object, i_Name))
        return direct;
    for (vx::Transform* child : i_Object->transform()->Children())
        if (!child->gameObject()->IsPendingDestroy())
            if (vx::GameObject* found = DeepChild(child->gameObject(), i_Name))
                return found;
    return nullptr;
}

void SetNameIfDifferent(vx::GameObject* io_Object, const std::string& i_Name)
{
    if (io_Object->Name() != i_Name)
        io_Object->SetName(i_Name);
}

} // namespace

PoolManagerBase::PoolManagerBase()
{
    // The trailing blank lets BuildType append the pass number directly: "Coin Pool " and 0 give
    // "Coin Pool 0".
    for (int i = 0; i < k_PoolTypeCount; ++i)
        m_ParkedNames[static_cast<std::size_t>(i)] =
            std::string(k_PoolTypeNames[static_cast<std::size_t>(i)]) + " Pool ";
}

const std::string& PoolManagerBase::ParkedName(ePoolType i_Type) const
{
    return m_ParkedNames[static_cast<std::size_t>(i_Type)];
}

// ---- lifecycle ------------------------------------------------------------------------------

void PoolManagerBase::OnAwakeEvent()
{
    Singleton<PoolManager>::OnAwakeEvent();
    vx::GameObject* holder = PoolHolder.Get();
    // Only the number of live holders is compared, not their names. With 5 definitions and 4
    // holders the whole tree is rebuilt; with 5 and 5 the parked objects are adopted. Without
    // definitions nothing is built and the lists end up empty.
    if (!PoolItemsDefinition.Empty() && (!holder || PoolItemsDefinition.Count() != LiveChildCount(holder)))
    {
        Prebake();
    }
    else
    {
        ClearLists();
        RebuildLists();
    }
}

void PoolManagerBase::Start()
{
    Singleton<PoolManager>::Start();
}

void PoolManagerBase::OnEnable()
{
    // Added here and removed in OnDisable, so a disabled manager does not react to the game reset.
    GameManagerBase::OnGameReset.Add<&PoolManagerBase::OnCoreLoop_Reset>(this);
}

void PoolManagerBase::OnDisable()
{
    Singleton<PoolManager>::OnDisable();
    GameManagerBase::OnGameReset.Remove<&PoolManagerBase::OnCoreLoop_Reset>(this);
}

void PoolManagerBase::OnCoreLoop_Reset()
{
    for (auto& [type, objects] : ActiveObjects)
    {
        std::vector<ObjectHandle>& list = objects.List;
        // Last to first: each Queue removes the entry it is given, which is the last one.
        for (std::size_t i = list.size(); i-- > 0;)
        {
            // Covers a list that lost more than one entry during the previous Queue call, where i
            // would lie past the end.
            if (i >= list.size())
                continue;
            if (vx::GameObject* go = list[i].Get())
                Queue(type, go);
            else
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); // destroyed while handed out
        }
    }
}

// ---- hand out and take back -----------------------------------------------------------------

vx::GameObject* PoolManagerBase::Dequeue(ePoolType i_Type, std::optional<glm::vec3> i_Position,
                                         std::optional<glm::quat> i_Rotation,
                                         std::optional<glm::vec3> i_Scale, vx::Transform* i_Parent,
                                         bool i_Enabled)
{
    vx::GameObject* go = DequeueObject(i_Type);
    if (!go)
        return nullptr;
    vx::Transform* t = go->transform();
    if (i_Position)
        t->SetPosition(*i_Position);
    if (i_Rotation)
        t->SetRotation(*i_Rotation);
    if (i_Scale)
        t->SetLocalScale(*i_Scale);
    if (i_Parent)
        t->SetParent(i_Parent, true);
    // Activation comes last, so the object is already placed and parented when it is shown.
    go->SetActive(i_Enabled);
    return go;
}

vx::GameObject* PoolManagerBase::DequeueObject(ePoolType i_type)
{
    const PoolConfig* config = PoolItemsDefinition.Find(i_type);
    ObjectList* idle = AvailableObjects.Find(i_type);
    ObjectList* active = ActiveObjects.Find(i_type);
    // Asking for a type that was never defined gives none (and records nothing).
    if (!config || !idle || !active)
        return nullptr;
    std::vector<ObjectHandle>& list = idle->List;
    // An idle object destroyed by someone else is dropped rather than handed out.
    while (!list.empty() && !config->UseList && !list.back().Get())
        list.pop_back();
    // A random draw can hit any position, so dead handles must go from the whole list. The last-in
    // first-out case above only needs a live entry at the back.
    if (config->UseList)
        list.erase(std::remove_if(list.begin(), list.end(), [](const ObjectHandle& h) { return !h.Get(); }),
                   list.end());

    vx::GameObject* go = nullptr;
    if (list.empty())
    {
        // Growth: the copy joins the idle list only when it is returned.
        const ObjectHandle* source = &config->Template;
        if (config->UseList)
        {
            if (config->TemplateList.empty())
                return nullptr;
            // The result indexes the list directly, so this relies on Range excluding its upper
            // end. A pick that lands on an empty entry makes Copy return null, and the request
            // then yields nothing.
            const int pick =
                vx::World::Current().random().Range(0, static_cast<int>(config->TemplateList.size()));
            source = &config->TemplateList[static_cast<std::size_t>(pick)];
        }
        const ObjectHandle* holder = PoolHolderType.Find(i_type);
        // Parented under the type's holder like the pre-built copies, or made a root object when
        // that holder is gone.
        go = Copy(*source, holder ? holder->Get() : nullptr);
        if (!go)
            return nullptr;
        go->SetName(ParkedName(i_type));
    }
    else
    {
        // Without UseList the newest entry is taken: of 3 idle objects index 2, so the erase below
        // shifts nothing.
        const std::size_t index =
            config->UseList ? static_cast<std::size_t>(
                                  vx::World::Current().random().Range(0, static_cast<int>(list.size())))
                            : list.size() - 1;
        go = list[index].Get();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // OnCoreLoop_Reset walks this list, so an object missing from it would not be taken back by
    // the reset.
    active->List.emplace_back(go);
    return go;
}

void PoolManagerBase::Queue(ePoolType i_Type, vx::GameObject* i_Object)
{
    ObjectList* idle = AvailableObjects.Find(i_Type);
    ObjectList* active = ActiveObjects.Find(i_Type);
    // Nothing to park, or no pool of that type: nothing changes.
    if (!i_Object || i_Object->IsPendingDestroy() || !idle || !active)
        return;
    std::vector<ObjectHandle>& inUse = active->List;
    auto it =
        std::find_if(inUse.begin(), inUse.end(), [&](const ObjectHandle& h) { return Same(h, i_Object); });
    // Not finding it is allowed: the object may come from another pool or have been returned
    // already.
    if (it != inUse.end())
        inUse.erase(it);
    // Without this stop a second return would list the object twice, and two later requests could
    // receive the same object.
    if (Holds(idle->List, i_Object))
        return;
    idle->List.emplace_back(i_Object);
    vx::Transform* t = i_Object->transform();
    if (const ObjectHandle* holder = PoolHolderType.Find(i_Type))
        if (vx::GameObject* h = holder->Get())
            t->SetParent(h->transform(), true);
    // The position is a world one, so the object lands on the world origin wherever its holder
    // stands. glm::quat takes w first, which makes the next line the identity rotation. Scale is
    // not reset, so a caller that needs a certain scale must pass it to Dequeue.
    t->SetPosition(glm::vec3(0.0f));
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SetNameIfDifferent(i_Object, ParkedName(i_Type));
    i_Object->SetActive(false);
}

// ---- building -------------------------------------------------------------------------------

vx::GameObject* PoolManagerBase::Copy(const ObjectHandle& i_Template, vx::GameObject* i_Holder) const
{
    // An empty handle or a destroyed template gives null, which callers must expect.
    const vx::GameObject* source = i_Template.Get();
    if (!source)
        return nullptr;
    return vx::World::Current().Instantiate(source, i_Holder ? i_Holder->transform() : nullptr);
}

void PoolManagerBase::BuildType(ePoolType i_Type, const PoolConfig& i_Config)
{
    vx::World& world = vx::World::Current();
    // PoolHolder must be live here; both callers set it just before.
    vx::GameObject* holder = world.CreateObject(ToString(i_Type), PoolHolder->transform());
    PoolHolderType.Set(i_Type, ObjectHandle(holder));

    std::vector<ObjectHandle> list;
    // Empty entries are left out of the count, as they are in the build loop. A list of 3 with one
    // empty and InitialQuantity 10 gives 2 per pass, 20 built and room for 40.
    const std::size_t perPass =
        i_Config.UseList ? static_cast<std::size_t>(
                               std::count_if(i_Config.TemplateList.begin(), i_Config.TemplateList.end(),
                                             [](const ObjectHandle& h) { return bool(h); }))
                         : (i_Config.Template ? 1u : 0u);
    const std::size_t built = perPass * static_cast<std::size_t>(std::max(0, i_Config.InitialQuantity));
    // Room for everything built plus what play grows, so that returns do not allocate.
    list.reserve(std::max<std::size_t>(built * 2, 8));
    auto add = [&](const ObjectHandle& i_Template, int i_Pass)
    {
        vx::GameObject* go = Copy(i_Template, holder);
        if (!go)
            return;
        go->SetActive(false);
        // The number is the pass, not the copy. Two templates over two passes give two objects
        // ending in 0 and two ending in 1, so names are not unique.
        go->SetName(ParkedName(i_Type) + std::to_string(i_Pass));
        list.emplace_back(go);
    };
    for (int r = 0; r < i_Config.InitialQuantity; ++r)
    {
        if (i_Config.UseList)
        {
            for (const ObjectHandle& entry : i_Config.TemplateList)
                if (entry)
                    add(entry, r);
        }
        else if (i_Config.Template)
        {
            add(i_Config.Template, r);
        }
    }
    std::vector<ObjectHandle> inUse;
    // Read before list is moved from below, since its capacity cannot be relied on afterwards.
    inUse.reserve(list.capacity());
    AvailableObjects.Set(i_Type, ObjectList(std::move(list)));
    ActiveObjects.Set(i_Type, ObjectList(std::move(inUse)));
}

void PoolManagerBase::CreateTransforms()
{
    // Does not look for an earlier tree, so a second call would add another "Pool Holder"; Prebake
    // therefore removes the old one first.
    vx::GameObject* holder = vx::World::Current().CreateObject(k_PoolHolderName, transform());
    PoolHolder.Reset(holder);
    for (const auto& [type, config] : PoolItemsDefinition)
        BuildType(type, config);
}

void PoolManagerBase::CreateTransformsForNewObjects()
{
    vx::GameObject* holder = DirectChild(gameObject(), k_PoolHolderName);
    // Nothing was built yet: start the tree rather than fail.
    if (!holder)
        holder = vx::World::Current().CreateObject(k_PoolHolderName, transform());
    PoolHolder.Reset(holder);
    // A type whose holder exists is passed over, so its idle objects and those handed out stay on
    // their lists while new types are added.
    for (const auto& [type, config] : PoolItemsDefinition)
        if (!DirectChild(holder, ToString(type)))
            BuildType(type, config);
}

void PoolManagerBase::Prebake()
{
    RemoveTransforms();
    CreateTransforms();
}

void PoolManagerBase::RemoveTransforms()
{
    vx::World& world = vx::World::Current();
    const std::vector<vx::Transform*>& children = transform()->Children();
    // Destruction disables at once and frees at the end of the frame, so the children stay
    // listed until then; walking a copy keeps the order last to first.
    const std::vector<vx::Transform*> doomed(children.begin(), children.end());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        world.Destroy((*it)->gameObject());
    // The old tree lingers until the frame ends, so the handle is emptied at once and nothing goes
    // on building under a doomed holder.
    PoolHolder.Reset();
    ClearLists();
}

void PoolManagerBase::CreateFromExistingTransforms()
{
    ClearLists();
    RebuildLists();
}

void PoolManagerBase::RebuildLists()
{
    const vx::GameObject* poolHolder = PoolHolder.Get();
    for (const auto& [type, config] : PoolItemsDefinition)
    {
        // Searches the manager's whole subtree by name, so a holder is also found when it does not
        // sit directly under "Pool Holder".
        vx::GameObject* holder = DeepChild(gameObject(), ToString(type));
        if (!holder)
        {
            // A definition without a built holder gets an empty one and grows on demand.
            vx::Transform* parent = poolHolder ? PoolHolder->transform() : transform();
            holder = vx::World::Current().CreateObject(ToString(type), parent);
        }
        PoolHolderType.Set(type, ObjectHandle(holder));
        std::vector<ObjectHandle> list;
        // Twice the adopted children, but at least 8: 3 children reserve 8, 10 children reserve
        // 20.
        list.reserve(std::max<std::size_t>(holder->transform()->ChildCount() * 2, 8));
        for (vx::Transform* child : holder->transform()->Children())
        {
            vx::GameObject* go = child->gameObject();
            // Adopted objects are taken as they are, neither hidden nor renamed. Only children of
            // the holder count, so an object that was handed out and parented elsewhere is not
            // picked up.
            if (go != poolHolder && !go->IsPendingDestroy())
                list.emplace_back(go);
        }
        std::vector<ObjectHandle> inUse;
        inUse.reserve(list.capacity());
        AvailableObjects.Set(type, ObjectList(std::move(list)));
        ActiveObjects.Set(type, ObjectList(std::move(inUse)));
    }
}

// Forgets the handles without destroying the objects. PoolHolder and the definitions stay, which
// lets RebuildLists fill the dictionaries again from the existing tree.
void PoolManagerBase::ClearLists()
{
    ActiveObjects.Clear();
    AvailableObjects.Clear();
    PoolHolderType.Clear();
}

// ---- scene set-up ---------------------------------------------------------------------------

PoolManager* CreatePoolManager(vx::Transform* i_Parent, std::string_view i_DefinitionsAsset)
{
    DictionaryPoolTypeListPoolConfig definitions;
    LoadPoolDefinitions(i_DefinitionsAsset, definitions);
    vx::GameObject* go = vx::World::Current().CreateObject("PoolManager", i_Parent);
    const bool active = go->ActiveSelf();
    // Inactive while it is given its definitions: it wakes (and builds) only when shown.
    go->SetActive(false);
    auto* pools = go->AddComponent<PoolManager>();
    pools->PoolItemsDefinition = std::move(definitions);
    // Waking now finds definitions but no holder, so OnAwakeEvent takes the Prebake path. If the
    // object was created inactive, it stays so and builds later.
    go->SetActive(active);
    return pools;
}

} // namespace TavroGamesSDKSlim
