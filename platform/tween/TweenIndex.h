// Open-addressing hash map from a key (a tween id or a target address) to the first and
// last tween of an intrusive list, so the tween engine finds every tween of an id or a
// target without scanning them all. Capacity is reserved up front; erasing shifts entries
// back instead of leaving tombstones, so a long run never degrades the probes.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vx
{

class TweenIndex
{
public:
    static constexpr std::uint32_t k_None = 0xFFFFFFFFu;

    struct List
    {
        std::uint32_t head;
        std::uint32_t tail;
    };

    // Room for i_Keys distinct keys at a load factor of at most one half (grows only).
    void Reserve(std::size_t i_Keys);
    // The list of a key, or nullptr when the key has none.
    List* Find(std::uint64_t i_Key);
    const List* Find(std::uint64_t i_Key) const { return const_cast<TweenIndex*>(this)->Find(i_Key); }
    // The list of a key, created empty when missing.
    List& FindOrAdd(std::uint64_t i_Key);
    void Erase(std::uint64_t i_Key);
    std::size_t Size() const { return m_Count; }

private:
    // Plain data, so a table of thousands is one zero fill (used == 0: empty).
    struct Entry
    {
        std::uint64_t key;
        List list;
        std::uint32_t used;
    };
    std::size_t Home(std::uint64_t i_Key) const;
    void Rehash(std::size_t i_Buckets);

    std::unique_ptr<Entry[]> m_Entries;
    std::size_t m_Buckets = 0;
    std::size_t m_Mask = 0;
    std::size_t m_Count = 0;
};

} // namespace vx
