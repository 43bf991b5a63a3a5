// The UI dump read off a small hand-built canvas: which elements it lists, their paths,
// kinds, window rects, alphas and states.
#include "app/lib/UiDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DumpDescribed.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

// Stands for a toggle: a component that says its own kind and state.
class FakeSwitch : public vx::ComponentT<FakeSwitch>, public vx::IDumpDescribed
{
public:
    const char* DumpKind() const override { return "toggle"; }
    std::optional<bool> DumpOn() const override { return m_On; }
    bool DumpInteractable() const override { return true; }
    // Public so a test can flip it directly; DumpOn reads it when the dump is taken, so the change
    // shows in the next dump without another frame.
    bool m_On = true;
};

// Stands for a screen container.
class FakeContainer : public vx::ComponentT<FakeContainer>, public vx::IDumpDescribed
{
public:
    bool IsDumpContainer() const override { return true; }
};

// Builds one canvas tree that every test here starts from. Google Test makes a new fixture per
// test, so changes made through the raw pointers below never reach the next test.
class UiDumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World.screen().width = 540; // half the reference resolution: canvas units / 2
        m_World.screen().height = 960;
        vx::GameObject* ui = m_Ui = m_World.CreateObject("UI");
        ui->AddComponent<vx::RectTransform>();
        ui->AddComponent<vx::Canvas>();
        m_Screen = Child(ui, "Screen_Test");
        // Anchors at opposite corners with no size delta stretch the screen over its whole parent,
        // which is why its expected rect is the full 540 by 960 window.
        m_Screen->GetComponent<vx::RectTransform>()->SetAnchorMin({0.0f, 0.0f});
        m_Screen->GetComponent<vx::RectTransform>()->SetAnchorMax({1.0f, 1.0f});
        m_Screen->GetComponent<vx::RectTransform>()->SetSizeDelta({0.0f, 0.0f});
        m_Group = m_Screen->AddComponent<vx::CanvasGroup>();
        // The group's alpha multiplies into everything below it, while an image's colour alpha
        // stays its own: Panel comes out at 0.5 * 0.8 = 0.4, but its child Title at 0.5.
        m_Group->SetAlpha(0.5f);

        vx::GameObject* panel = Child(m_Screen, "Panel");
        panel->AddComponent<vx::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
        Child(panel, "Title")->AddComponent<vx::Text>()->SetText("你好");

        vx::GameObject* go = Child(m_Screen, "Go");
        auto* rect = go->GetComponent<vx::RectTransform>();
        // With anchors and pivot all at the corner, the position is the bottom-left corner and the
        // size delta is the size. Halved, that is 50, 50, 100 by 50; the top edge lies 100 pixels
        // above the bottom, so the window y is 960 - 100 = 860.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetAnchoredPosition({100.0f, 100.0f});
        rect->SetSizeDelta({200.0f, 100.0f});
        go->AddComponent<vx::Image>();
        go->AddComponent<vx::PlainButton>();

        // An invisible holder still shows what it holds; an inactive one shows nothing.
        vx::GameObject* faded = Child(m_Screen, "Faded");
        faded->AddComponent<vx::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        Child(faded, "Inside")->AddComponent<vx::Image>();
        vx::GameObject* off = Child(m_Screen, "Off");
        // Under stays active itself; only its parent is switched off, so leaving it out takes a
        // check of the whole hierarchy.
        Child(off, "Under")->AddComponent<vx::Image>();
        off->SetActive(false);

        m_Switch = Child(m_Screen, "Switch")->AddComponent<FakeSwitch>();
        m_World.Frame(1.0f / 60.0f);
    }

    vx::GameObject* Child(vx::GameObject* i_Parent, const char* i_Name)
    {
        // Adds the RectTransform that SetUp later fetches without a null check.
        vx::GameObject* o = m_World.CreateObject(i_Name, i_Parent->transform());
        o->AddComponent<vx::RectTransform>();
        return o;
    }

    // The 2.5 is the time handed to the dump, expected back under "time". Output that isn't valid
    // JSON makes parse throw, which fails the test.
    nlohmann::json Dump() { return nlohmann::json::parse(Voxloop::UiDumpJson(m_World, 2.5)); }

    vx::World m_World{1};
    vx::GameObject* m_Ui = nullptr;
    vx::GameObject* m_Screen = nullptr;
    vx::CanvasGroup* m_Group = nullptr;
    FakeSwitch* m_Switch = nullptr;
};

TEST_F(UiDumpTest, ListsVisibleElementsInHierarchyOrderWithTheirKindsAndStates)
{
    const nlohmann::json d = Dump();
    EXPECT_EQ(d["time"], 2.5);
    ASSERT_TRUE(d["open_screens"].is_array());
    const nlohmann::json& e = d["elements"];
    struct Expected
    {
        const char* path;
        const char* kind;
        double alpha;
    };
    // Parents come before their children, and paths leave out the canvas object "UI". Go carries
    // both an image and a button and must be reported as the button.
    const Expected expected[] = {
        {"Screen_Test", "group", 0.5},
        {"Screen_Test/Panel", "image", 0.4},
        {"Screen_Test/Panel/Title", "text", 0.5},
        {"Screen_Test/Go", "button", 0.5},
        {"Screen_Test/Faded/Inside", "image", 0.5},
        {"Screen_Test/Switch", "toggle", 0.5},
    };
    // Fatal on purpose: the loop and the fixed indices below would otherwise read past the end of
    // a shorter array.
    ASSERT_EQ(e.size(), std::size(expected)) << e.dump(1);
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(e[i]["path"], expected[i].path);
        EXPECT_EQ(e[i]["kind"], expected[i].kind) << expected[i].path;
        // The alphas are products of floats, so 0.8 * 0.5 needn't equal the double 0.4 exactly.
        EXPECT_NEAR(e[i]["alpha"].get<double>(), expected[i].alpha, 1e-4) << expected[i].path;
    }
    EXPECT_EQ(e[2]["text"], "你好");
    EXPECT_TRUE(e[1]["text"].is_null());
    // Bottom-left anchored in y-up canvas units, listed in top-left window pixels at half scale.
    EXPECT_EQ(e[3]["rect"], nlohmann::json::array({50.0, 860.0, 100.0, 50.0}));
    EXPECT_EQ(e[0]["rect"], nlohmann::json::array({0.0, 0.0, 540.0, 960.0}));
    EXPECT_EQ(e[3]["interactable"], true);
    EXPECT_EQ(e[1]["interactable"], false);
    EXPECT_EQ(e[5]["interactable"], true);
    EXPECT_EQ(e[5]["on"], true);
    // "on" has three outcomes: true, false, or null for an element that has no such state.
    EXPECT_TRUE(e[3]["on"].is_null());
}

TEST_F(UiDumpTest, FollowsStateChangesAndDropsWhatFadedOut)
{
    m_Switch->m_On = false;
    m_Group->SetInteractable(false);
    nlohmann::json e = Dump()["elements"];
    // Refusing presses must not remove anything: all six elements stay listed, so indices 3 and 5
    // still mean Go and Switch.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[3]["interactable"], false) << "a group that takes no presses disables its buttons";
    EXPECT_EQ(e[5]["on"], false);

    // Unlike Faded's transparent image, a group at zero takes its children with it, and every
    // listed element sits under this one.
    m_Group->SetAlpha(0.0f);
    EXPECT_TRUE(Dump()["elements"].empty());
}

// Screens under a container, one carrying a canvas of its own: each is named from itself and
// listed once.
TEST_F(UiDumpTest, PathsStartAtTheScreensOfAContainerAndAtNestedCanvases)
{
    // Takes the fixture's own screen out of the dump, leaving just the objects added below.
    m_Screen->SetActive(false);
    vx::GameObject* screens = m_World.CreateObject("Screens", m_Ui->transform());
    screens->AddComponent<vx::RectTransform>();
    screens->AddComponent<FakeContainer>();
    Child(Child(screens, "Screen_A"), "Label")->AddComponent<vx::Text>()->SetText("A");
    vx::GameObject* b = Child(screens, "Screen_B");
    b->AddComponent<vx::Canvas>()->SetSortOrder(1);
    Child(b, "Label")->AddComponent<vx::Text>()->SetText("B");
    m_World.Frame(1.0f / 60.0f);

    std::vector<std::string> paths;
    const nlohmann::json dump = Dump();
    // The dump is held in a named variable because the loop walks a reference into it.
    for (const auto& e : dump["elements"])
        paths.push_back(e["path"]);
    const std::vector<std::string> expected = {"Screens", "Screen_A", "Screen_A/Label", "Screen_B",
                                               "Screen_B/Label"};
    // Comparing the whole list checks order and duplicates too: Screen_B listed both as a child
    // and as a canvas would fail here.
    EXPECT_EQ(paths, expected);
}

} // namespace
