// Base of everything that lives in a world (game objects and components), and the
// generational handle that tests whether such an object is still alive.
// Depends on: Assert.
#pragma once

#include "platform/core/Assert.h"

#include <cstdint>
#include <string>

namespace vx
{

class World;

class Object
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    std::uint32_t SlotIndex() const { return m_SlotIndex; }
    std::uint32_t Generation() const { return m_Generation; }
    // True once Destroy has been called; the object stays in memory until the frame ends.
    bool IsPendingDestroy() const { return m_PendingDestroy; }

private:
    friend class World;
    std::uint32_t m_SlotIndex = 0;
    std::uint32_t m_Generation = 0;
    bool m_PendingDestroy = false;
};

// True when the object behind (index, generation) is alive in the current world.
bool IsAliveSlot(std::uint32_t i_Index, std::uint32_t i_Generation);

// A reference to a world object that tests as absent once the object is destroyed,
// instead of dangling. Copyable and trivially cheap; resolving costs one table lookup.
template <class T>
class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* i_Ptr) { Reset(i_Ptr); }
    template <class U>
    Handle(const Handle<U>& i_Other)
        : m_Ptr(i_Other.RawPtr()), m_Index(i_Other.RawIndex()), m_Generation(i_Other.RawGeneration())
    {
    }

    void Reset(T* i_Ptr = nullptr)
    {
        m_Ptr = i_Ptr;
        m_Index = i_Ptr ? static_cast<const Object*>(i_Ptr)->SlotIndex() : 0;
        m_Generation = i_Ptr ? static_cast<const Object*>(i_Ptr)->Generation() : 0;
    }

    // The object, or nullptr when it was never set or has been destroyed (even if the
    // destruction is still pending for this frame).
    T* Get() const
    {
        if (!m_Ptr || !IsAliveSlot(m_Index, m_Generation))
            return nullptr;
        return static_cast<const Object*>(m_Ptr)->IsPendingDestroy() ? nullptr : m_Ptr;
    }
    T* operator->() const
    {
        T* p = Get();
        VX_ASSERT(p, "a Handle used with -> or * must hold a live object: test it (if (handle)) first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& i_Other) const { return Get() == i_Other.Get(); }
    bool operator==(const T* i_Other) const { return Get() == i_Other; }

    T* RawPtr() const { return m_Ptr; }
    std::uint32_t RawIndex() const { return m_Index; }
    std::uint32_t RawGeneration() const { return m_Generation; }

private:
    T* m_Ptr = nullptr;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace vx
