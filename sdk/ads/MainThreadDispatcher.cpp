#include "sdk/ads/MainThreadDispatcher.h"

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/vendor/mediation/MediationSdk.h"

#include <algorithm>
#include <limits>

namespace TavroGamesSDKSlim
{

namespace
{
// The one lock, and the one structure the SDK's threads share with the main thread.
std::mutex s_Mutex;
// Entries as (order time, order sequence, sub-order, delay, action); main-thread entries sort
// first, in the order they were made.
struct QueuedEntry
{
    double orderTime;
    std::uint64_t orderSeq;
    std::uint64_t sub;
    double delay;
    MainThreadDispatcher::Action action;
};
std::vector<QueuedEntry> s_Queue;
std::uint64_t s_MainSeq = 0;
// Per SDK event, how many entries it made so far (a delivery may enqueue several); an event is
// delivered whole by one thread.
thread_local std::uint64_t t_LastSeq = std::numeric_limits<std::uint64_t>::max();
thread_local std::uint64_t t_SubCount = 0;

bool s_Registered = false;
// The dispatcher draining on this thread: a delayed entry made by a running entry starts its
// wait at once instead of at the next drain.
thread_local MainThreadDispatcher* t_Draining = nullptr;
} // namespace

MainThreadDispatcher::MainThreadDispatcher()
{
    SetUpdatePhases(vx::k_PhaseUpdate);
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_Registered)
    {
        // A world's teardown drops what is left, so no test inherits another's callbacks.
        vx::EventRegistry::Register(&s_Queue, &ClearQueue);
        s_Registered = true;
    }
}

void MainThreadDispatcher::ClearQueue(void*)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Queue.clear();
    s_MainSeq = 0;
}

MainThreadDispatcher* MainThreadDispatcher::Instance()
{
    vx::World& world = vx::World::Current();
    if (MainThreadDispatcher* found = world.FindObjectOfType<MainThreadDispatcher>(true))
        return found;
    return world.CreateObject("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
}

void MainThreadDispatcher::Enqueue(Action i_Action)
{
    Push(std::move(i_Action), 0.0);
}

void MainThreadDispatcher::Enqueue(Action i_Action, float i_Delay)
{
    Push(std::move(i_Action), std::max(0.0, static_cast<double>(i_Delay)));
}

void MainThreadDispatcher::Push(Action i_Action, double i_Delay)
{
    if (t_Draining && i_Delay > 0.0)
    {
        MainThreadDispatcher& d = *t_Draining;
        d.m_Delayed.push_back(Delayed{vx::World::Current().time().unscaledTime + i_Delay, d.m_DelayedOrder++,
                                      std::move(i_Action)});
        return;
    }
    const vx::MediationDelivery* delivery = vx::MediationSdk::CurrentDelivery();
    std::lock_guard<std::mutex> lock(s_Mutex);
    QueuedEntry e{-std::numeric_limits<double>::infinity(), 0, 0, i_Delay, std::move(i_Action)};
    if (delivery)
    {
        if (delivery->seq != t_LastSeq)
        {
            t_LastSeq = delivery->seq;
            t_SubCount = 0;
        }
        e.orderTime = delivery->due;
        e.orderSeq = delivery->seq;
        e.sub = t_SubCount++;
    }
    else
    {
        e.sub = s_MainSeq++;
    }
    s_Queue.push_back(std::move(e));
}

void MainThreadDispatcher::Update()
{
    ++m_DrainCount;
    m_Running.clear();
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        for (QueuedEntry& q : s_Queue)
            m_Running.push_back(Entry{q.orderTime, q.orderSeq, q.sub, q.delay, std::move(q.action)});
        s_Queue.clear();
    }
    // The actions run outside the lock, so an action may enqueue (it runs at the next drain)
    // and the SDK's threads never wait on game code.
    std::stable_sort(m_Running.begin(), m_Running.end(),
                     [](const Entry& a, const Entry& b)
                     {
                         if (a.orderTime != b.orderTime)
                             return a.orderTime < b.orderTime;
                         if (a.orderSeq != b.orderSeq)
                             return a.orderSeq < b.orderSeq;
                         return a.sub < b.sub;
                     });
    const double now = vx::World::Current().time().unscaledTime;
    t_Draining = this;
    for (Entry& e : m_Running)
    {
        if (e.delay > 0.0)
            m_Delayed.push_back(Delayed{now + e.delay, m_DelayedOrder++, std::move(e.action)});
        else if (e.action)
            e.action();
    }
    m_Running.clear();
    if (m_Delayed.empty())
    {
        t_Draining = nullptr;
        return;
    }
    // Due delayed entries, earliest first; one made by a running entry waits for a later drain.
    std::size_t due = 0;
    for (const Delayed& d : m_Delayed)
        due += d.runAt <= now + 1e-9 ? 1 : 0;
    while (due-- > 0)
    {
        auto it = std::min_element(m_Delayed.begin(), m_Delayed.end(),
                                   [](const Delayed& a, const Delayed& b) {
                                       return a.runAt < b.runAt || (a.runAt == b.runAt && a.order < b.order);
                                   });
        if (it->runAt > now + 1e-9)
            break;
        Action action = std::move(it->action);
        m_Delayed.erase(it);
        if (action)
            action();
    }
    t_Draining = nullptr;
}

void MainThreadDispatcher::OnDestroy()
{
    m_Delayed.clear();
}

} // namespace TavroGamesSDKSlim
