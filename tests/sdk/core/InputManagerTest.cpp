/*
 * Injects mouse and touch input into a simulated screen, steps the world frame by frame and
 * compares the events `InputManager` raises with expected text lines. The base fixture subscribes
 * to the static events and appends each one to a shared log, so both the order and the values are
 * checked. Positions are in pixels from the bottom left, drags and zooms in inches. The derived
 * fixtures add configuration for the joystick and for two-finger gestures; settings and screen
 * density are in place before the manager is created.
 */
#include "sdk/core/InputManager.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

// One fixed step per frame keeps the drag reports countable.
constexpr float k_Step = 0.02f;
// With this density 160 pixels make one inch, so the expected drags come out as round numbers.
constexpr float k_Dpi = 160.0f;
constexpr int k_Height = 1920;

// Three significant digits hide float rounding, so log lines can be compared as plain strings: a
// drag of (1, 0) becomes "drag 1,0".
std::string Fmt(const char* i_Name, glm::vec2 i_V)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.3g,%.3g", i_Name, static_cast<double>(i_V.x),
                  static_cast<double>(i_V.y));
    return buf;
}
std::string Fmt(const char* i_Name, float i_V)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.3g", i_Name, static_cast<double>(i_V));
    return buf;
}

struct InputManagerTest : ::testing::Test
{
    vx::World world;
    vx::InputSystem* input = nullptr;
    GameConfig* config = nullptr;
    InputManager* manager = nullptr;
    std::vector<std::string> log;

    // The configuration is a shared instance, so its input section is put back to defaults before
    // each test. The manager is not created here, which leaves a test free to change the density
    // or the joystick settings first.
    void SetUp() override
    {
        world.screen().width = 1080;
        world.screen().height = k_Height;
        world.screen().dpi = k_Dpi;
        input = &vx::InputSystem::Of(world);
        config = GameConfig::Instance();
        config->Input = InputVariablesEditor{};
        InputManager::OnInputDown.AddFn([this](glm::vec2 p) { log.push_back(Fmt("down", p)); });
        InputManager::OnInputUp.AddFn([this] { log.push_back("up"); });
        InputManager::OnDrag.AddFn([this](glm::vec2 d) { log.push_back(Fmt("drag", d)); });
        InputManager::OnDragDelta.AddFn([this](glm::vec2 d) { log.push_back(Fmt("delta", d)); });
        InputManager::OnTouchZoom.AddFn([this](float z) { log.push_back(Fmt("zoom", z)); });
        InputManager::OnTouchZoomDelta.AddFn([this](float z) { log.push_back(Fmt("zoomdelta", z)); });
    }
    void MakeManager() { manager = world.CreateObject("InputManager")->AddComponent<InputManager>(); }
    // Window pixels from bottom-left ones, so the tests read in the events' own space.
    static glm::vec2 Window(float i_X, float i_Y) { return {i_X, static_cast<float>(k_Height) - i_Y}; }
    // Injected input is seen by the manager when a frame runs, so a test injects, steps, then
    // looks at the log.
    void Frames(int i_Count = 1)
    {
        for (int i = 0; i < i_Count; ++i)
            world.Frame(k_Step);
    }
    // Hands over the lines gathered so far and leaves the log empty, so the next comparison covers
    // new events alone.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

// What the release listeners read: only a press that wandered past the slop is a drag, and
// the answer holds through the release until the next press.
TEST_F(InputManagerTest, AReleaseKnowsWhetherItEndedADrag)
{
    MakeManager();
    bool dragAtRelease = false;
    InputManager::OnInputUp.AddFn([&] { dragAtRelease = manager->IsDragGesture(); });
    // The slop is defined in inches; multiplying by the density gives the pixel distance the
    // injected drag needs. The jitter case moves 0.7 of it and must still count as a tap.
    const float slopPixels = InputManager::k_DragSlopInches * k_Dpi;
    struct Case
    {
        const char* name;
        float moveFrames; // 0: lifted where it went down
        float distance;   // pixels, upwards
        bool isDrag;
    };
    for (const Case c :
         {Case{"a tap", 0, 0, false}, Case{"a tap with jitter inside the slop", 2, slopPixels * 0.7f, false},
          Case{"a slow drag", 6, 200, true}})
    {
        SCOPED_TRACE(c.name);
        // Preset to the wrong answer, so a release event that never arrives fails the check
        // instead of passing on an old value.
        dragAtRelease = !c.isDrag;
        if (c.moveFrames == 0)
            input->InjectTap(Window(300, 300));
        else
            input->InjectDrag(Window(300, 300), Window(300, 300 + c.distance),
                              static_cast<int>(c.moveFrames));
        // Three frames beyond the movement leave room for the press and the release: the slow drag
        // gets 6 + 3 = 9.
        Frames(static_cast<int>(c.moveFrames) + 3);
        EXPECT_EQ(dragAtRelease, c.isDrag);
        EXPECT_EQ(manager->IsDragGesture(), c.isDrag) << "still readable after the release";
    }
    // A flick that moves and lifts within one frame is judged at the release position.
    input->InjectMouseDown(Window(300, 300));
    Frames();
    // Move and release are injected before the same frame, so no frame sees the button held at the
    // new place. The 120 pixels are 0.75 inch.
    input->InjectMouseMove(Window(300, 420));
    input->InjectMouseUp(Window(300, 420));
    Frames();
    EXPECT_TRUE(dragAtRelease);
    // A drag back to where it started is still a drag: the slop is measured along the way.
    input->InjectDrag(Window(300, 300), Window(300, 500), 3);
    input->InjectDrag(Window(300, 500), Window(300, 300), 3); // queued: a second press
    Frames(12);
    EXPECT_TRUE(dragAtRelease);
    input->InjectMouseDown(Window(300, 300));
    Frames();
    EXPECT_FALSE(manager->IsDragGesture()) << "a new press starts undecided";
}

// The press is at x = 100 and the move goes to 260, so (260 - 100) / 160 = 1 inch. `Drag` is the
// total since the press, the delta the step since the previous frame.
TEST_F(InputManagerTest, PressMoveReleaseRaiseTheEventsInOrderWithPositions)
{
    MakeManager();
    input->InjectMouseDown(Window(100, 100));
    Frames();
    EXPECT_TRUE(manager->IsInputDown());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down 100,100"}));

    input->InjectMouseMove(Window(260, 100)); // one inch right
    Frames();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"drag 1,0", "delta 1,0"}));

    Frames(); // held still: the total is repeated, the step is not
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"drag 1,0"}));

    input->InjectMouseMove(Window(260, 260)); // one inch up is a positive y
    Frames();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"drag 1,1", "delta 0,1"}));
    EXPECT_EQ(manager->Drag(), glm::vec2(1, 1));

    input->InjectMouseUp(Window(260, 260));
    Frames();
    // The release frame still reports the total before "up", and afterwards `Drag` reads zero.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"drag 1,1", "up"}));
    EXPECT_FALSE(manager->IsInputDown());
    EXPECT_EQ(manager->Drag(), glm::vec2(0, 0));
    Frames(3);
    EXPECT_TRUE(TakeLog().empty()) << "no drag once released";
}

// A drag of zero length raises nothing, so listeners can take any drag event as real movement.
TEST_F(InputManagerTest, ATapWithoutMovementRaisesNoDrag)
{
    MakeManager();
    input->InjectTap(Window(300, 400));
    Frames(4);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down 300,400", "up"}));
}

// With `PressFromPointer` off, the press comes from calling `InputDown` and `InputUp`. The pointer
// is still followed: the position logged is the one from the last frame, and both events are
// raised inside the calls, without another frame.
TEST_F(InputManagerTest, HudDrivenPressesIgnoreThePointersOwnPresses)
{
    MakeManager();
    manager->PressFromPointer = false;
    input->InjectTap(Window(300, 400));
    Frames(3);
    EXPECT_TRUE(TakeLog().empty());
    input->InjectMouseMove(Window(10, 20));
    Frames();
    manager->InputDown();
    manager->InputUp();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down 10,20", "up"}));
}

// Pixels become inches first and are then multiplied per axis. A move of (-320, 80) is (-2, 0.5)
// inches, and a sensitivity of (0.5, 3) turns it into (-1, 1.5). In the first case the scaled drag
// is (0, 0), so no event is raised at all.
TEST_F(InputManagerTest, DragsAreScaledPerAxisBySensitivity)
{
    struct Case
    {
        glm::vec2 sensitivity;
        glm::vec2 move; // pixels, bottom-left space
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{2, 0}, {0, 320}, {}}, // only horizontal drags count
        {{2, 0}, {160, 320}, {"drag 2,0", "delta 2,0"}},
        {{0.5f, 3}, {-320, 80}, {"drag -1,1.5", "delta -1,1.5"}},
    };
    MakeManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Fmt("sensitivity", c.sensitivity));
        // Changed while the manager is already running, so sensitivity must be read at use and not
        // stored at start.
        config->Input.DragSensitivity = c.sensitivity;
        input->InjectMouseDown(Window(500, 500));
        Frames();
        // Drops the "down" line, leaving the drag events alone for the comparison.
        TakeLog();
        input->InjectMouseMove(Window(500 + c.move.x, 500 + c.move.y));
        Frames();
        EXPECT_EQ(TakeLog(), c.expected);
        input->InjectMouseUp(Window(500, 500));
        Frames(2);
        TakeLog();
    }
}

// A density of zero means the screen reported none. Dividing by it would break each inch value, so
// 320 stands in: the move of 640 pixels gives 2 inches.
TEST_F(InputManagerTest, NoMeasuredDensityConvertsWith320DotsPerInch)
{
    world.screen().dpi = 0.0f;
    MakeManager();
    EXPECT_EQ(manager->ScreenData().FinalDPI, 320.0f);
    EXPECT_EQ(manager->ScreenData().ScreenSizeInch(), glm::vec2(1080.0f / 320, 1920.0f / 320));
    input->InjectMouseDown(Window(100, 100));
    Frames();
    input->InjectMouseMove(Window(740, 100));
    Frames();
    EXPECT_EQ(manager->Drag(), glm::vec2(2, 0));
}

TEST_F(InputManagerTest, ScreenDataFollowsScreenChanges)
{
    MakeManager();
    // Held by reference on purpose: the later checks see the refreshed values through it without
    // asking the manager again.
    const ScreenData& data = manager->ScreenData();
    EXPECT_EQ(data.ScreenSizeInch(), glm::vec2(1080 / k_Dpi, 1920 / k_Dpi));
    EXPECT_FLOAT_EQ(data.ScreenSizeCm().x, 1080 / k_Dpi * 2.54f);
    world.screen().dpi = 320.0f;
    // The event alone refreshes the data; no frame is run between raising it and the check.
    GameManagerBase::RaiseOnScreenChanged(1080, 1920);
    EXPECT_EQ(data.FinalDPI, 320.0f);
    ScreenData copy = data;
    EXPECT_FLOAT_EQ(copy.ScreenDiagonalSizeInches(), std::hypot(1080.0f / 320, 1920.0f / 320));
}

// Adds joystick settings and single-frame pointer steps. `Use` writes to the configuration and is
// called before `MakeManager` in these tests.
struct JoystickTest : InputManagerTest
{
    // Radius half an inch: 80 pixels at 160 dots per inch.
    void Use(bool i_Static, bool i_ResetDirection = false)
    {
        config->Input.IsUseJoystick = true;
        config->Input.Joystick.Radius = 0.5f;
        config->Input.Joystick.IsStatic = i_Static;
        config->Input.Joystick.IsResetDirection = i_ResetDirection;
    }
    void Press(glm::vec2 i_At)
    {
        input->InjectMouseDown(Window(i_At.x, i_At.y));
        Frames();
    }
    void MoveTo(glm::vec2 i_At)
    {
        input->InjectMouseMove(Window(i_At.x, i_At.y));
        Frames();
    }
};

// The direction is the finger's offset from the base divided by the 80-pixel radius: 40 pixels
// give 0.5. At 240 pixels it is capped at length 1 and the base is pulled along until it trails by
// one radius, 740 - 80 = 660.
TEST_F(JoystickTest, AMovingBaseFollowsTheFingerAtOneRadius)
{
    Use(false);
    MakeManager();
    Press({500, 500});
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(500, 500));
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0, 0));
    MoveTo({540, 500}); // half a radius
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0.5f, 0));
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(500, 500));
    MoveTo({740, 500}); // three radii
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(1, 0));
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(660, 500));
    EXPECT_EQ(manager->JoystickHandleLocalPosition(), manager->JoystickDirection());
    MoveTo({660, 420}); // straight below the dragged base: full down
    EXPECT_NEAR(manager->JoystickDirection().y, -1.0f, 1e-5f);
}

// The finger goes 400 pixels up, five radii, yet the direction stays at length 1 and the base does
// not move.
TEST_F(JoystickTest, AStaticBaseStaysAndTheDirectionIsCapped)
{
    Use(true);
    MakeManager();
    Press({500, 500});
    MoveTo({500, 900});
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0, 1));
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(500, 500));
}

// A release keeps the last direction when `IsResetDirection` is off; the level start is what
// clears both direction and position. The base after the release is 740 - 1 * 80 = 660.
TEST_F(JoystickTest, ReleaseAndLevelStartReset)
{
    Use(false);
    MakeManager();
    Press({500, 500});
    MoveTo({740, 500});
    // Without the reset-direction switch the base is put one direction-length behind the finger.
    input->InjectMouseUp(Window(740, 500));
    Frames();
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(1, 0));
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(660, 500));
    GameManagerBase::RaiseOnLevelStarted();
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0, 0));
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(0, 0));

    // With it, a press where nothing was pointed puts the base under the finger.
    config->Input.Joystick.IsResetDirection = true;
    Press({200, 300});
    EXPECT_EQ(manager->JoystickPosition(), glm::vec2(200, 300));
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0, 0));
}

// The offset is divided by the radius, so zero needs its own path.
TEST_F(JoystickTest, AZeroRadiusGivesNoDirectionRatherThanNaN)
{
    Use(false);
    config->Input.Joystick.Radius = 0.0f;
    MakeManager();
    Press({500, 500});
    MoveTo({600, 500});
    EXPECT_EQ(manager->JoystickDirection(), glm::vec2(0, 0));
}

struct PinchTest : InputManagerTest
{
    // The base set-up has to come first, since it overwrites the whole input section and would
    // undo the multi-touch switch. Pointer presses are turned off to keep "down" and "up" lines
    // out of the zoom log.
    void SetUp() override
    {
        InputManagerTest::SetUp();
        config->Input.CalculateMultiTouch = true;
        MakeManager();
        manager->PressFromPointer = false;
    }
    // Two fingers i_Inches apart on a horizontal line.
    void Fingers(float i_Inches, bool i_Down = false)
    {
        // The first finger stays at x = 200 and the second stands 160 pixels away per inch. Both
        // share one height, so the flipped y axis does not affect the distance.
        const glm::vec2 a{200, 800};
        const glm::vec2 b = a + glm::vec2(i_Inches * k_Dpi, 0);
        if (i_Down)
        {
            input->InjectDown(1, a);
            input->InjectDown(2, b);
        }
        else
        {
            input->InjectMove(1, a);
            input->InjectMove(2, b);
        }
        Frames();
    }
};

// Zoom is the present distance minus the distance at the start; the delta is measured against the
// previous frame. Going from 2.5 back to 2 inches gives 2 - 1 = 1 and 2 - 2.5 = -0.5. An unchanged
// distance raises neither event.
TEST_F(PinchTest, SpreadingRaisesZoomSinceStartAndSinceLastFrame)
{
    Fingers(1, true);
    EXPECT_TRUE(TakeLog().empty());
    Fingers(2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zoom 1", "zoomdelta 1"}));
    Fingers(2.5f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zoom 1.5", "zoomdelta 0.5"}));
    Fingers(2.5f);
    Frames(2);
    EXPECT_TRUE(TakeLog().empty()) << "fingers keeping their distance";
    Fingers(2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zoom 1", "zoomdelta -0.5"}));
}

// One remaining finger makes no gesture, so its move is silent and `TouchZoom` returns to zero.
// When a third finger lands one inch away, that distance becomes the new start, and spreading to
// 1.5 inches reports 0.5 for both values.
TEST_F(PinchTest, LiftingAFingerRestartsTheGestureFromZero)
{
    Fingers(1, true);
    Fingers(2);
    TakeLog();
    input->InjectUp(2, {520, 800});
    Frames();
    input->InjectMove(1, {150, 800});
    Frames();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(manager->TouchZoom(), 0.0f);
    input->InjectDown(3, {150 + k_Dpi, 800});
    Frames();
    EXPECT_TRUE(TakeLog().empty());
    input->InjectMove(3, {150 + 1.5f * k_Dpi, 800});
    Frames();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zoom 0.5", "zoomdelta 0.5"}));
}

TEST_F(PinchTest, NothingWithoutMultiTouch)
{
    struct Case
    {
        const char* name;
        bool calculate;
        bool platformMultiTouch;
    };
    for (const Case c :
         {Case{"configuration off", false, true}, Case{"platform reports one touch", true, false}})
    {
        SCOPED_TRACE(c.name);
        config->Input.CalculateMultiTouch = c.calculate;
        input->SetMultiTouchEnabled(c.platformMultiTouch);
        Fingers(1, true);
        Fingers(2);
        Fingers(3);
        EXPECT_TRUE(TakeLog().empty());
        // Ends the touches of this case, so the next one can put fingers 1 and 2 down afresh.
        input->InjectCancelAll();
        Frames(2);
    }
}

} // namespace
