// Press routing: the top-most handler takes a press, groups hide or swallow, the play area
// hears only presses no element took, clicks need a release inside, drags, and a handler
// destroyed mid press.
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/CanvasTestSupport.h"

namespace
{

using namespace vx;
using vx::test::CanvasFixture;
using vx::test::PointerProbe;
using Events = std::vector<std::string>;

// Presses are given in canvas units, like the rects. The inherited Down, Move and Up each run the
// world as well, so their effects can be checked right after the call.
class CanvasRoutingTest : public CanvasFixture
{
protected:
    PointerProbe* AddProbe(const std::string& i_Name, GameObject* i_Parent, glm::vec2 i_Pos, glm::vec2 i_Size)
    {
        return AddRect(i_Name, i_Parent, i_Pos, i_Size)->AddComponent<PointerProbe>();
    }
    // Press and release are handled one after the other, not together, so a probe under the point
    // hears down, up and click in that order.
    void Tap(glm::vec2 i_Canvas)
    {
        Down(i_Canvas);
        Up(i_Canvas);
    }
};

TEST_F(CanvasRoutingTest, TheTopMostHandlerTakesThePress)
{
    // Back covers 0 to 600 and Front 100 to 300, so (150, 150) lies in both. The child covers 400
    // to 500 inside Back, where Front does not reach.
    PointerProbe* back = AddProbe("Back", Root(), {0, 0}, {600, 600});
    PointerProbe* front = AddProbe("Front", Root(), {100, 100}, {200, 200});
    PointerProbe* child = AddProbe("OnBack", back->gameObject(), {400, 400}, {100, 100});

    Tap({150, 150});
    EXPECT_EQ(front->events, (Events{"down", "up", "click"})) << "the later sibling is drawn on top";
    EXPECT_TRUE(back->events.empty());
    Tap({450, 450});
    EXPECT_EQ(child->events, (Events{"down", "up", "click"})) << "a child is drawn over its parent";
    EXPECT_TRUE(back->events.empty());

    // A canvas of a higher sort order wins even though it joined first in hierarchy terms.
    Canvas* popup = AddCanvas("Popup", 5);
    PointerProbe* onPopup = AddProbe("OnPopup", popup->gameObject(), {100, 100}, {50, 50});
    Tap({120, 120});
    EXPECT_EQ(onPopup->events, (Events{"down", "up", "click"}));
    // Three events are what Front had from the first tap, so the count shows the popup's press did
    // not reach it too.
    EXPECT_EQ(front->events.size(), 3u);

    front->target = false; // looks through a handler that declines
    // The popup's probe ends at 150, right on the next tap's point, so it is hidden to leave only
    // Front and Back in question.
    onPopup->gameObject()->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(back->events, (Events{"down", "up", "click"}));
}

TEST_F(CanvasRoutingTest, ASortOrderSetAfterTheCanvasJoinedCountsAtOnce)
{
    PointerProbe* below = AddProbe("Below", Root(), {0, 0}, {400, 400});
    GameObject* o = m_World.CreateObject("Late");
    o->AddComponent<RectTransform>();
    Canvas* late = o->AddComponent<Canvas>(); // joins at order 0, after the fixture's: on top
    PointerProbe* above = AddProbe("Above", o, {0, 0}, {400, 400});

    // Both probes cover the same area, so the canvas order alone decides who is hit. No frame or
    // layout is run between the change and the tap.
    late->SetSortOrder(-1);
    Tap({100, 100});
    EXPECT_EQ(below->events, (Events{"down", "up", "click"})) << "lowered under the fixture's canvas";
    EXPECT_TRUE(above->events.empty());
    late->SetSortOrder(1);
    Tap({100, 100});
    EXPECT_EQ(above->events, (Events{"down", "up", "click"})) << "raised over it again";
    EXPECT_EQ(below->events.size(), 3u);
}

TEST_F(CanvasRoutingTest, GroupsHideOrSwallowAndThePlayAreaHearsOnlyWhatNoElementTook)
{
    PointerProbe* under = AddProbe("Under", Root(), {0, 0}, {400, 400});
    GameObject* panel = AddRect("Panel", Root(), {0, 0}, {400, 400});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    PointerProbe* over = AddProbe("Over", panel, {0, 0}, {400, 400});
    AddRect("Art", Root(), {600, 600}, {200, 200})->AddComponent<Image>(); // no handler: art only

    struct Case
    {
        const char* what;
        bool blocksRaycasts, interactable;
        glm::vec2 at;
        bool overGets, underGets, playArea;
    };
    // The first three rows press where Over lies on Under. A group that does not block lets the
    // press fall through to Under. One that blocks but is not interactable stops it, so neither
    // the probes nor the play area hear it.
    const Case cases[] = {
        {"open group", true, true, {100, 100}, true, false, false},
        {"group transparent to presses", false, true, {100, 100}, false, true, false},
        {"group not interactable swallows", true, false, {100, 100}, false, false, false},
        {"empty spot", true, true, {900, 1500}, false, false, true},
        {"over art that is no handler", true, true, {700, 700}, false, false, true},
    };
    for (const Case& c : cases)
    {
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetInteractable(c.interactable);
        // The probes live through all rows, so old events are dropped first or a later row would
        // count them as its own.
        over->events.clear();
        under->events.clear();
        Down(c.at);
        // Pressed is the edge of this one press and Down the held state. Both must be false when
        // an element or a blocking group took the press.
        EXPECT_EQ(m_Canvases.PlayAreaPressed(), c.playArea) << c.what;
        EXPECT_EQ(m_Canvases.PlayAreaDown(), c.playArea) << c.what;
        Up(c.at);
        EXPECT_EQ(m_Canvases.PlayAreaReleased(), c.playArea) << c.what;
        EXPECT_FALSE(m_Canvases.PlayAreaDown()) << c.what;
        EXPECT_EQ(!over->events.empty(), c.overGets) << c.what;
        EXPECT_EQ(!under->events.empty(), c.underGets) << c.what;
    }
    // The last row ended with a play-area release, so there is an edge to clear: one more frame
    // without input must drop it.
    m_World.Frame(k_Dt);
    EXPECT_FALSE(m_Canvases.PlayAreaReleased()) << "edges last one frame";
}

TEST_F(CanvasRoutingTest, AButtonClicksOnlyWhenInteractableAndReleasedOverIt)
{
    GameObject* o = AddRect("Button", Root(), {100, 100}, {300, 120});
    Image* image = o->AddComponent<Image>();
    PlainButton* button = o->AddComponent<PlainButton>();
    int clicks = 0;
    // The counter is captured by reference, so it must outlive every call of the handler. It does
    // here, as no input follows the last check.
    button->onClick.AddFn([&clicks] { ++clicks; });

    Down({150, 150});
    EXPECT_TRUE(button->IsPressed());
    Up({150, 150});
    EXPECT_EQ(clicks, 1);

    Down({150, 150});
    Move({1000, 1800}); // slides off before lifting
    Up({1000, 1800});
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    EXPECT_FALSE(button->IsPressed());
    // The point of release is bare play area. The release is still not reported there, because it
    // goes by who took the press and not by where the finger is lifted.
    EXPECT_FALSE(m_Canvases.PlayAreaReleased()) << "the press belonged to the button for its whole life";

    // The tint is checked with no frame in between, so switching the button off must set the
    // colour at once.
    button->SetInteractableRaw(false);
    EXPECT_EQ(image->blockTint(), button->colors().disabledColor);
    Down({150, 150});
    EXPECT_FALSE(m_Canvases.PlayAreaPressed()) << "a disabled button still covers the play area";
    EXPECT_FALSE(button->IsPressed());
    Up({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasRoutingTest, TheColourBlockFadesOnUnscaledTime)
{
    GameObject* o = AddRect("Button", Root(), {0, 0}, {300, 120});
    Image* image = o->AddComponent<Image>();
    PlainButton* button = o->AddComponent<PlainButton>();
    ColorBlock colors;
    colors.pressedColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    // With the scale at zero, scaled time stands still and the tint would stay at 1. Any change
    // below must therefore come from unscaled time.
    Time::SetTimeScale(0.0f); // a paused game's buttons still answer

    Down({50, 50});
    const float midway = image->blockTint().r;
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.5f) << "one frame into a 0.1 s fade";
    // With the frame already run by Down, these eight must add up to more than the 0.1 s fade, so
    // a much smaller k_Dt would need more of them.
    for (int i = 0; i < 8; ++i)
        m_World.Frame(k_Dt);
    EXPECT_FLOAT_EQ(image->blockTint().r, 0.5f);
    Up({50, 50});
    for (int i = 0; i < 8; ++i)
        m_World.Frame(k_Dt);
    EXPECT_FLOAT_EQ(image->blockTint().r, 1.0f);
    // The scale is global and would leak into later tests. The checks above are EXPECTs, which
    // carry on after a failure, so this line is still reached.
    Time::SetTimeScale(1.0f);
}

TEST_F(CanvasRoutingTest, DragsStartPastTheThresholdAndEndBeforeTheRelease)
{
    PointerProbe* probe = AddProbe("Slider", Root(), {0, 0}, {1080, 1920});
    Down({500, 500});
    Move({500 + CanvasSystem::k_DragThreshold, 500}); // 5 window pixels: still a press
    Move({560, 500});
    Move({600, 500});
    Up({600, 500});
    // The first move adds no event, and begin comes once, after the threshold is passed. The click
    // still follows a drag here because the release is inside the probe, which covers the whole
    // canvas.
    EXPECT_EQ(probe->events, (Events{"down", "begin", "drag", "drag", "end", "up", "click"}));
}

TEST_F(CanvasRoutingTest, AHandlerDestroyedOrHiddenMidPressLosesItSafely)
{
    for (const bool destroy : {true, false})
    {
        PointerProbe* probe = AddProbe("Doomed", Root(), {0, 0}, {400, 400});
        Down({100, 100});
        ASSERT_EQ(m_Canvases.PressedHandler(), probe);
        // A copy, because in the destroyed pass the probe must not be read again. The object
        // pointer is fetched beforehand for the same reason.
        Events seen = probe->events;
        GameObject* object = probe->gameObject();
        if (destroy)
            m_World.Destroy(object);
        else
            object->SetActive(false);
        // The pointer stays down while its handler is gone. The system has to notice that on this
        // move and forget the handler instead of calling it.
        Move({150, 150});
        EXPECT_EQ(m_Canvases.PressedHandler(), nullptr) << (destroy ? "destroyed" : "hidden");
        Move({300, 100});
        // Nothing is left at this point to take a press, so a release judged by position alone
        // would count as a tap on the play area.
        Up({300, 100});
        EXPECT_FALSE(m_Canvases.PlayAreaReleased()) << "the lost press never becomes a play-area tap";
        if (!destroy)
        {
            EXPECT_EQ(probe->events, seen) << "a hidden handler is not called again";
            // The hidden object still exists, unlike in the other pass, so it is removed here once
            // its events have been compared.
            m_World.Destroy(object);
        }
        m_World.Frame(k_Dt);
    }
}

} // namespace

namespace
{

// Uses its own world and not the fixture, because the order in which the two systems are first
// asked for is what is being tested.
TEST(CanvasSystemOrder, RoutesThePressOfTheSameFrameWhoeverWasAskedForFirst)
{
    vx::World world;
    world.screen().width = 540;
    world.screen().height = 960;
    vx::CanvasSystem& canvas = vx::CanvasSystem::Of(world); // before anyone asked for input
    vx::GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<vx::RectTransform>()->SetSizeDelta({1080, 1920});
    root->AddComponent<vx::Canvas>();
    vx::GameObject* o = world.CreateObject("Probe", root->transform());
    vx::RectTransform* r = o->AddComponent<vx::RectTransform>();
    // The probe is stretched over the whole canvas, so the press hits it whichever way the y axis
    // runs.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    auto* probe = o->AddComponent<vx::test::PointerProbe>();

    vx::InputSystem::Of(world).InjectMouseDown({100, 100});
    // A single frame must take in the injected press, lay out the canvas and route it. If the
    // canvas system ran before the input system, the probe would have no events yet.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    // No release was injected, so the press is still held and the probe remains its handler.
    EXPECT_EQ(canvas.PressedHandler(), probe);
}

} // namespace
