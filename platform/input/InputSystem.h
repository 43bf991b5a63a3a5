// Pointer input for one world: a queue of injected events (window events through the SDL
// adapter, taps from tests and the headless autoplay) turned into one InputFrame per frame
// in the world's input phase, before anything reads it.
//
// A press and a release of the same finger never land in the same frame: the queue is
// drained in order up to the event that would change a finger's down state a second time,
// and the rest waits for the next frame. So a tap injected as down + up takes two frames
// and every reader sees both edges.
// Depends on: World (IWorldSystem, IWorldService, ScreenState), InputFrame.
#pragma once

#include "platform/core/World.h"
#include "platform/input/InputFrame.h"

#include <cstdint>
#include <vector>

namespace vx
{

class InputSystem final : public IWorldSystem, public IWorldService
{
public:
    explicit InputSystem(World& io_World);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The world's input system, created and added to its systems on first use.
    static InputSystem& Of(World& io_World);
    static InputSystem& Current() { return Of(World::Current()); }

    // ---- injection (pixels, origin top left) -------------------------------------------
    void InjectDown(std::int64_t i_FingerId, glm::vec2 i_Pixels);
    void InjectMove(std::int64_t i_FingerId, glm::vec2 i_Pixels);
    void InjectUp(std::int64_t i_FingerId, glm::vec2 i_Pixels);
    void InjectCancelAll();
    void InjectWheel(glm::vec2 i_Delta);
    // The mouse as a single touch; moving with the button up only moves the pointer.
    void InjectMouseDown(glm::vec2 i_Pixels) { InjectDown(k_MouseTouchId, i_Pixels); }
    void InjectMouseMove(glm::vec2 i_Pixels) { InjectMove(k_MouseTouchId, i_Pixels); }
    void InjectMouseUp(glm::vec2 i_Pixels) { InjectUp(k_MouseTouchId, i_Pixels); }
    // A whole tap: down and up at one point (two frames, see above).
    void InjectTap(glm::vec2 i_Pixels);
    // The events injected after a break land in a later frame than those before it.
    void InjectFrameBreak();
    // A whole drag of the mouse: down at i_From, one move per frame along the straight line
    // for i_MoveFrames frames (at least 1), up at i_To in the frame after the last move.
    void InjectDrag(glm::vec2 i_From, glm::vec2 i_To, int i_MoveFrames);

    // With multi-touch off only one touch is reported: fingers that go down while another
    // is down are ignored for their whole life.
    bool MultiTouchEnabled() const { return m_MultiTouchEnabled; }
    void SetMultiTouchEnabled(bool i_Enabled) { m_MultiTouchEnabled = i_Enabled; }

    const InputFrame& Frame() const { return m_Frame; }
    const ScreenState& Screen() const { return m_World.screen(); }
    std::size_t PendingEventCount() const { return m_Queue.size() - m_QueueHead; }

    void OnInputPhase() override;

private:
    enum class eKind : std::uint8_t
    {
        Down,
        Move,
        Up,
        CancelAll,
        Wheel,
        FrameBreak,
    };
    struct Pending
    {
        eKind kind;
        std::int64_t fingerId;
        glm::vec2 value;
    };

    void Push(eKind i_Kind, std::int64_t i_FingerId, glm::vec2 i_Value);
    // False when the event must wait for the next frame.
    bool Apply(const Pending& i_Event);
    int IndexOf(std::int64_t i_FingerId) const;
    bool ChangedThisFrame(std::int64_t i_FingerId) const;
    void MarkChanged(std::int64_t i_FingerId);
    void EndTouch(int i_Index, eTouchPhase i_Phase, glm::vec2 i_Pixels);
    void BeginFrame();

    World& m_World;
    InputFrame m_Frame;
    std::vector<Pending> m_Queue;
    std::size_t m_QueueHead = 0;
    std::array<std::int64_t, k_MaxTouches + 1> m_Changed{};
    int m_ChangedCount = 0;
    std::int64_t m_PrimaryId = 0;
    bool m_HasPrimary = false;
    bool m_MultiTouchEnabled = true;
};

} // namespace vx
