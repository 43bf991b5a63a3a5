/*
 * Builds one InputFrame per input phase from a queue of injected events. The Inject functions just
 * append to m_Queue; m_Frame changes when OnInputPhase runs, which resets the per-frame state
 * through BeginFrame and then hands events to Apply in order. It stops at an empty queue, at a
 * frame break that follows applied input, or at an event Apply refuses, which stays at the head
 * for the next frame. m_Changed lists the fingers that went down or up this frame, and m_PrimaryId
 * is the touch the pointer follows.
 */
#include "platform/input/InputSystem.h"

#include <memory>

namespace vx
{

namespace
{
// Room for a burst of window events between two frames; beyond it the queue grows once.
constexpr std::size_t k_QueueCapacity = 256;
} // namespace

InputSystem::InputSystem(World& io_World) : m_World(io_World)
{
    m_Queue.reserve(k_QueueCapacity);
}

InputSystem::~InputSystem()
{
    // Of() gives AddSystem a raw pointer, so the world has to drop it before this object is gone.
    m_World.RemoveSystem(this);
}

InputSystem& InputSystem::Of(World& io_World)
{
    if (InputSystem* existing = io_World.FindService<InputSystem>())
        return *existing;
    auto made = std::make_unique<InputSystem>(io_World);
    // Taken before the move, since made is null afterwards; the object itself stays at the same
    // address.
    InputSystem& system = *made;
    io_World.SetService(std::move(made));
    io_World.AddSystem(&system);
    return system;
}

// ---- Injection ------------------------------------------------------------------------------

void InputSystem::Push(eKind i_Kind, std::int64_t i_FingerId, glm::vec2 i_Value)
{
    m_Queue.push_back(Pending{i_Kind, i_FingerId, i_Value});
}

void InputSystem::InjectDown(std::int64_t i_FingerId, glm::vec2 i_Pixels)
{
    Push(eKind::Down, i_FingerId, i_Pixels);
}
void InputSystem::InjectMove(std::int64_t i_FingerId, glm::vec2 i_Pixels)
{
    Push(eKind::Move, i_FingerId, i_Pixels);
}
void InputSystem::InjectUp(std::int64_t i_FingerId, glm::vec2 i_Pixels)
{
    Push(eKind::Up, i_FingerId, i_Pixels);
}
void InputSystem::InjectCancelAll()
{
    Push(eKind::CancelAll, 0, glm::vec2(0.0f));
}
void InputSystem::InjectWheel(glm::vec2 i_Delta)
{
    Push(eKind::Wheel, 0, i_Delta);
}
void InputSystem::InjectTap(glm::vec2 i_Pixels)
{
    InjectMouseDown(i_Pixels);
    InjectMouseUp(i_Pixels);
}
void InputSystem::InjectFrameBreak()
{
    Push(eKind::FrameBreak, 0, glm::vec2(0.0f));
}
void InputSystem::InjectDrag(glm::vec2 i_From, glm::vec2 i_To, int i_MoveFrames)
{
    // Zero or negative counts become 1, which also keeps the division below valid.
    const int frames = i_MoveFrames < 1 ? 1 : i_MoveFrames;
    InjectMouseDown(i_From);
    for (int i = 1; i <= frames; ++i)
    {
        InjectFrameBreak();
        // Starts at 1/frames because the press already covers i_From, and ends at exactly 1. From
        // (0,0) to (100,0) in 4 frames the moves land at x = 25, 50, 75 and 100, so with the press
        // and the release the drag takes 6 frames.
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        InjectMouseMove(i_From + (i_To - i_From) * f);
    }
    InjectFrameBreak();
    InjectMouseUp(i_To);
}

// ---- Frame building -------------------------------------------------------------------------

void InputSystem::OnInputPhase()
{
    // Has to come first: it drops ended touches and clears the changed list, so the event that was
    // refused last frame can be applied now and the queue cannot stall on it.
    BeginFrame();
    bool appliedAny = false;
    while (m_QueueHead < m_Queue.size())
    {
        if (m_Queue[m_QueueHead].kind == eKind::FrameBreak)
        {
            // A break at the head of a frame has already done its work.
            ++m_QueueHead;
            // With Down, Break, Move queued, the first frame applies Down, consumes the break and
            // stops; the second applies Move. Breaks in a row therefore act as one and produce no
            // empty frames.
            if (appliedAny)
                break;
            continue;
        }
        // The head is not advanced, so everything behind a refused event waits too, even a wheel
        // step, and order is kept. Apply gets a reference into m_Queue and must not push to it.
        if (!Apply(m_Queue[m_QueueHead]))
            break;
        appliedAny = true;
        ++m_QueueHead;
    }
    // Both branches drop the consumed events; clear() keeps the reserved capacity for the next
    // burst.
    if (m_QueueHead == m_Queue.size())
        m_Queue.clear();
    else
        m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(m_QueueHead));
    m_QueueHead = 0;
}

void InputSystem::BeginFrame()
{
    InputFrame& f = m_Frame;
    // Compacts in place, keeping the oldest-first order: w never passes r, so no unread touch is
    // overwritten. If the second of three touches has ended, the third moves to slot 1 and
    // touchCount becomes 2. pointerDown and pointerPosition are left alone because they carry over
    // between frames.
    int w = 0;
    for (int r = 0; r < f.touchCount; ++r)
    {
        Touch t = f.touches[static_cast<std::size_t>(r)];
        if (!t.IsActive())
            continue;
        t.phase = eTouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        f.touches[static_cast<std::size_t>(w++)] = t;
    }
    f.touchCount = w;
    f.pointerPressed = false;
    f.pointerReleased = false;
    f.wheel = glm::vec2(0.0f);
    f.unscaledDeltaTime = m_World.time().unscaledDeltaTime;
    const float dpi = m_World.screen().dpi;
    // InputFrame::ToInches divides by this, so a zero or negative density must not get through.
    f.dpi = dpi > 0.0f ? dpi : k_FallbackDpi;
    m_ChangedCount = 0;
}

// Also finds touches that ended this frame, since they keep their slot until the next BeginFrame;
// a valid index does not mean the finger is down.
int InputSystem::IndexOf(std::int64_t i_FingerId) const
{
    for (int i = 0; i < m_Frame.touchCount; ++i)
        if (m_Frame.touches[static_cast<std::size_t>(i)].fingerId == i_FingerId)
            return i;
    return -1;
}

bool InputSystem::ChangedThisFrame(std::int64_t i_FingerId) const
{
    for (int i = 0; i < m_ChangedCount; ++i)
        if (m_Changed[static_cast<std::size_t>(i)] == i_FingerId)
            return true;
    return false;
}

void InputSystem::MarkChanged(std::int64_t i_FingerId)
{
    // A marked finger holds a slot in the frame and is marked once per frame, so at most
    // k_MaxTouches of the array's k_MaxTouches + 1 entries are used.
    if (m_ChangedCount < static_cast<int>(m_Changed.size()))
        m_Changed[static_cast<std::size_t>(m_ChangedCount++)] = i_FingerId;
}

void InputSystem::EndTouch(int i_Index, eTouchPhase i_Phase, glm::vec2 i_Pixels)
{
    Touch& t = m_Frame.touches[static_cast<std::size_t>(i_Index)];
    // Added to, not replaced, because moves earlier in the frame already count: from x = 10 to 14,
    // then lifted at 15, gives a delta of 5.
    t.deltaPosition += i_Pixels - t.position;
    t.position = i_Pixels;
    t.phase = i_Phase;
    MarkChanged(t.fingerId);
    if (m_HasPrimary && m_PrimaryId == t.fingerId)
    {
        // Fingers that are still down do not take over the pointer; there is no primary until the
        // next accepted Down.
        m_HasPrimary = false;
        m_Frame.pointerDown = false;
        m_Frame.pointerReleased = true;
        m_Frame.pointerPosition = i_Pixels;
    }
}

bool InputSystem::Apply(const Pending& i_Event)
{
    InputFrame& f = m_Frame;
    // Wheel and CancelAll are queued with finger id 0, which could match a real touch, so they
    // skip the lookup.
    const int index =
        i_Event.kind == eKind::Wheel || i_Event.kind == eKind::CancelAll ? -1 : IndexOf(i_Event.fingerId);
    switch (i_Event.kind)
    {
    case eKind::Down:
    {
        // A finger lifted this frame still holds its ended slot, so a new press has to wait for
        // BeginFrame to free it.
        if (ChangedThisFrame(i_Event.fingerId))
            return false;
        if (index >= 0)
        {
            // A repeated press of a finger that is down: just a move.
            Pending move = i_Event;
            move.kind = eKind::Move;
            return Apply(move);
        }
        bool anyActive = false;
        for (int i = 0; i < f.touchCount; ++i)
            anyActive = anyActive || f.touches[static_cast<std::size_t>(i)].IsActive();
        // Touches that ended this frame still count towards k_MaxTouches. Returning true consumes
        // the press, so it is dropped rather than delayed.
        if ((!m_MultiTouchEnabled && anyActive) || f.touchCount == k_MaxTouches)
            return true; // ignored for its whole life: later events find no touch
        Touch& t = f.touches[static_cast<std::size_t>(f.touchCount++)];
        t = Touch{i_Event.fingerId, eTouchPhase::Began, i_Event.value, glm::vec2(0.0f)};
        MarkChanged(i_Event.fingerId);
        if (!m_HasPrimary)
        {
            m_HasPrimary = true;
            m_PrimaryId = i_Event.fingerId;
            f.pointerDown = true;
            f.pointerPressed = true;
            f.pointerPosition = i_Event.value;
        }
        return true;
    }
    case eKind::Move:
    {
        if (index < 0)
        {
            // The mouse hovers; an unknown finger is one that was ignored.
            if (i_Event.fingerId == k_MouseTouchId && !m_HasPrimary)
                f.pointerPosition = i_Event.value;
            return true;
        }
        Touch& t = f.touches[static_cast<std::size_t>(index)];
        if (!t.IsActive())
            return false; // lifted this frame: the move belongs to the next one
        t.deltaPosition += i_Event.value - t.position;
        t.position = i_Event.value;
        // A touch that began this frame stays Began even if it moves. One that moves and returns
        // within the frame, 10 to 15 to 10, stays Moved with a zero delta.
        if (t.phase == eTouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
            t.phase = eTouchPhase::Moved;
        if (m_HasPrimary && m_PrimaryId == t.fingerId)
            f.pointerPosition = i_Event.value;
        return true;
    }
    case eKind::Up:
    {
        if (index < 0)
        {
            if (i_Event.fingerId == k_MouseTouchId && !m_HasPrimary)
                f.pointerPosition = i_Event.value;
            return true;
        }
        // Holds back a release that follows its press in the same frame. Moves do not mark a
        // finger as changed, so a move and a release can share a frame.
        if (ChangedThisFrame(i_Event.fingerId))
            return false;
        EndTouch(index, eTouchPhase::Ended, i_Event.value);
        return true;
    }
    case eKind::CancelAll:
    {
        // Checked for all touches before any is ended: refusing halfway would leave some touches
        // cancelled and others still down.
        for (int i = 0; i < f.touchCount; ++i)
            if (f.touches[static_cast<std::size_t>(i)].IsActive() &&
                ChangedThisFrame(f.touches[static_cast<std::size_t>(i)].fingerId))
                return false;
        for (int i = 0; i < f.touchCount; ++i)
        {
            const Touch& t = f.touches[static_cast<std::size_t>(i)];
            if (t.IsActive())
                EndTouch(i, eTouchPhase::Canceled, t.position);
        }
        return true;
    }
    case eKind::Wheel:
        f.wheel += i_Event.value;
        return true;
    case eKind::FrameBreak:
        return true; // handled by the drain loop
    }
    return true;
}

} // namespace vx
