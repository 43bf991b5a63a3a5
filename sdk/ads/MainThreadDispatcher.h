// Moves work from the ad SDK's threads onto the main thread: a queue of actions guarded by one
// lock, taken by every enqueue and by the drain that runs once per frame on the main thread.
// Entries run in the order of the SDK events that made them (their due time, then sequence),
// not in the order the SDK's threads happened to enqueue them, so a seed fixes the frame and
// order of every callback. Delayed entries wait that many seconds of real time (the time
// scale, 0 during a rewarded video, does not hold them).
// Depends on: platform/core (Component), platform/vendor/mediation (delivery order).
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace TavroGamesSDKSlim
{

class MainThreadDispatcher : public vx::ComponentT<MainThreadDispatcher>
{
public:
    using Action = std::function<void()>;

    MainThreadDispatcher();

    // The dispatcher of the running scene, made on an object of its own when there is none.
    static MainThreadDispatcher* Instance();

    // Any thread. A routine is an action that runs at the drain.
    static void Enqueue(Action i_Action);
    static void Enqueue(Action i_Action, float i_Delay);

    // The frame's drain (Update); tests step the world instead.
    void Update() override;
    void OnDestroy() override;

    // Drains seen so far, and entries the last drain ran (tests).
    std::int64_t DrainCount() const { return m_DrainCount; }

private:
    struct Entry
    {
        double orderTime = 0.0;
        std::uint64_t orderSeq = 0;
        std::uint64_t sub = 0;
        double delay = 0.0;
        Action action;
    };
    struct Delayed
    {
        double runAt = 0.0;
        std::uint64_t order = 0;
        Action action;
    };
    static void Push(Action i_Action, double i_Delay);
    static void ClearQueue(void*);

    std::vector<Entry> m_Running;
    std::vector<Delayed> m_Delayed;
    std::uint64_t m_DelayedOrder = 0;
    std::int64_t m_DrainCount = 0;
};

} // namespace TavroGamesSDKSlim
