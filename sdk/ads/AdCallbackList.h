// A multicast list of ad callbacks that can be copied and appended, as the per-request hubs
// need (a request starts from a copy of the global listeners). Listeners that are world
// objects are skipped once destroyed, so a hub armed before a level was thrown away never
// calls into the old level.
// Depends on: platform/core (Object liveness, EventRegistry).
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace TavroGamesSDKSlim
{

template <class... Args>
class AdCallbackList
{
public:
    using Fn = std::function<void(Args...)>;

    // Member function listener: list.Add<&Level::HandleInterstitialStart>(this).
    template <auto Method, class C>
    void Add(C* i_Object)
    {
        Entry e;
        e.object = i_Object;
        e.call = &Thunk<Method, C>;
        if constexpr (std::is_base_of_v<vx::Object, C>)
        {
            const vx::Object* o = i_Object;
            e.worldObject = o;
            e.index = o->SlotIndex();
            e.generation = o->Generation();
        }
        m_Entries.push_back(std::move(e));
    }
    // Removes the most recently added match.
    template <auto Method, class C>
    void Remove(C* i_Object)
    {
        for (std::size_t i = m_Entries.size(); i-- > 0;)
        {
            if (m_Entries[i].object == i_Object && m_Entries[i].call == &Thunk<Method, C>)
            {
                m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // A closure (per-request callbacks); an empty function is not added.
    void Add(Fn i_Fn)
    {
        if (!i_Fn)
            return;
        Entry e;
        e.fn = std::move(i_Fn);
        m_Entries.push_back(std::move(e));
    }

    void Append(const AdCallbackList& i_Source)
    {
        m_Entries.insert(m_Entries.end(), i_Source.m_Entries.begin(), i_Source.m_Entries.end());
    }
    void Clear() { m_Entries.clear(); }
    bool IsEmpty() const { return m_Entries.empty(); }
    std::size_t Count() const { return m_Entries.size(); }

    // Calls every listener in the order added. The list may change under the call (a
    // listener leaving the hub, a request re-arming it): the listeners of the moment of the
    // call are the ones called.
    void Invoke(Args... i_Args) const
    {
        if (m_Entries.empty())
            return;
        const std::vector<Entry> snapshot = m_Entries;
        for (const Entry& e : snapshot)
        {
            if (e.call)
            {
                if (e.worldObject &&
                    (!vx::IsAliveSlot(e.index, e.generation) || e.worldObject->IsPendingDestroy()))
                    continue;
                e.call(e.object, i_Args...);
            }
            else if (e.fn)
            {
                e.fn(i_Args...);
            }
        }
    }

private:
    using CallFn = void (*)(void*, Args...);
    struct Entry
    {
        void* object = nullptr;
        CallFn call = nullptr;
        const vx::Object* worldObject = nullptr;
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
        Fn fn;
    };

    template <auto Method, class C>
    static void Thunk(void* i_Object, Args... i_Args)
    {
        (static_cast<C*>(i_Object)->*Method)(i_Args...);
    }

    std::vector<Entry> m_Entries;
};

} // namespace TavroGamesSDKSlim

namespace TavroGamesSDKSlim
{

// A hub that lives as long as the program (the ads manager's global hubs): the world's
// teardown empties it like every class-wide event, so tests never inherit listeners.
template <class THub>
class ClassWideHub : public THub
{
public:
    ClassWideHub() { vx::EventRegistry::Register(this, &ClearThunk); }
    ~ClassWideHub() { vx::EventRegistry::Unregister(this); }
    ClassWideHub(const ClassWideHub&) = delete;
    ClassWideHub& operator=(const ClassWideHub&) = delete;

private:
    static void ClearThunk(void* i_Hub) { static_cast<ClassWideHub*>(i_Hub)->ClearAll(); }
};

} // namespace TavroGamesSDKSlim
