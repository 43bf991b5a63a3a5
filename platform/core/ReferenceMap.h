// Maps a template's objects to their copies while Instantiate re-points references.
// Depends on: platform/core/Object.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vx
{

class Transform;

class ReferenceMap
{
public:
    void Add(const void* i_From, void* i_To) { m_Map[i_From] = i_To; }
    // Room for i_Entries, so a large copy does not rehash as it grows.
    void Reserve(std::size_t i_Entries) { m_Map.reserve(i_Entries); }
    void* Lookup(const void* i_From) const
    {
        auto it = m_Map.find(i_From);
        return it == m_Map.end() ? nullptr : it->second;
    }
    template <class T>
    void Fix(Handle<T>& io_Handle) const
    {
        if (T* p = io_Handle.RawPtr())
            if (void* mapped = Lookup(static_cast<const Object*>(p)))
                io_Handle.Reset(dynamic_cast<T*>(static_cast<Object*>(mapped)));
    }
    template <class T>
    void Fix(T*& io_Ptr) const
    {
        if (!io_Ptr)
            return;
        if constexpr (std::is_same_v<T, Transform>)
        {
            if (void* mapped = Lookup(io_Ptr))
                io_Ptr = static_cast<Transform*>(mapped);
        }
        else
        {
            if (void* mapped = Lookup(static_cast<const Object*>(io_Ptr)))
                io_Ptr = dynamic_cast<T*>(static_cast<Object*>(mapped));
        }
    }
    template <class T>
    void FixAll(std::vector<T>& io_Items) const
    {
        for (auto& item : io_Items)
            Fix(item);
    }

private:
    std::unordered_map<const void*, void*> m_Map;
};

} // namespace vx
