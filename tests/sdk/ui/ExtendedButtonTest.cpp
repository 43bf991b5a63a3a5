// Extended buttons, their fading variant, modules and toggles, on small hand-built canvases:
// set-up per showing, the disabled look, press feedback and the delayed fade.
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/Toggles.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMaterial.h"
#include "sdk/core/GameConfig.h"
#include "sdk/ui/SdkUiComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

constexpr float k_Frame = 1.0f / 60.0f;
// Alpha is halved as well. k_Icon times this is {0.4, 0.3, 0.2, 0.5}; a second darkening would
// bring red down to 0.2, so the checks can tell one tint from two.
const glm::vec4 k_Disabled{0.5f, 0.5f, 0.5f, 0.5f};
const glm::vec4 k_Icon{0.8f, 0.6f, 0.4f, 1.0f};

// Gives each test a new world and canvas. The world owns the objects made here, so the plain
// pointers the helpers return last until it destroys them.
struct ButtonTest : ::testing::Test
{
    vx::World world;
    vx::GameObject* canvas = nullptr;

    void SetUp() override
    {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<vx::RectTransform>();
        canvas->AddComponent<vx::Canvas>();
    }
    void Step(float i_Seconds)
    {
        // Rounds to the nearest frame: 0.1 s divided by the float frame time may come out just
        // under 6, and a plain cast would then run 5 frames.
        const int frames = static_cast<int>(i_Seconds / k_Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(k_Frame);
    }
    vx::GameObject* Child(const char* i_Name, vx::GameObject* i_Parent)
    {
        vx::GameObject* go = world.CreateObject(i_Name, i_Parent->transform());
        go->AddComponent<vx::RectTransform>();
        return go;
    }
    // A button with its own image, a tinted icon and a caption, in a group of its own.
    template <class T = ExtendedButton>
    T* MakeButton(const char* i_Name = "Button")
    {
        vx::GameObject* go = Child(i_Name, canvas);
        vx::Image* own = go->AddComponent<vx::Image>();
        go->AddComponent<vx::CanvasGroup>();
        vx::Image* icon = Child("Icon", go)->AddComponent<vx::Image>();
        icon->SetColor(k_Icon);
        vx::Text* caption = Child("Caption", go)->AddComponent<vx::Text>();
        T* button = go->AddComponent<T>();
        vx::ColorBlock block;
        block.disabledColor = k_Disabled;
        button->SetColors(block);
        // One image fills three roles: target of the colour block, original image, and an entry in
        // the list of tinted images. The disabled-look test needs this to show that the list's
        // tint passes it over.
        button->SetTargetGraphic(own);
        button->SetOriginalImage(own);
        button->SetCanvasGroup(go->GetComponent<vx::CanvasGroup>());
        button->AddImage(own);
        button->AddImage(icon);
        button->AddText(caption);
        return button;
    }
    static vx::Image* Icon(ExtendedButton* i_Button)
    {
        return i_Button->gameObject()->FindChild("Icon")->GetComponent<vx::Image>();
    }
    // Calls the handlers in the order of a real tap, with no raycast, so it is the button's own
    // state that has to hold a tap back.
    static void Click(vx::Button* i_Button)
    {
        vx::PointerEventData e;
        i_Button->OnPointerDown(e);
        i_Button->OnPointerUp(e);
        i_Button->OnPointerClick(e);
    }
};

// Setup takes effect on a button that is not set up yet, so the second call's handler is not
// heard. After ResetState the next Setup counts again, and as it passes no press callback, "down"
// is missing from the last log.
TEST_F(ButtonTest, SetupKeepsTheFirstHandlersUntilAReset)
{
    ExtendedButton* button = MakeButton();
    std::vector<std::string> log;
    button->Setup([&] { log.push_back("first"); },
                  [&](const vx::PointerEventData&) { log.push_back("down"); });
    button->Setup([&] { log.push_back("second"); });
    Click(button);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "first"}));

    button->ResetState();
    log.clear();
    Click(button);
    EXPECT_TRUE(log.empty()) << "a reset button is off and has no handlers";
    button->Setup([&] { log.push_back("third"); });
    Click(button);
    EXPECT_EQ(log, (std::vector<std::string>{"third"})) << "the press callback went with the reset";
}

TEST_F(ButtonTest, TheDisabledLookTintsFromTheTrueOriginalsAndAResetKeepsTheLook)
{
    ExtendedButton* button = MakeButton();
    std::vector<std::pair<bool, eButtonInteractivityChangeReason>> changes;
    button->Setup({}, {}, {}, {}, {}, {},
                  [&](bool i_On, eButtonInteractivityChangeReason i_Why)
                  { changes.emplace_back(i_On, i_Why); });
    button->SetInteractable(false);
    // Repeats the same state on purpose: it must neither call back again nor tint the icon from
    // its already darkened colour.
    button->SetInteractable(false);
    EXPECT_EQ(changes.size(), 1u) << "the callback hears changes only";
    EXPECT_EQ(Icon(button)->color(), k_Icon * k_Disabled) << "tinted once, not darkened twice";
    EXPECT_EQ(button->OriginalImage()->color(), glm::vec4(1.0f)) << "its own image is the colour block's";
    EXPECT_EQ(button->CurrState(), eButtonState::Disabled);

    button->SetInteractable(true);
    EXPECT_EQ(Icon(button)->color(), k_Icon);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], std::make_pair(true, eButtonInteractivityChangeReason::Manual));

    // A reset is non-interactable with a normal look.
    button->ResetState();
    // ResetState parts two things that SetInteractable(false) ties together: the button is off,
    // but its state is Normal and the icon untinted.
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->CurrState(), eButtonState::Normal);
    EXPECT_EQ(Icon(button)->color(), k_Icon);
}

TEST_F(ButtonTest, TheDisabledMaterialIsTheButtonsOwn)
{
    // Two buttons from one template share the material until their first set-up copies it.
    auto shared = std::make_shared<vx::UiMaterial>("Shared");
    vx::GameObject* holder = Child("Holder", canvas);
    // Off while the buttons are put together, so MaterialOverride is in place when the first
    // set-up runs on activation.
    holder->SetActive(false);
    std::vector<ExtendedButton*> buttons;
    for (const char* name : {"A", "B"})
    {
        vx::GameObject* go = Child(name, holder);
        auto* image = go->AddComponent<vx::Image>();
        auto* button = go->AddComponent<ExtendedButton>();
        button->SetOriginalImage(image);
        button->MaterialOverride = shared;
        buttons.push_back(button);
    }
    holder->SetActive(true);
    buttons[0]->SetInteractable(false);
    EXPECT_FLOAT_EQ(buttons[0]->OriginalImage()->Desaturation(), 1.0f);
    // The neighbour and the template material stay at 0, which holds only if the first button
    // changed a copy of its own.
    EXPECT_FLOAT_EQ(buttons[1]->OriginalImage()->Desaturation(), 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(vx::UiMaterial::k_Desaturate), 0.0f);
    buttons[0]->SetInteractable(true);
    EXPECT_FLOAT_EQ(buttons[0]->OriginalImage()->Desaturation(), 0.0f);
}

TEST_F(ButtonTest, ModulesGiveTheirGraphicsTheirOwnDisabledLook)
{
    struct Case
    {
        eExtendedButtonModuleType type;
        glm::vec4 disabledColor; // expected on the module's image
        std::string disabledSprite;
    };
    const glm::vec4 k_Set{0.1f, 0.2f, 0.3f, 1.0f};
    // Multiply tints the badge's own colour, set replaces it outright, and swap leaves the colour
    // alone and changes the sprite. In the first two the sprite has to stay as it was.
    const std::vector<Case> cases = {
        {eExtendedButtonModuleType::ColorMultiply, k_Icon * k_Disabled, "UI/Sprites/Badge"},
        {eExtendedButtonModuleType::ColorSet, k_Set, "UI/Sprites/Badge"},
        {eExtendedButtonModuleType::SpriteSwap, k_Icon, "UI/Sprites/BadgeGrey"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        vx::GameObject* go = Child("Moduled", canvas);
        go->SetActive(false);
        go->AddComponent<vx::Image>();
        vx::GameObject* badge = Child("Badge", go);
        vx::Image* image = badge->AddComponent<vx::Image>();
        image->SetColor(k_Icon);
        image->SetSprite("UI/Sprites/Badge");
        auto* module = badge->AddComponent<ExtendedButtonModuleBehaviour>();
        module->SetType(c.type);
        module->SetImage(image);
        auto* button = go->AddComponent<ExtendedButton>();
        vx::ColorBlock block;
        // The set type takes its enabled colour from the block too, so this must be k_Icon for the
        // check after switching back on to hold.
        block.normalColor = k_Icon;
        block.disabledColor = c.type == eExtendedButtonModuleType::ColorSet ? k_Set : k_Disabled;
        button->SetColors(block);
        module->SetDisabledSprite("UI/Sprites/BadgeGrey");
        button->AddModule(module);
        go->SetActive(true); // first-time set-up copies the block into the module

        button->SetInteractable(false);
        EXPECT_EQ(image->color(), c.disabledColor);
        EXPECT_EQ(image->sprite(), c.disabledSprite);
        button->SetInteractable(true);
        EXPECT_EQ(image->color(), k_Icon);
        EXPECT_EQ(image->sprite(), "UI/Sprites/Badge");
        world.Destroy(go);
    }
}

TEST_F(ButtonTest, PressFeedbackFollowsTheConfigurationSwitches)
{
    // A reference into the shared configuration. Each part sets the switches it depends on before
    // pressing, rather than trusting what was loaded.
    MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
    ExtendedButton* button = MakeButton();
    button->Setup();
    vx::Transform* t = button->transform();
    vx::PointerEventData e;

    // The code default (the shipped configuration turns it on): no animation.
    menus.ExtendedButtonCanDoScaleAnim = false;
    button->OnPointerDown(e);
    Step(0.1f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1.0f));
    button->OnPointerUp(e);

    menus.ExtendedButtonCanDoScaleAnim = true;
    menus.ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    button->OnPointerDown(e);
    // A punch swings out and back, so its size is taken as the largest departure from 1 over ten
    // frames, not read at a single moment.
    float widest = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        Step(k_Frame);
        widest = std::max(widest, std::abs(t->LocalScale().x - 1.0f));
    }
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.2f + 1e-4f) << "a punch of 0.2 on each axis";
    button->OnPointerUp(e);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1.0f)) << "the release snaps back";
    // Waits on after the release: a tween that had only been covered up, not stopped, would move
    // the scale again here.
    Step(0.3f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1.0f)) << "and nothing of the punch runs on";

    menus.ExtendedButtonScaleAnimType = eButtonScaleAnim::ScaleInOut;
    button->OnPointerDown(e);
    // This type reaches 1.2 and holds it while pressed, then returns to 1 after the release, so
    // each way is given 0.3 s to run out.
    Step(0.3f);
    EXPECT_NEAR(t->LocalScale().y, 1.2f, 1e-4f);
    button->OnPointerUp(e);
    Step(0.3f);
    EXPECT_NEAR(t->LocalScale().y, 1.0f, 1e-4f);

    // A button that is not interactable gives no feedback.
    button->SetInteractable(false);
    button->OnPointerDown(e);
    Step(0.1f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(1.0f));
}

TEST_F(ButtonTest, AFadingButtonWaitsUnseenThenFadesInAndIsTappableFromTheStartOfTheFade)
{
    auto* button = MakeButton<ExtendedButton_FadeAnim>();
    int clicks = 0;
    // Waits 2 s unseen, then fades for 1 s. The group's alpha is 0 as soon as this call returns,
    // before any frame runs.
    button->Setup(TweenData(2.0f, 1.0f, EaseType::InOutQuad, 0), [&] { ++clicks; });
    vx::CanvasGroup* group = button->ButtonCanvasGroup();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Step(1.9f);
    Click(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // At 2.1 s the fade is a tenth of the way: InOutQuad gives 2 * 0.1 * 0.1 = 0.02, above 0 and
    // well under 0.2, and taps already count.
    Step(0.2f);
    Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 0.2f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_NE(button->FadeAnimID(), button->FadeDelayID());
    // The fade's id is the delay's id added to itself, which tells the two steps apart without a
    // second source of ids.
    EXPECT_EQ(button->FadeAnimID(), button->FadeDelayID() + button->FadeDelayID());
}

TEST_F(ButtonTest, ResettingAWaitingFadingButtonFinishesItsStepsAndLeavesItOff)
{
    auto* button = MakeButton<ExtendedButton_FadeAnim>();
    std::vector<bool> changes;
    // The fading version takes its TweenData first, which moves the change callback to the eighth
    // argument.
    button->Setup(TweenData(2.0f, 1.0f, EaseType::InOutQuad, 0), {}, {}, {}, {}, {}, {},
                  [&](bool i_On, eButtonInteractivityChangeReason) { changes.push_back(i_On); });
    Step(0.5f);
    // Called at 0.5 s, well inside the wait. Pending steps are completed, not dropped: the end of
    // the delay switches the button on, the alpha jumps to 1, and after that the button is
    // switched off.
    button->ResetState();
    EXPECT_FLOAT_EQ(button->ButtonCanvasGroup()->alpha(), 1.0f);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(changes, (std::vector<bool>{true}))
        << "the pending delay made it tappable first; the reset empties the callback before it switches off";
    // Of the 3 s of wait and fade, 2.5 s were left at the reset, so 3 s more would bring out a
    // step that had survived it.
    Step(3.0f);
    EXPECT_FALSE(button->interactable()) << "nothing is left pending";
}

// A switch over an extended button with a title and an image pair, hidden until enabled.
struct ToggleTest : ButtonTest
{
    ToggleButton2* MakeToggle(bool i_On)
    {
        vx::GameObject* go = Child("Toggle", canvas);
        // Kept off so that a test can assign OnToggle before the toggle wakes; it reports its
        // state as soon as it is enabled.
        go->SetActive(false);
        Child("Title", go)->AddComponent<vx::Text>();
        vx::GameObject* pair = Child("Images", go);
        auto* images = pair->AddComponent<ImageToggle>();
        images->OnImage = vx::Handle<vx::Image>(Child("On", pair)->AddComponent<vx::Image>());
        images->OffImage = vx::Handle<vx::Image>(Child("Off", pair)->AddComponent<vx::Image>());
        vx::GameObject* buttonObject = Child("Button", go);
        buttonObject->AddComponent<vx::Image>();
        buttonObject->AddComponent<ExtendedButton>();
        auto* toggle = go->AddComponent<ToggleButton2>();
        // Writes the starting state straight into the field by its name, before the toggle wakes
        // and reads it, so that no flip is involved.
        vx::FieldOf<bool>(*toggle, "m_isOn") = i_On;
        return toggle;
    }
};

TEST_F(ToggleTest, AnEnabledToggleReportsItsStateAtOnceAndAPressFlipsIt)
{
    ToggleButton2* toggle = MakeToggle(true);
    std::vector<bool> heard;
    toggle->OnToggle = [&](bool i_On)
    {
        heard.push_back(i_On);
    };
    toggle->gameObject()->SetActive(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(toggle->toggleImage()->OnImage.Get()->gameObject()->ActiveSelf());
    EXPECT_FALSE(toggle->toggleImage()->OffImage.Get()->gameObject()->ActiveSelf());

    // The press goes to the inner button and the toggle flips through it; the image pair changes
    // over with the state.
    Click(toggle->button());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->toggleImage()->OffImage.Get()->gameObject()->ActiveSelf());

    // Set reports the new state to the callback it replaces, then keeps the new one.
    std::vector<bool> later;
    toggle->Set("音效", true, [&](bool i_On) { later.push_back(i_On); });
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(toggle->title()->text(), "音效");
    Click(toggle->button());
    EXPECT_EQ(later, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, TheOlderToggleSlidesItsImagesBetweenTheMarks)
{
    vx::GameObject* go = Child("Slider", canvas);
    go->SetActive(false);
    go->AddComponent<vx::Image>();
    go->AddComponent<vx::PlainButton>();
    // Nothing hands the toggle its marks, so it has to find them among its children. The x
    // positions -50 and 50 are the two ends of the slide.
    Child("offPosition", go)->GetComponent<vx::RectTransform>()->SetAnchoredPosition({-50.0f, 0.0f});
    Child("onPosition", go)->GetComponent<vx::RectTransform>()->SetAnchoredPosition({50.0f, 0.0f});
    vx::GameObject* pair = Child("Images", go);
    pair->AddComponent<ImageToggle>();
    auto* toggle = go->AddComponent<ToggleButton>();
    go->SetActive(true);
    auto* slider = pair->GetComponent<vx::RectTransform>();
    EXPECT_EQ(slider->anchoredPosition(), glm::vec2(-50.0f, 0.0f)) << "placed at once when enabled";

    Click(toggle->button());
    EXPECT_TRUE(toggle->IsOn());
    // Looks at the slide under way and then at rest: at 0.1 s it lies strictly between the marks,
    // and by 0.3 s it stands exactly on the right one.
    Step(0.1f);
    EXPECT_GT(slider->anchoredPosition().x, -50.0f);
    EXPECT_LT(slider->anchoredPosition().x, 50.0f);
    Step(0.2f);
    EXPECT_EQ(slider->anchoredPosition(), glm::vec2(50.0f, 0.0f));
}

// Layouts set buttons up from templates: names of fields and enumerations as written there.
TEST(ButtonTemplate, ReadsTheFieldsALayoutSets)
{
    namespace fs = std::filesystem;
    vx::World world;
    // Has to come before the template is instantiated, since the type names in its JSON are looked
    // up among the registered components.
    RegisterSdkUiComponents();
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("voxloop-buttons-" + std::to_string(::getpid()));
    fs::create_directories(dir / "UI");
    // The stream is a temporary, so it is closed, and its text written out, at the end of this
    // statement, before the template is read.
    std::ofstream(dir / "UI/Button.json") << R"({
      "components": [
        {"type": "RectTransform"},
        {"type": "CanvasGroup"},
        {"type": "ExtendedButton_FadeAnim", "disabledColor": [0.5, 0.5, 0.5, 1],
         "CanDoScaleAnim": false, "ScaleSizeType": "CustomScale", "CustomScale": [1.1, 1.1, 1],
         "HapticType": "LightImpact", "ResetOnDisable": false, "MaterialOverride": "UI",
         "m_Modules": [{"ref": "Badge"}], "m_ScalerTransform": {"ref": "Scaler"},
         "m_CanvasGroup": {"ref": ""}, "m_Texts": [{"ref": "Label"}]}
      ],
      "children": [
        {"name": "Scaler", "components": [{"type": "RectTransform"}]},
        {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "90"},
          {"type": "ExtendedButtonModuleBehaviour", "m_Type": "ColorSet", "m_CopyColorStatesFromParent": false,
           "disabledColor": [0, 0, 1, 1], "m_Text": {"ref": "Badge"}}]},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "不用了"}]}
      ]
    })";
    vx::AssetStore::Current().SetRoot(dir.string());
    vx::GameObject* go = vx::PrefabLibrary::Current().Instantiate("UI/Button", nullptr);
    // Removed before the first assertion, as a failing ASSERT returns at once and would leave the
    // directory behind.
    fs::remove_all(dir);
    auto* button = go->GetComponent<ExtendedButton_FadeAnim>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->CanDoScaleAnim);
    EXPECT_EQ(button->ScaleSizeType, eButtonScaleSizeType::CustomScale);
    EXPECT_EQ(button->HapticType, HapticKind::LightImpact);
    EXPECT_FALSE(button->ResetOnDisable);
    EXPECT_EQ(button->ScaleTarget(), go->FindChild("Scaler")->transform());
    // An empty "ref" means the object that carries the component, whereas "Scaler" above names a
    // child.
    EXPECT_EQ(button->ButtonCanvasGroup(), go->GetComponent<vx::CanvasGroup>());
    ASSERT_NE(button->MaterialOverride, nullptr);

    button->SetInteractable(false);
    // The badge shows its own blue, as its module is told not to copy the colours of the parent;
    // the label, listed in m_Texts, gets the button's grey.
    EXPECT_EQ(go->FindChild("Badge")->GetComponent<vx::Text>()->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(go->FindChild("Label")->GetComponent<vx::Text>()->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(button->MaterialOverride->GetFloat(vx::UiMaterial::k_Desaturate), 1.0f);
}

} // namespace
