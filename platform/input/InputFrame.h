// The input record of one frame: touches with their phases, the primary pointer (the mouse
// acts as a single touch) and the wheel, in window pixels with the origin at the top left.
// Built by InputSystem from injected events; readers never poll the OS.
// Depends on: glm only.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace vx
{

enum class eTouchPhase : std::uint8_t
{
    Began,      // went down this frame
    Moved,      // moved this frame
    Stationary, // held still this frame
    Ended,      // lifted this frame; gone next frame
    Canceled,   // taken away by the system (focus lost); gone next frame
};

// The mouse's left button is reported as a touch with this finger id.
inline constexpr std::int64_t k_MouseTouchId = -1;
inline constexpr int k_MaxTouches = 10;
// Used when the screen reports no density.
inline constexpr float k_FallbackDpi = 320.0f;

struct Touch
{
    std::int64_t fingerId = 0;
    eTouchPhase phase = eTouchPhase::Began;
    glm::vec2 position{0.0f};      // pixels
    glm::vec2 deltaPosition{0.0f}; // pixels moved this frame

    bool IsActive() const { return phase != eTouchPhase::Ended && phase != eTouchPhase::Canceled; }
};

struct InputFrame
{
    // Touches in the order they went down (oldest first), ended ones included for the frame
    // they ended in.
    std::array<Touch, k_MaxTouches> touches{};
    int touchCount = 0;

    // The primary pointer: the first finger (or the mouse button) that went down while none
    // was down, followed until it lifts; otherwise the hovering mouse.
    glm::vec2 pointerPosition{0.0f}; // pixels
    bool pointerDown = false;
    bool pointerPressed = false;  // went down this frame
    bool pointerReleased = false; // lifted (or was cancelled) this frame

    glm::vec2 wheel{0.0f}; // scroll this frame; +y away from the user
    float unscaledDeltaTime = 0.0f;
    float dpi = k_FallbackDpi; // the screen's density; never 0

    glm::vec2 ToInches(const glm::vec2& i_Pixels) const { return i_Pixels / dpi; }
    glm::vec2 PointerInches() const { return ToInches(pointerPosition); }
    const Touch* FindTouch(std::int64_t i_FingerId) const
    {
        for (int i = 0; i < touchCount; ++i)
            if (touches[static_cast<std::size_t>(i)].fingerId == i_FingerId)
                return &touches[static_cast<std::size_t>(i)];
        return nullptr;
    }
};

} // namespace vx
