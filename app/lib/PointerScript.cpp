/*
 * Reads and writes pointer events as text, one JSON object a line, so that a recorded session can
 * be replayed. Reading checks each line against the window's size and the time of the event before
 * it, and stops at the first bad one with its path and line number. Recording goes the other way:
 * events are held as they arrive, stamped together with one game time, and written in the form the
 * reader accepts. Write errors are remembered and reported on closing.
 */
#include "app/lib/PointerScript.h"

#include "platform/input/sdl/SdlInput.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Voxloop
{

namespace
{
using Json = nlohmann::json;

// Beyond any real run, as for the other game-time options.
constexpr double k_MaxSeconds = 1000000.0;
// Counts bytes; a longer text is cut to 40 and gets "..." so that a huge line cannot flood the
// message.
constexpr std::size_t k_MaxShown = 40;

// A position in this table is cast to ePointerEvent when reading and back when writing, so the
// order must follow that enum.
const char* const k_TypeNames[] = {"down", "up", "move"};

std::string Shown(std::string i_Text)
{
    if (i_Text.size() > k_MaxShown)
        i_Text = i_Text.substr(0, k_MaxShown) + "...";
    return i_Text;
}

// As a person writes it in a message ("1000000", "0.5").
std::string Plain(double i_Value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", i_Value);
    return buf;
}

// The shortest text that reads back as the same number, so a recording replays exactly.
std::string Exact(double i_Value)
{
    // Pixels are floats widened to double, so 0.1f is written with more digits than 0.1, yet reads
    // back as the same float.
    return Json(i_Value).dump();
}

// An empty line counts as blank, and '\r' is included so that empty lines in files with Windows
// line ends are skipped too.
bool IsBlank(const std::string& i_Line)
{
    for (char c : i_Line)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

// The reason a line is refused, or empty.
std::string CheckLine(const std::string& i_Line, int i_Width, int i_Height, double i_PreviousT,
                      PointerEvent& o_Event)
{
    // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
    const Json j = Json::parse(i_Line, nullptr, false);
    if (j.is_discarded())
        return "expected one JSON object on the line, found '" + Shown(i_Line) + "'";
    if (!j.is_object())
        return "expected a JSON object, found " + Shown(j.dump());
    for (const auto& [key, value] : j.items())
        if (key != "t" && key != "type" && key != "x" && key != "y")
            return "expected only the fields t, type, x and y, found \"" + Shown(key) + "\"";

    // Times may reach their bound; a point must lie inside the window, so below its side.
    auto number = [&](const char* i_Key, double i_Max, bool i_MaxIncluded, const std::string& i_What,
                      double& o_Value) -> std::string
    {
        const auto it = j.find(i_Key);
        const std::string what = std::string("\"") + i_Key + "\" " + i_What;
        if (it == j.end())
            return "expected " + what + ", found nothing";
        if (!it->is_number())
            return "expected " + what + ", found " + Shown(it->dump());
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < 0.0 || v > i_Max || (!i_MaxIncluded && v >= i_Max))
            return "expected " + what + ", found " + Shown(it->dump());
        o_Value = v;
        return {};
    };
    double t = 0.0, x = 0.0, y = 0.0;
    std::string error =
        number("t", k_MaxSeconds, true, "as seconds of game time from 0 to " + Plain(k_MaxSeconds), t);
    // Equal times are allowed, because Stamp gives the same time to all the events it writes in
    // one go.
    if (error.empty() && t < i_PreviousT)
        error = "expected \"t\" at or after " + Plain(i_PreviousT) + " (the line before), found " + Plain(t);
    if (!error.empty())
        return error;

    const auto type = j.find("type");
    const std::string typeWhat = "expected \"type\" as \"down\", \"up\" or \"move\", found ";
    if (type == j.end())
        return typeWhat + "nothing";
    if (!type->is_string())
        return typeWhat + Shown(type->dump());
    const std::string& name = type->get_ref<const std::string&>();
    int kind = -1;
    for (int i = 0; i < 3; ++i)
        if (name == k_TypeNames[i])
            kind = i;
    if (kind < 0)
        return typeWhat + Shown(type->dump());

    // With a width of 540, 539.5 is accepted and 540 is refused.
    error = number("x", i_Width, false, "as window pixels from 0 up to " + std::to_string(i_Width), x);
    if (error.empty())
        error = number("y", i_Height, false, "as window pixels from 0 up to " + std::to_string(i_Height), y);
    if (!error.empty())
        return error;
    // Filled in after the last check, so a refused line leaves o_Event unchanged.
    o_Event.t = t;
    o_Event.type = static_cast<ePointerEvent>(kind);
    o_Event.pixels = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return {};
}
} // namespace

ePointerEvent PointerEventOf(vx::eSdlMouse i_Mouse)
{
    switch (i_Mouse)
    {
    case vx::eSdlMouse::Down:
        return ePointerEvent::Down;
    case vx::eSdlMouse::Up:
        return ePointerEvent::Up;
    case vx::eSdlMouse::Move:
        break;
    }
    return ePointerEvent::Move;
}

// On failure o_Events still holds the events read before the bad line, so the caller must go by
// the return value.
bool ReadPointerScript(const std::string& i_Path, int i_Width, int i_Height,
                       std::vector<PointerEvent>& o_Events, std::string& o_Error)
{
    o_Events.clear();
    errno = 0;
    std::ifstream in(i_Path);
    if (!in)
    {
        o_Error = i_Path + ": expected a readable file, found " +
                  (errno != 0 ? std::string(std::strerror(errno)) : std::string("none"));
        return false;
    }
    std::string line;
    int number = 0;
    // Starting from 0 puts no limit on the first event beyond the range check in CheckLine.
    double previous = 0.0;
    while (std::getline(in, line))
    {
        // Counted before blank lines are skipped, so the number in a message matches the one an
        // editor shows.
        ++number;
        if (IsBlank(line))
            continue;
        PointerEvent e;
        const std::string error = CheckLine(line, i_Width, i_Height, previous, e);
        if (!error.empty())
        {
            o_Error = i_Path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        previous = e.t;
        o_Events.push_back(e);
    }
    // getline stops the loop at the end of the file and on a read error alike; bad() tells them
    // apart, so a partly read script is not taken as complete.
    if (in.bad())
    {
        o_Error =
            i_Path + ":" + std::to_string(number + 1) + ": expected a readable line, found a read error";
        return false;
    }
    return true;
}

std::string PointerEventLine(const PointerEvent& i_Event)
{
    return "{\"t\": " + Exact(i_Event.t) + ", \"type\": \"" + k_TypeNames[static_cast<int>(i_Event.type)] +
           "\", \"x\": " + Exact(i_Event.pixels.x) + ", \"y\": " + Exact(i_Event.pixels.y) + "}\n";
}

// ---- PointerRecorder ----

PointerRecorder::~PointerRecorder()
{
    // A write error found here has nowhere to go. Code that must know whether the file is complete
    // has to call Close itself first.
    std::string ignored;
    Close(ignored);
}

// Mode "w" empties an existing file at once, even if no event is ever recorded.
bool PointerRecorder::Open(const std::string& i_Path, std::string& o_Cause)
{
    errno = 0;
    m_File = std::fopen(i_Path.c_str(), "w");
    if (!m_File)
        o_Cause = std::strerror(errno);
    return m_File != nullptr;
}

// The time is not known yet when an event arrives; Stamp supplies it in place of the 0.0.
void PointerRecorder::Hold(ePointerEvent i_Type, glm::vec2 i_Pixels)
{
    if (m_File)
        m_Held.push_back(PointerEvent{0.0, i_Type, i_Pixels});
}

// Writes the held events in the order they arrived, all with i_Time. Times must not go back
// between calls, or ReadPointerScript will refuse the file.
void PointerRecorder::Stamp(double i_Time)
{
    for (const PointerEvent& e : m_Held)
        Record(i_Time, e.type, e.pixels);
    m_Held.clear();
}

void PointerRecorder::Record(double i_Time, ePointerEvent i_Type, glm::vec2 i_Pixels)
{
    if (!m_File)
        return;
    // Moves with the button up are left out of the file. Down and up events always pass and keep
    // m_Down current.
    if (i_Type == ePointerEvent::Move && !m_Down)
        return;
    if (i_Type != ePointerEvent::Move)
        m_Down = i_Type == ePointerEvent::Down;
    m_Line = PointerEventLine(PointerEvent{i_Time, i_Type, i_Pixels});
    errno = 0;
    // Keeps the first failure, which is the cause Close reports, and falls back to EIO when errno
    // was not set.
    if (std::fputs(m_Line.c_str(), m_File) < 0 && m_WriteErrno == 0)
        m_WriteErrno = errno != 0 ? errno : EIO;
}

// With no file open it returns true and does nothing, so the destructor can follow an explicit
// Close.
bool PointerRecorder::Close(std::string& o_Cause)
{
    if (!m_File)
        return true;
    // Events held for a frame that never ran never reached the game: a replay must not see them.
    m_Held.clear();
    errno = 0;
    bool ok = m_WriteErrno == 0;
    // fclose comes before the ok test so that it runs even after a failed write. Its result
    // matters because buffered text may reach the disk only now, where a full disk would first
    // show.
    if (std::fclose(m_File) != 0 && ok)
    {
        m_WriteErrno = errno != 0 ? errno : EIO;
        ok = false;
    }
    m_File = nullptr;
    if (!ok)
        o_Cause = std::strerror(m_WriteErrno);
    return ok;
}

} // namespace Voxloop
