// The SDK's input singleton: turns presses on the play area into game-wide events (press,
// release, total and per-step drag, pinch zoom) and runs an optional virtual joystick.
// Positions and drags are in inches of the physical screen, so a drag feels the same on
// every device; event positions are pixels with the origin at the bottom left and y up
// (dragging upwards is a positive y).
//
// The pointer and the touches are read from the world's vx::InputSystem; presses come from
// InputDown / InputUp (the HUD's play-area button) or, while PressFromPointer is set, from
// the primary pointer itself, so injected taps (tests, headless autoplay) work unaided.
//
// Frame table (one press, pointer moved before frame 3):
//   frame 1 update     pointer went down -> InputDown -> OnInputDown(pixels)
//   frame 2 fixed step drag 0: no event
//   frame 3 fixed step OnDrag(total), OnDragDelta(step), then the same total on every
//                      later step until the pointer moves again (OnDragDelta stops)
//   frame n update     pointer lifted -> InputUp -> OnInputUp
//
// A press whose pointer has moved more than k_DragSlopInches from where it went down is a
// drag gesture: IsDragGesture() says so from then until the next press, so the release
// listeners can tell a drag's end from a tap.
// Depends on: sdk/core (Singleton, GameConfig, GameManagerBase, ScreenData), platform/input.
#pragma once

#include "platform/core/Event.h"
#include "platform/input/InputFrame.h"
#include "sdk/core/ScreenData.h"
#include "sdk/core/Singleton.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace TavroGamesSDKSlim
{

struct TouchRecord
{
    std::int64_t fingerId = 0;
    glm::vec2 position{0.0f}; // inches
};

// A fixed-capacity list, so the gesture bookkeeping allocates nothing.
struct TouchList
{
    std::array<TouchRecord, vx::k_MaxTouches> items{};
    int count = 0;
};

class InputManager : public Singleton<InputManager>
{
public:
    InputManager();

    bool LogScreenData = false;
    // Presses of the primary pointer anywhere start and end presses. The HUD's play-area
    // button clears it when it takes over, so that presses on other buttons are not taps.
    bool PressFromPointer = true;

    inline static vx::StaticEvent<glm::vec2> OnInputDown; // pointer pixels
    inline static vx::StaticEvent<> OnInputUp;
    inline static vx::StaticEvent<glm::vec2> OnDrag;       // total drag, inches x sensitivity
    inline static vx::StaticEvent<glm::vec2> OnDragDelta;  // drag since the last fixed step
    inline static vx::StaticEvent<float> OnTouchZoom;      // inches since the gesture began
    inline static vx::StaticEvent<float> OnTouchZoomDelta; // inches since the last frame

    static void RaiseOnInputDown(glm::vec2 i_Pixels) { OnInputDown.Raise(i_Pixels); }
    static void RaiseOnInputUp() { OnInputUp.Raise(); }
    static void RaiseOnDrag(glm::vec2 i_Drag) { OnDrag.Raise(i_Drag); }
    static void RaiseOnDragDelta(glm::vec2 i_Delta) { OnDragDelta.Raise(i_Delta); }
    static void RaiseOnTouchZoom(float i_Zoom) { OnTouchZoom.Raise(i_Zoom); }
    static void RaiseOnTouchZoomDelta(float i_Delta) { OnTouchZoomDelta.Raise(i_Delta); }

    // A press on the play area begins / ends.
    void InputDown();
    void InputUp();

    const ::TavroGamesSDKSlim::ScreenData& ScreenData() const { return m_ScreenData; }
    // The pointer may wander this far during a tap (finger jitter) before the press counts
    // as a drag.
    static constexpr float k_DragSlopInches = 0.06f;

    bool IsInputDown() const { return m_IsInputDown; }
    // Whether the current press, or the last one once it has ended, went beyond the slop.
    bool IsDragGesture() const { return m_IsDragGesture; }
    glm::vec2 Drag() const { return m_Drag; }
    glm::vec2 DeltaDrag() const { return m_DeltaDrag; }
    float TouchZoom() const { return m_TouchZoom; }
    float TouchZoomDelta() const { return m_TouchZoomDelta; }
    glm::vec2 JoystickDirection() const { return m_JoystickDirection; }
    glm::vec2 JoystickPosition() const { return m_JoystickPosition; }
    glm::vec2 JoystickHandleLocalPosition() const { return m_JoystickHandleLocalPosition; }

    // The primary pointer now: pixels (bottom-left origin) and the same in inches.
    glm::vec3 PointerPixels() const;
    glm::vec3 PointerInches() const;

    // ---- lifecycle ---------------------------------------------------------------
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;      // presses from the pointer, pinch zoom
    void FixedUpdate() override; // drag and joystick

private:
    void HandleLevelStarted();
    void HandleScreenChanged(int i_Width, int i_Height);
    void ResetValues();
    void ResetTouchLists();
    void ResetJoystick();
    void CalculateJoystick();
    void CalculateDrag();
    void CalculateMultiTouch();
    void ReadTouches(TouchList& o_List) const;
    void TrackDragGesture();

    ::TavroGamesSDKSlim::ScreenData m_ScreenData;
    bool m_IsInputDown = false;
    bool m_IsDragGesture = false;
    glm::vec3 m_InputDownPosNormalized{0.0f};
    glm::vec3 m_LastInputPosNormalized{0.0f};
    glm::vec2 m_Drag{0.0f};
    glm::vec2 m_DeltaDrag{0.0f};
    TouchList m_InitTouchListNormalized;
    TouchList m_LastTouchListNormalized;
    TouchList m_CurrTouchListNormalized;
    float m_TouchZoom = 0.0f;
    float m_TouchZoomDelta = 0.0f;
    glm::vec2 m_JoystickDirection{0.0f};
    glm::vec2 m_JoystickPosition{0.0f};
    glm::vec2 m_JoystickHandleLocalPosition{0.0f};
};

} // namespace TavroGamesSDKSlim
