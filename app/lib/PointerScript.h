// Pointer events as files, to replay a session (--input) and to record one (--record-input).
// Depends on: glm; nlohmann-json and the SDL input adapter in the .cpp.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vx
{
enum class eSdlMouse : std::uint8_t;
}

namespace Voxloop
{

// One line of a file: {"t": seconds of game time, "type": "down"|"up"|"move", "x": px, "y": px},
// in window pixels from the top left.
enum class ePointerEvent : std::uint8_t
{
    Down,
    Up,
    Move,
};

struct PointerEvent
{
    double t = 0.0;
    ePointerEvent type = ePointerEvent::Move;
    glm::vec2 pixels{0.0f};
};

// The window's mouse event as a line of the format names it.
ePointerEvent PointerEventOf(vx::eSdlMouse i_Mouse);

// Reads i_Path into o_Events (file order, times never going back, points inside a window of
// i_Width x i_Height). False with o_Error "FILE:LINE: expected ..., found ..." (or "FILE:
// expected a readable file, found ...") on the first mistake. Blank lines are skipped.
bool ReadPointerScript(const std::string& i_Path, int i_Width, int i_Height,
                       std::vector<PointerEvent>& o_Events, std::string& o_Error);

// One line of the format, newline included.
std::string PointerEventLine(const PointerEvent& i_Event);

// Writes events as they come; moves with the button up are left out (they press nothing).
// Events taken before their frame's game time is known wait in Hold and get it at Stamp.
class PointerRecorder
{
public:
    PointerRecorder() = default;
    ~PointerRecorder();
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    // False with the cause when the file cannot be created.
    bool Open(const std::string& i_Path, std::string& o_Cause);
    bool IsOpen() const { return m_File != nullptr; }

    void Hold(ePointerEvent i_Type, glm::vec2 i_Pixels);
    // Writes the held events with the game time of the frame that took them.
    void Stamp(double i_Time);
    void Record(double i_Time, ePointerEvent i_Type, glm::vec2 i_Pixels);
    // Writes the rest and closes; false with the cause when any write failed.
    bool Close(std::string& o_Cause);

private:
    std::FILE* m_File = nullptr;
    std::vector<PointerEvent> m_Held;
    std::string m_Line;
    bool m_Down = false;
    int m_WriteErrno = 0;
};

} // namespace Voxloop
