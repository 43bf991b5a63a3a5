// Feeds SDL2 window events to the world's InputSystem: the left mouse button as a single
// touch, fingers as touches, the wheel, and a cancel of every touch when the window loses
// focus. Positions become drawable pixels (high-density windows included).
// Depends on: platform/input (InputSystem), SDL2.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace vx
{

class InputSystem;

// True when the event was input and has been queued; the caller handles the rest.
bool FeedSdlEvent(InputSystem& io_Input, const SDL_Event& i_Event);

// The display's measured density (mean of its horizontal and vertical dots per inch), or 0
// when SDL cannot tell; a world's screen().dpi can take it as it stands.
float SdlDisplayDpi(SDL_Window* i_Window);

} // namespace vx
