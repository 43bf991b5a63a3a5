/*
 * Pins down what an event does when its listener list changes in the middle of a raise, and that a
 * world's destructor empties static events, so listeners do not leak from one world into the next.
 */
#include "platform/core/Event.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace vx;

namespace
{
struct Listener
{
    Event<int>* event = nullptr;
    int calls = 0;
    bool removeSelf = false;
    void On(int)
    {
        ++calls;
        if (removeSelf)
            event->Remove<&Listener::On>(this);
    }
};
StaticEvent<> s_TestEvent;
} // namespace

TEST(Event, RemovingDuringRaiseIsSafeAndAddedListenersWaitForNextRaise)
{
    Event<int> e;
    Listener a{&e}, b{&e}, c{&e};
    a.removeSelf = true;
    e.Add<&Listener::On>(&a);
    e.Add<&Listener::On>(&b);
    int added = 0;
    e.AddFn(
        [&](int)
        {
            e.Add<&Listener::On>(&c);
            ++added;
        });
    e.Raise(1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 0);
    e.Raise(2);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
    // The callback adds this listener in both raises, but the second addition again waits, so only
    // the first one is heard here.
    EXPECT_EQ(c.calls, 1);
}

TEST(Event, RaisingWithoutListenersDoesNothingAndWorldTeardownClearsStaticEvents)
{
    s_TestEvent.Raise();
    {
        World world;
        s_TestEvent.AddFn([] {});
        EXPECT_EQ(s_TestEvent.ListenerCount(), 1u);
    }
    EXPECT_EQ(s_TestEvent.ListenerCount(), 0u);
}
