// Multicast events: add, remove and raise, safe against listeners that add or remove
// listeners (themselves included) while the event is being raised. No allocation when
// raising; adding may grow the list once.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vx
{

// Clears every registered static event; a world calls it on teardown so tests never
// inherit listeners from each other.
class EventRegistry
{
public:
    using ClearFn = void (*)(void*);
    static void Register(void* i_Event, ClearFn i_Clear);
    static void Unregister(void* i_Event);
    static void ClearAll();
};

template <class... Args>
class Event
{
public:
    using FreeFn = void (*)(Args...);

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Member function listener: OnThing.Add<&Level::HandleThing>(this).
    template <auto Method, class C>
    void Add(C* i_Object)
    {
        AddEntry(Entry{i_Object, &Thunk<Method, C>, 0});
    }
    template <auto Method, class C>
    void Remove(C* i_Object)
    {
        RemoveMatching(i_Object, &Thunk<Method, C>);
    }

    void Add(FreeFn i_Fn) { AddEntry(Entry{reinterpret_cast<void*>(i_Fn), &FreeThunk, 0}); }
    void Remove(FreeFn i_Fn) { RemoveMatching(reinterpret_cast<void*>(i_Fn), &FreeThunk); }

    // Closure listener (tests, tools): returns a token for removal.
    std::uint32_t AddFn(std::function<void(Args...)> i_Fn)
    {
        const std::uint32_t token = ++m_NextToken;
        m_Closures.push_back(Closure{token, std::move(i_Fn)});
        AddEntry(Entry{nullptr, nullptr, token});
        return token;
    }
    void RemoveFn(std::uint32_t i_Token)
    {
        for (auto& e : m_Entries)
        {
            if (e.token == i_Token && e.alive)
            {
                e.alive = false;
                m_Dirty = true;
            }
        }
        Compact();
    }

    template <class... CallArgs>
    void Raise(CallArgs&&... i_Args)
    {
        ++m_Depth;
        // Listeners added during the raise are called from the next raise on.
        const std::size_t count = m_Entries.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            Entry e = m_Entries[i];
            if (!e.alive)
                continue;
            if (e.token != 0)
            {
                for (auto& c : m_Closures)
                {
                    if (c.token == e.token)
                    {
                        // Copy so a listener that removes itself does not destroy the running closure.
                        auto fn = c.fn;
                        fn(i_Args...);
                        break;
                    }
                }
            }
            else
            {
                e.call(e.object, i_Args...);
            }
        }
        --m_Depth;
        Compact();
    }

    std::size_t ListenerCount() const
    {
        std::size_t n = 0;
        for (const auto& e : m_Entries)
            n += e.alive ? 1 : 0;
        return n;
    }
    void Clear()
    {
        for (auto& e : m_Entries)
            e.alive = false;
        m_Dirty = true;
        Compact();
    }

private:
    using CallFn = void (*)(void*, Args...);
    struct Entry
    {
        void* object;
        CallFn call;
        std::uint32_t token;
        bool alive = true;
    };
    struct Closure
    {
        std::uint32_t token;
        std::function<void(Args...)> fn;
    };

    template <auto Method, class C>
    static void Thunk(void* i_Object, Args... i_Args)
    {
        (static_cast<C*>(i_Object)->*Method)(i_Args...);
    }
    static void FreeThunk(void* i_Fn, Args... i_Args) { reinterpret_cast<FreeFn>(i_Fn)(i_Args...); }

    void AddEntry(Entry i_Entry)
    {
        i_Entry.alive = true;
        m_Entries.push_back(i_Entry);
    }
    void RemoveMatching(void* i_Object, CallFn i_Call)
    {
        // Removes the most recently added match, like a delegate's -=.
        for (std::size_t i = m_Entries.size(); i-- > 0;)
        {
            Entry& e = m_Entries[i];
            if (e.alive && e.token == 0 && e.object == i_Object && e.call == i_Call)
            {
                e.alive = false;
                m_Dirty = true;
                break;
            }
        }
        Compact();
    }
    void Compact()
    {
        if (m_Depth != 0 || !m_Dirty)
            return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_Entries.size(); ++r)
        {
            if (m_Entries[r].alive)
                m_Entries[w++] = m_Entries[r];
            else if (m_Entries[r].token != 0)
                EraseClosure(m_Entries[r].token);
        }
        m_Entries.resize(w);
        m_Dirty = false;
    }
    void EraseClosure(std::uint32_t i_Token)
    {
        for (std::size_t i = 0; i < m_Closures.size(); ++i)
        {
            if (m_Closures[i].token == i_Token)
            {
                m_Closures.erase(m_Closures.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<Entry> m_Entries;
    std::vector<Closure> m_Closures;
    std::uint32_t m_NextToken = 0;
    int m_Depth = 0;
    bool m_Dirty = false;
};

// A class-wide event that the world empties on teardown.
template <class... Args>
class StaticEvent : public Event<Args...>
{
public:
    StaticEvent() { EventRegistry::Register(this, &ClearThunk); }
    ~StaticEvent() { EventRegistry::Unregister(this); }

private:
    static void ClearThunk(void* i_Event) { static_cast<StaticEvent*>(i_Event)->Clear(); }
};

} // namespace vx
