// Feeds SDL2 window events to the world's InputSystem: the left mouse button as a single
// touch, fingers as touches, the wheel, and a cancel of every touch when the window loses
// focus. Positions become drawable pixels (high-density windows included).
// Depends on: platform/input (InputSystem), SDL2.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

union SDL_Event;
struct SDL_Window;

namespace vx
{

class InputSystem;

// True when the event was input and has been queued; the caller handles the rest.
bool FeedSdlEvent(InputSystem& io_Input, const SDL_Event& i_Event);

enum class eSdlMouse : std::uint8_t
{
    Down,
    Up,
    Move,
};

// The mouse event FeedSdlEvent turns into the mouse touch, in the same drawable pixels (for
// recorders of what the player did); false for any other event.
bool SdlMousePointer(const SDL_Event& i_Event, eSdlMouse& o_Kind, glm::vec2& o_Pixels);

// The display's measured density (mean of its horizontal and vertical dots per inch), or 0
// when SDL cannot tell; a world's screen().dpi can take it as it stands.
float SdlDisplayDpi(SDL_Window* i_Window);

} // namespace vx
