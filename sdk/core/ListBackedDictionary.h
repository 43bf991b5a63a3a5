// A dictionary that assets store as two parallel lists, keyData and valueData. Loading sets
// keyData[i] -> valueData[i] in order, so a later duplicate key overwrites an earlier one
// (keeping the earlier one's place); saving writes every pair in enumeration order, which is
// the order keys were first added. Small by design: lookups walk the pairs.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace TavroGamesSDKSlim
{

template <class K, class V>
class ListBackedDictionary
{
public:
    using Pair = std::pair<K, V>;

    std::size_t Count() const { return m_Pairs.size(); }
    bool Empty() const { return m_Pairs.empty(); }
    void Clear() { m_Pairs.clear(); }

    // Adds the key or overwrites its value in place.
    V& Set(const K& i_Key, V i_Value)
    {
        if (V* existing = Find(i_Key))
        {
            *existing = std::move(i_Value);
            return *existing;
        }
        m_Pairs.emplace_back(i_Key, std::move(i_Value));
        return m_Pairs.back().second;
    }
    bool Remove(const K& i_Key)
    {
        for (auto it = m_Pairs.begin(); it != m_Pairs.end(); ++it)
        {
            if (it->first == i_Key)
            {
                m_Pairs.erase(it);
                return true;
            }
        }
        return false;
    }
    V* Find(const K& i_Key)
    {
        for (Pair& p : m_Pairs)
            if (p.first == i_Key)
                return &p.second;
        return nullptr;
    }
    const V* Find(const K& i_Key) const { return const_cast<ListBackedDictionary*>(this)->Find(i_Key); }
    bool Contains(const K& i_Key) const { return Find(i_Key) != nullptr; }

    auto begin() { return m_Pairs.begin(); }
    auto end() { return m_Pairs.end(); }
    auto begin() const { return m_Pairs.begin(); }
    auto end() const { return m_Pairs.end(); }

    // Before saving: both lists cleared, then every pair appended in enumeration order.
    void ToLists(std::vector<K>& o_KeyData, std::vector<V>& o_ValueData) const
    {
        o_KeyData.clear();
        o_ValueData.clear();
        for (const Pair& p : m_Pairs)
        {
            o_KeyData.push_back(p.first);
            o_ValueData.push_back(p.second);
        }
    }
    // After loading: cleared, then keyData[i] -> valueData[i] for every i of keyData. Returns
    // false (and leaves the dictionary empty) when valueData is shorter than keyData.
    bool FromLists(const std::vector<K>& i_KeyData, const std::vector<V>& i_ValueData)
    {
        Clear();
        if (i_ValueData.size() < i_KeyData.size())
            return false;
        for (std::size_t i = 0; i < i_KeyData.size(); ++i)
            Set(i_KeyData[i], i_ValueData[i]);
        return true;
    }

private:
    std::vector<Pair> m_Pairs;
};

} // namespace TavroGamesSDKSlim
