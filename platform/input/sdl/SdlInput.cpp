/*
 * Translates SDL events into InputSystem's Inject calls and keeps no state of its own.
 * FeedSdlEvent first offers an event to SdlMousePointer, which accepts left-button and motion
 * events of a real mouse; what it declines goes to a second switch for the wheel, fingers and
 * focus loss. Both routes end in drawable pixels, the mouse by the ratio of drawable to window
 * size and fingers by the world's screen size.
 */
#include "platform/input/sdl/SdlInput.h"

#include "platform/input/InputSystem.h"

#include <SDL.h>

namespace vx
{

namespace
{
// Mouse coordinates are in window units; the game works in drawable pixels.
glm::vec2 MouseScale(Uint32 i_WindowId)
{
    SDL_Window* window = SDL_GetWindowFromID(i_WindowId);
    // The event's window may no longer exist; a scale of 1 then leaves the coordinates in window
    // units.
    if (!window)
        return glm::vec2(1.0f);
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0)
        return glm::vec2(1.0f);
    // An 800x600 window with a 1600x1200 drawable gives (2, 2), so a mouse at (100, 50) becomes
    // (200, 100). The check above keeps zero sizes out of the division.
    return glm::vec2(static_cast<float>(dw) / static_cast<float>(w),
                     static_cast<float>(dh) / static_cast<float>(h));
}

glm::vec2 MousePixels(Uint32 i_WindowId, Sint32 i_X, Sint32 i_Y)
{
    return glm::vec2(static_cast<float>(i_X), static_cast<float>(i_Y)) * MouseScale(i_WindowId);
}

// Finger positions come normalised to the window.
glm::vec2 FingerPixels(const InputSystem& i_Input, float i_X, float i_Y)
{
    const ScreenState& s = i_Input.Screen();
    // At a width of 1920, an x of 0.5 becomes 960. The result follows ScreenState, not the event's
    // window, so its size has to match the drawable.
    return glm::vec2(i_X * static_cast<float>(s.width), i_Y * static_cast<float>(s.height));
}
} // namespace

// The outputs are written just when the result is true; otherwise they keep the caller's values.
bool SdlMousePointer(const SDL_Event& i_Event, eSdlMouse& o_Kind, glm::vec2& o_Pixels)
{
    switch (i_Event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const SDL_MouseButtonEvent& b = i_Event.button;
        // SDL also reports touches as mouse events; the finger events carry them already.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return false;
        o_Kind = i_Event.type == SDL_MOUSEBUTTONDOWN ? eSdlMouse::Down : eSdlMouse::Up;
        o_Pixels = MousePixels(b.windowID, b.x, b.y);
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        const SDL_MouseMotionEvent& m = i_Event.motion;
        if (m.which == SDL_TOUCH_MOUSEID)
            return false;
        o_Kind = eSdlMouse::Move;
        o_Pixels = MousePixels(m.windowID, m.x, m.y);
        return true;
    }
    default:
        return false;
    }
}

bool FeedSdlEvent(InputSystem& io_Input, const SDL_Event& i_Event)
{
    eSdlMouse mouse = eSdlMouse::Move;
    glm::vec2 p(0.0f);
    if (SdlMousePointer(i_Event, mouse, p))
    {
        if (mouse == eSdlMouse::Down)
            io_Input.InjectMouseDown(p);
        else if (mouse == eSdlMouse::Up)
            io_Input.InjectMouseUp(p);
        else
            io_Input.InjectMouseMove(p);
        return true;
    }
    switch (i_Event.type)
    {
    // What arrives here was declined by SdlMousePointer: another button, or a mouse event SDL made
    // from a touch. False leaves it to the caller.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return false;
    case SDL_MOUSEWHEEL:
    {
        const SDL_MouseWheelEvent& w = i_Event.wheel;
        if (w.which == SDL_TOUCH_MOUSEID)
            return false;
        // SDL reports flipped values under natural scrolling; negating them restores the usual
        // direction, so a flipped y of 1 is injected as -1.
        const float sign = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        io_Input.InjectWheel(glm::vec2(static_cast<float>(w.x), static_cast<float>(w.y)) * sign);
        return true;
    }
    case SDL_FINGERDOWN:
        io_Input.InjectDown(static_cast<std::int64_t>(i_Event.tfinger.fingerId),
                            FingerPixels(io_Input, i_Event.tfinger.x, i_Event.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        io_Input.InjectMove(static_cast<std::int64_t>(i_Event.tfinger.fingerId),
                            FingerPixels(io_Input, i_Event.tfinger.x, i_Event.tfinger.y));
        return true;
    case SDL_FINGERUP:
        io_Input.InjectUp(static_cast<std::int64_t>(i_Event.tfinger.fingerId),
                          FingerPixels(io_Input, i_Event.tfinger.x, i_Event.tfinger.y));
        return true;
    case SDL_WINDOWEVENT:
        if (i_Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // The release of a held button or finger may not reach a window without focus, which
            // would leave the touch down.
            io_Input.InjectCancelAll();
            return true;
        }
        return false;
    default:
        return false;
    }
}

float SdlDisplayDpi(SDL_Window* i_Window)
{
    // Without a window the first display is asked. A failed window lookup gives a negative index,
    // caught below.
    const int display = i_Window ? SDL_GetWindowDisplayIndex(i_Window) : 0;
    float ddpi = 0.0f, hdpi = 0.0f, vdpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0)
        return 0.0f;
    // For example, 96 and 98 give 97; the diagonal density is not used.
    return (hdpi + vdpi) * 0.5f;
}

} // namespace vx
