/*
 * Resolves 64-bit keys by linear probing in a power-of-two bucket array. Find, FindOrAdd and Erase
 * start at Home(key) and step forward, wrapping with m_Mask, until they meet the key or an unused
 * bucket. FindOrAdd keeps the table at most half full, so an unused bucket exists to end each
 * walk.
 */
#include "platform/tween/TweenIndex.h"

#include <utility>

namespace vx
{

std::size_t TweenIndex::Home(std::uint64_t i_Key) const
{
    // splitmix64 finaliser: addresses share their low bits, ids are small and dense.
    std::uint64_t x = i_Key + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::size_t>(x) & m_Mask;
}

void TweenIndex::Reserve(std::size_t i_Keys)
{
    std::size_t buckets = 16;
    // 100 keys need 200 buckets, so doubling from 16 stops at 256.
    while (buckets < i_Keys * 2)
        buckets *= 2;
    if (buckets > m_Buckets)
        Rehash(buckets);
}

void TweenIndex::Rehash(std::size_t i_Buckets)
{
    std::unique_ptr<Entry[]> old = std::move(m_Entries);
    const std::size_t oldBuckets = m_Buckets;
    m_Entries.reset(new Entry[i_Buckets]());
    m_Buckets = i_Buckets;
    m_Mask = i_Buckets - 1;
    // Reinsertion through FindOrAdd counts each entry again. Entries change address, so pointers
    // and references from earlier lookups are dead afterwards.
    m_Count = 0;
    for (std::size_t i = 0; i < oldBuckets; ++i)
        if (old[i].used)
            FindOrAdd(old[i].key) = old[i].list;
}

TweenIndex::List* TweenIndex::Find(std::uint64_t i_Key)
{
    if (m_Buckets == 0)
        return nullptr;
    for (std::size_t i = Home(i_Key);; i = (i + 1) & m_Mask)
    {
        Entry& e = m_Entries[i];
        if (!e.used)
            return nullptr;
        if (e.key == i_Key)
            return &e.list;
    }
}

TweenIndex::List& TweenIndex::FindOrAdd(std::uint64_t i_Key)
{
    // With 16 buckets, holding 8 keys already triggers growth to 32, even if i_Key is present.
    if ((m_Count + 1) * 2 > m_Buckets)
        Rehash(m_Buckets == 0 ? 16 : m_Buckets * 2);
    for (std::size_t i = Home(i_Key);; i = (i + 1) & m_Mask)
    {
        Entry& e = m_Entries[i];
        if (!e.used)
        {
            e.used = 1;
            e.key = i_Key;
            e.list = List{k_None, k_None};
            ++m_Count;
            return e.list;
        }
        if (e.key == i_Key)
            return e.list;
    }
}

void TweenIndex::Erase(std::uint64_t i_Key)
{
    if (m_Buckets == 0)
        return;
    std::size_t hole = Home(i_Key);
    for (;; hole = (hole + 1) & m_Mask)
    {
        if (!m_Entries[hole].used)
            return;
        if (m_Entries[hole].key == i_Key)
            break;
    }
    --m_Count;
    // Backward-shift deletion: pull later entries of the probe run into the hole when their
    // home lies at or before it (cyclically), so lookups never need tombstones.
    for (std::size_t next = (hole + 1) & m_Mask;; next = (next + 1) & m_Mask)
    {
        Entry& e = m_Entries[next];
        if (!e.used)
            break;
        const std::size_t home = Home(e.key);
        // The second case is a wrapped run: with hole 14 and next 1, home 14 moves, while homes 15
        // and 0 stay reachable where they are.
        const bool movable = (hole <= next) ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable)
        {
            m_Entries[hole] = e;
            hole = next;
        }
    }
    m_Entries[hole] = Entry{};
}

} // namespace vx
