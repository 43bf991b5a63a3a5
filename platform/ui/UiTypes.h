// Small value types shared by the canvas: colour blocks and the pointer event that buttons
// and other pointer handlers receive.
// Canvas space: units of the canvas's reference resolution, origin at the canvas's bottom
// left, y up. Window space: pixels, origin top left, y down (as InputFrame).
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace vx
{

// The tints a button's target graphic takes in each of its states.
struct ColorBlock
{
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds, unscaled
};

// One pointer's event as handed to a handler. Positions are window pixels (top left).
struct PointerEventData
{
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f}; // since the last event of this pointer
    bool dragging = false;
    int clickCount = 0;
};

} // namespace vx
