#include "platform/assets/ComponentRegistry.h"

#include "platform/assets/PlatformComponents.h"

#include <algorithm>
#include <unordered_map>

namespace vx
{

namespace
{

struct Table
{
    std::unordered_map<std::string, ComponentReader> readers;
    bool platformRegistered = false;
};

// Main thread only, like all loading.
Table& Readers()
{
    static Table s_Table;
    // The engine's own readers are there before anyone asks (the flag is set first because
    // registering comes back here).
    if (!s_Table.platformRegistered)
    {
        s_Table.platformRegistered = true;
        RegisterPlatformComponents();
    }
    return s_Table;
}

} // namespace

void ComponentRegistry::Register(std::string_view i_TypeName, ComponentReader i_Reader)
{
    Readers().readers[std::string(i_TypeName)] = i_Reader;
}

ComponentReader ComponentRegistry::Find(std::string_view i_TypeName)
{
    const Table& t = Readers();
    auto it = t.readers.find(std::string(i_TypeName));
    return it == t.readers.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names()
{
    std::vector<std::string> out;
    for (const auto& [name, reader] : Readers().readers)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vx
