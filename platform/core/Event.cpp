/*
 * Keeps a process-wide list of events, each paired with the function that empties it. Clearing
 * leaves the events registered.
 */
#include "platform/core/Event.h"

#include <algorithm>

namespace vx
{
namespace
{
struct Registered
{
    void* event;
    EventRegistry::ClearFn clear;
};
std::vector<Registered>& Events()
{
    // Built on first use, so static events in other source files can register during static
    // initialisation.
    static std::vector<Registered> s_Events;
    return s_Events;
}
} // namespace

void EventRegistry::Register(void* i_Event, ClearFn i_Clear)
{
    Events().push_back({i_Event, i_Clear});
}

void EventRegistry::Unregister(void* i_Event)
{
    auto& v = Events();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Registered& r) { return r.event == i_Event; }),
            v.end());
}

void EventRegistry::ClearAll()
{
    for (auto& r : Events())
        r.clear(r.event);
}

} // namespace vx
