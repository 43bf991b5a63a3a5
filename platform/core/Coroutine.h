// Frame waits as C++20 coroutines. A component starts a Task with StartCoroutine; the
// task runs at once up to its first wait, then the world resumes it when the wait is over:
//
//   co_await Wait::NextFrame();      resumes in the next frame's wait pass
//   co_await Wait::Frames(n);        resumes in the wait pass n frames later
//   co_await Wait::EndOfFrame();     resumes at the end of this frame (after rendering)
//   co_await Wait::EndOfNextFrame(); resumes at the end of the next frame
//   co_await Wait::Seconds(s);       scaled game time; Wait::RealSeconds(s) ignores time scale
//   co_await Wait::Until(pred);      checked once per frame in the wait pass
//   co_await Wait::FixedStep();      resumes after the next fixed step
//
// A task stops when its component is disabled or destroyed.
// Depends on: the standard library only.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace vx
{

using CoroutineId = std::uint32_t;

// Free lists of coroutine frames by size class (64-byte steps up to 4 KiB; larger frames
// go straight to the heap). Main thread only, like every coroutine here.
class CoroutineFramePool
{
public:
    static void* Allocate(std::size_t i_Size);
    static void Free(void* i_Ptr, std::size_t i_Size);
};

enum class eWaitKind : std::uint8_t
{
    None,
    Frames,
    EndOfFrame,
    Seconds,
    RealSeconds,
    Until,
    FixedStep,
};

struct WaitRequest
{
    eWaitKind kind = eWaitKind::None;
    std::int64_t frames = 0; // frame offset for Frames / EndOfFrame
    double seconds = 0.0;
    std::function<bool()> until;
};

class Task
{
public:
    struct promise_type
    {
        WaitRequest wait;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from a recycling pool, so starting a coroutine in steady play allocates
        // nothing once a frame of that size has been freed before.
        static void* operator new(std::size_t i_Size) { return CoroutineFramePool::Allocate(i_Size); }
        static void operator delete(void* i_Ptr, std::size_t i_Size)
        {
            CoroutineFramePool::Free(i_Ptr, i_Size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle i_Handle) : m_Handle(i_Handle) {}
    Task(Task&& i_Other) noexcept : m_Handle(std::exchange(i_Other.m_Handle, {})) {}
    Task& operator=(Task&& i_Other) noexcept
    {
        if (this != &i_Other)
        {
            Reset();
            m_Handle = std::exchange(i_Other.m_Handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    Handle Release() { return std::exchange(m_Handle, {}); }
    bool Valid() const { return static_cast<bool>(m_Handle); }

private:
    void Reset()
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

struct WaitAwaiter
{
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle i_Handle) { i_Handle.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

namespace Wait
{
inline WaitAwaiter NextFrame()
{
    return {WaitRequest{eWaitKind::Frames, 1, 0.0, {}}};
}
inline WaitAwaiter Frames(int i_Count)
{
    return {WaitRequest{eWaitKind::Frames, i_Count, 0.0, {}}};
}
inline WaitAwaiter EndOfFrame()
{
    return {WaitRequest{eWaitKind::EndOfFrame, 0, 0.0, {}}};
}
inline WaitAwaiter EndOfNextFrame()
{
    return {WaitRequest{eWaitKind::EndOfFrame, 1, 0.0, {}}};
}
inline WaitAwaiter Seconds(double i_Seconds)
{
    return {WaitRequest{eWaitKind::Seconds, 0, i_Seconds, {}}};
}
inline WaitAwaiter RealSeconds(double i_Seconds)
{
    return {WaitRequest{eWaitKind::RealSeconds, 0, i_Seconds, {}}};
}
inline WaitAwaiter Until(std::function<bool()> i_Pred)
{
    return {WaitRequest{eWaitKind::Until, 0, 0.0, std::move(i_Pred)}};
}
inline WaitAwaiter FixedStep()
{
    return {WaitRequest{eWaitKind::FixedStep, 0, 0.0, {}}};
}
} // namespace Wait

} // namespace vx
