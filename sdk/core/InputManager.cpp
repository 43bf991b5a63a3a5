/*
 * Turns the pointer and touches of the world's input system into presses, drags, pinch zoom and a
 * virtual joystick. Update opens and closes presses, decides whether a press has become a drag and
 * measures the pinch; FixedUpdate measures drag and joystick while a press is held. InputDown
 * stores the starting position that the drag is measured from, and InputUp clears the results.
 * Pixels become inches through the screen data's FinalDPI, so that data is calculated on waking
 * and again when the screen changes.
 */
#include "sdk/core/InputManager.h"

#include "platform/input/InputSystem.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"

#include <glm/geometric.hpp>

namespace TavroGamesSDKSlim
{

namespace
{
// Below this squared length a drag or a direction counts as none.
constexpr float k_ZeroSquared = 1e-10f;
// A reset that keeps the direction leaves only a hint of it.
constexpr float k_ResetDirectionLength = 0.05f;

bool IsZero(const glm::vec2& i_Value)
{
    // Compares squared lengths to avoid a root; 1e-10 stands for a length of 0.00001.
    return glm::dot(i_Value, i_Value) < k_ZeroSquared;
}

const vx::InputFrame& CurrentFrame()
{
    return vx::InputSystem::Current().Frame();
}
} // namespace

InputManager::InputManager()
{
    SetUpdatePhases(vx::k_PhaseUpdate | vx::k_PhaseFixedUpdate);
}

// ---- Lifecycle ------------------------------------------------------------------------------

void InputManager::OnAwakeEvent()
{
    Singleton::OnAwakeEvent();
    // The world's input system exists from now on, so the first frame already fills it.
    vx::InputSystem::Current();
    m_ScreenData.CalculateData(LogScreenData);
    // The current list is still empty, so both pinch baselines start empty too.
    ResetTouchLists();
}

void InputManager::OnEnable()
{
    GameManagerBase::OnLevelStarted.Add<&InputManager::HandleLevelStarted>(this);
    GameManagerBase::OnScreenChanged.Add<&InputManager::HandleScreenChanged>(this);
}

void InputManager::OnDisable()
{
    GameManagerBase::OnLevelStarted.Remove<&InputManager::HandleLevelStarted>(this);
    GameManagerBase::OnScreenChanged.Remove<&InputManager::HandleScreenChanged>(this);
}

// The joystick direction outlives a release, because ResetJoystick works from its old value; a new
// level therefore starts from zero.
void InputManager::HandleLevelStarted()
{
    m_JoystickDirection = glm::vec2(0.0f);
    m_JoystickPosition = glm::vec2(0.0f);
    m_JoystickHandleLocalPosition = glm::vec2(0.0f);
}

void InputManager::HandleScreenChanged(int i_Width, int i_Height)
{
    (void)i_Width;
    (void)i_Height;
    m_ScreenData.CalculateData(LogScreenData);
}

void InputManager::Update()
{
    if (PressFromPointer)
    {
        const vx::InputFrame& frame = CurrentFrame();
        // A release comes first: another finger may become the pointer in the same frame.
        if (frame.pointerReleased && m_IsInputDown)
            InputUp();
        if (frame.pointerPressed)
            InputDown();
    }
    if (m_IsInputDown)
        TrackDragGesture();
    if (GameConfig::Instance()->Input.CalculateMultiTouch)
        CalculateMultiTouch();
}

void InputManager::FixedUpdate()
{
    if (m_IsInputDown)
        CalculateDrag();
}

// ---- Pointer --------------------------------------------------------------------------------

glm::vec3 InputManager::PointerPixels() const
{
    const vx::InputSystem& input = vx::InputSystem::Current();
    const glm::vec2 p = input.Frame().pointerPosition;
    // Flips y to a bottom-left origin: on a screen 1000 pixels high, 200 from the top becomes 800.
    return glm::vec3(p.x, static_cast<float>(input.Screen().height) - p.y, 0.0f);
}

glm::vec3 InputManager::PointerInches() const
{
    return PointerPixels() / m_ScreenData.FinalDPI;
}

// ---- Press and drag -------------------------------------------------------------------------

void InputManager::ResetValues()
{
    m_Drag = glm::vec2(0.0f);
    m_DeltaDrag = glm::vec2(0.0f);
    // With empty baselines, the next CalculateMultiTouch sees a different count if fingers are
    // still down and starts the pinch afresh.
    m_InitTouchListNormalized.count = 0;
    m_LastTouchListNormalized.count = 0;
}

void InputManager::TrackDragGesture()
{
    // Once set, the flag stays for the whole press, so a finger that returns to its starting point
    // does not become a tap again.
    if (m_IsDragGesture)
        return;
    const glm::vec2 moved = glm::vec2(PointerInches() - m_InputDownPosNormalized);
    // Squared comparison: a move of (0.05, 0.04) gives 0.0041, above 0.0036, and counts as a drag.
    m_IsDragGesture = glm::dot(moved, moved) > k_DragSlopInches * k_DragSlopInches;
}

void InputManager::InputDown()
{
    ResetValues();
    ResetJoystick();
    m_IsInputDown = true;
    m_IsDragGesture = false;
    const glm::vec3 p = PointerInches();
    m_InputDownPosNormalized = p;
    // Start and last position begin equal, so the first fixed step measures its delta from the
    // press point.
    m_LastInputPosNormalized = p;
    const glm::vec3 pixels = PointerPixels();
    RaiseOnInputDown(glm::vec2(pixels.x, pixels.y));
}

void InputManager::InputUp()
{
    // The release position counts too: a quick flick may move and lift within one frame.
    if (m_IsInputDown)
        TrackDragGesture();
    ResetValues();
    ResetJoystick();
    m_IsInputDown = false;
    // Raised last: listeners find Drag() already zero, while IsDragGesture() still describes the
    // press that ended.
    RaiseOnInputUp();
}

void InputManager::CalculateDrag()
{
    const InputVariablesEditor& config = GameConfig::Instance()->Input;
    const glm::vec2 p = glm::vec2(PointerInches());
    // With sensitivity 2, a press at x 1.0, last step at 1.3 and pointer now at 1.5, the total is
    // 1.0 and the delta 0.4.
    m_Drag = (p - glm::vec2(m_InputDownPosNormalized)) * config.DragSensitivity;
    m_DeltaDrag = (p - glm::vec2(m_LastInputPosNormalized)) * config.DragSensitivity;
    if (!IsZero(m_Drag))
        RaiseOnDrag(m_Drag);
    if (!IsZero(m_DeltaDrag))
        RaiseOnDragDelta(m_DeltaDrag);
    m_LastInputPosNormalized = PointerInches();
    if (config.IsUseJoystick)
        CalculateJoystick();
}

// ---- Joystick -------------------------------------------------------------------------------

void InputManager::ResetJoystick()
{
    const InputVariablesEditor& config = GameConfig::Instance()->Input;
    if (!config.IsUseJoystick)
        return;
    const JoystickData& joystick = config.Joystick;
    const glm::vec2 pixels = glm::vec2(PointerPixels());
    if (joystick.IsResetDirection)
    {
        if (IsZero(m_JoystickDirection))
        {
            m_JoystickDirection = glm::vec2(0.0f);
            // The base goes right under the finger, so the new press starts with no direction.
            m_JoystickPosition = pixels;
            m_JoystickHandleLocalPosition = pixels;
        }
        else
        {
            m_JoystickDirection = glm::normalize(m_JoystickDirection) * k_ResetDirectionLength;
            m_JoystickPosition = pixels - m_JoystickDirection;
            m_JoystickHandleLocalPosition = pixels - m_JoystickDirection;
        }
    }
    else
    {
        // The inverse of the formula in CalculateJoystick, so the old direction survives the new
        // press. With radius 0.5, DPI 200 and direction (1, 0), the base lands 100 pixels left of
        // the finger, which reads back as (1, 0).
        m_JoystickPosition = pixels - m_JoystickDirection * joystick.Radius * m_ScreenData.FinalDPI;
        m_JoystickHandleLocalPosition = m_JoystickDirection;
    }
    // This recomputes direction and handle from the base, so the base position is what the
    // branches above really decide.
    CalculateJoystick();
}

void InputManager::CalculateJoystick()
{
    const JoystickData& joystick = GameConfig::Instance()->Input.Joystick;
    const float dpi = m_ScreenData.FinalDPI;
    if (joystick.Radius <= 0.0f)
    {
        // A joystick without a radius has no direction (dividing by it would give NaN).
        m_JoystickDirection = glm::vec2(0.0f);
        m_JoystickHandleLocalPosition = m_JoystickDirection;
        return;
    }
    const glm::vec2 p = glm::vec2(PointerInches());
    // The base is kept in pixels and converted here; the direction reaches length 1 when the
    // finger is Radius inches away.
    m_JoystickDirection = (p - m_JoystickPosition / dpi) / joystick.Radius;
    if (glm::dot(m_JoystickDirection, m_JoystickDirection) > 1.0f)
    {
        m_JoystickDirection = glm::normalize(m_JoystickDirection);
        // The base follows so that the finger stays on the rim.
        if (!joystick.IsStatic)
            m_JoystickPosition = glm::vec2(PointerPixels()) - m_JoystickDirection * joystick.Radius * dpi;
    }
    m_JoystickHandleLocalPosition = m_JoystickDirection;
}

// ---- Pinch zoom -----------------------------------------------------------------------------

void InputManager::ReadTouches(TouchList& o_List) const
{
    const vx::InputFrame& frame = CurrentFrame();
    const float dpi = m_ScreenData.FinalDPI;
    o_List.count = 0;
    for (int i = 0; i < frame.touchCount; ++i)
    {
        const vx::Touch& t = frame.touches[static_cast<std::size_t>(i)];
        if (!t.IsActive())
            continue;
        // Skipping inactive touches keeps the list packed, so items 0 and 1 are the first two
        // active fingers.
        o_List.items[static_cast<std::size_t>(o_List.count++)] = TouchRecord{t.fingerId, t.position / dpi};
    }
}

void InputManager::ResetTouchLists()
{
    m_TouchZoom = 0.0f;
    m_TouchZoomDelta = 0.0f;
    m_InitTouchListNormalized = m_CurrTouchListNormalized;
    m_LastTouchListNormalized = m_CurrTouchListNormalized;
}

void InputManager::CalculateMultiTouch()
{
    ReadTouches(m_CurrTouchListNormalized);
    const TouchList& curr = m_CurrTouchListNormalized;
    const TouchList& init = m_InitTouchListNormalized;
    const TouchList& last = m_LastTouchListNormalized;
    // init and last are references, so after this reset they already equal curr. A second finger
    // landing thus yields zoom 0 and no event in its first frame.
    if (curr.count != init.count)
        ResetTouchLists();
    if (curr.count < 2)
        return;
    // The count can stay the same while one finger replaces another; comparing distances across
    // different fingers would make the zoom jump.
    if (init.items[0].fingerId != curr.items[0].fingerId || init.items[1].fingerId != curr.items[1].fingerId)
    {
        ResetTouchLists();
        return;
    }
    // Finger distances of 2.0 at the start, 2.3 last frame and 2.5 now give zoom 0.5 and delta
    // 0.2.
    const float d = glm::distance(curr.items[0].position, curr.items[1].position);
    m_TouchZoom = d - glm::distance(init.items[0].position, init.items[1].position);
    m_TouchZoomDelta = d - glm::distance(last.items[0].position, last.items[1].position);
    m_LastTouchListNormalized = m_CurrTouchListNormalized;
    // Fingers held at an unchanged distance raise neither event, even when the total zoom is not
    // zero.
    if (m_TouchZoomDelta != 0.0f)
    {
        RaiseOnTouchZoom(m_TouchZoom);
        RaiseOnTouchZoomDelta(m_TouchZoomDelta);
    }
}

} // namespace TavroGamesSDKSlim
