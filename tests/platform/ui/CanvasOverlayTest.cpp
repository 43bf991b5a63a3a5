// Overlay building without a GL context: what each graphic turns into, alpha down the tree,
// fills, texts, sprites from PNG files (and a missing one), and every component from a template.
#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/json/JsonDocument.h"
#include "platform/render/OverlayList.h"
#include "platform/render/RenderResources.h"
#include "platform/render/null/NullRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/CanvasTestSupport.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{

using namespace vx;
using vx::test::CanvasFixture;

// Adds one overlay list to the canvas fixture, so that a test can change components and build
// again to see the commands that result.
class CanvasOverlayTest : public CanvasFixture
{
protected:
    // Clearing first keeps commands of an earlier build out of the counts. The result refers to
    // the member, so the next Build replaces what an earlier call returned. Tests pass a renderer
    // only when text has to be measured.
    const OverlayList& Build(const IRenderer* i_Renderer = nullptr)
    {
        m_Overlay.Clear();
        m_Canvases.BuildOverlay(m_Overlay, i_Renderer);
        return m_Overlay;
    }
    OverlayList m_Overlay;
};

TEST_F(CanvasOverlayTest, GraphicsBecomeCommandsInWindowPixelsWithGroupAlphaAndTints)
{
    // AddRect places the lower left corner in the parent, in canvas units. The window is half the
    // reference size, so 100 units are 50 pixels in the checks below.
    GameObject* panel = AddRect("Panel", Root(), {100, 200}, {400, 300});
    Image* panelImage = panel->AddComponent<Image>();
    panelImage->SetColor({0.9f, 0.6f, 0.3f, 1.0f});
    panelImage->SetCornerRadius(40.0f);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = AddRect("Inner", panel, {10, 10}, {100, 100});
    Image* innerImage = inner->AddComponent<Image>();
    innerImage->SetColor({1, 1, 1, 0.8f});
    // The tint is kept apart from the image's own colour and multiplied in when the overlay is
    // built, so red becomes 1 x 0.5 while the alpha of 1 leaves the image's alpha alone.
    innerImage->SetBlockTint({0.5f, 0.5f, 0.5f, 1.0f});
    inner->transform()->SetLocalEuler({0, 0, 30}); // counter-clockwise in y-up canvas space
    // This image and the hidden one after it are left out for different reasons, zero alpha and an
    // inactive object, so the count of two checks both.
    AddRect("Invisible", panel, {0, 0}, {50, 50})->AddComponent<Image>()->SetColor({1, 1, 1, 0});
    GameObject* hidden = AddRect("Hidden", panel, {0, 0}, {50, 50});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);

    const auto& cmds = Build().Commands();
    ASSERT_EQ(cmds.size(), 2u) << "transparent and inactive graphics are skipped";
    EXPECT_EQ(cmds[0].kind, eOverlayKind::Rect);
    EXPECT_FLOAT_EQ(cmds[0].rect.x, 50.0f);
    // The y axis flips between canvas and window. The panel's top edge is at 200 + 300 = 500
    // units, which is 250 pixels above the bottom, so its y on screen is 960 - 250 = 710.
    EXPECT_FLOAT_EQ(cmds[0].rect.y, 960.0f - 250.0f);
    EXPECT_FLOAT_EQ(cmds[0].rect.width, 200.0f);
    EXPECT_FLOAT_EQ(cmds[0].cornerRadius, 20.0f);
    EXPECT_FLOAT_EQ(cmds[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(cmds[1].color.r, 0.5f) << "colour times the button's block tint";
    // The inner image's alpha of 0.8 times the group's 0.5 makes 0.4. The group sits on the
    // parent, so this also shows that alpha is passed down the tree.
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.4f) << "alpha times the group's";
    EXPECT_NEAR(cmds[1].rotation, -30.0f, 1e-3f) << "clockwise is positive on the y-down screen";
    EXPECT_FLOAT_EQ(cmds[0].rotation, 0.0f);

    // The images still have visible colours of their own here, so an empty list can only come from
    // the group's alpha.
    panel->GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(Build().Empty()) << "a fully transparent group hides its subtree";
}

TEST_F(CanvasOverlayTest, ANestedCanvasIsDrawnOnceInItsOwnOrder)
{
    Root()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    AddRect("First", Root(), {0, 0}, {100, 100})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    GameObject* popup = AddRect("Popup", Root(), {0, 0}, {100, 100});
    Canvas* inner = popup->AddComponent<Canvas>();
    // The canvas is taken out while its order changes and added again with the order already set.
    // It must end up registered once, or its content would be drawn twice and the count of three
    // would fail.
    m_Canvases.RemoveCanvas(inner);
    inner->SetSortOrder(1);
    m_Canvases.AddCanvas(inner);
    AddRect("OnPopup", popup, {0, 0}, {100, 100})->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    // Last is created after the popup, so a plain walk of the tree would give red, green, blue.
    // Because the popup has order 1, its content moves behind the whole outer canvas in the list:
    // red, blue, green.
    AddRect("Last", Root(), {0, 0}, {100, 100})->AddComponent<Image>()->SetColor({0, 0, 1, 1});

    const auto& cmds = Build().Commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(cmds[1].color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(cmds[2].color, glm::vec4(0, 1, 0, 0.5f)) << "on top, with the outer group's alpha";
    // The popup was given a 100x100 rect, but a canvas takes its size from the window even when
    // nested, so it measures the full 1080 units.
    EXPECT_FLOAT_EQ(popup->GetComponent<RectTransform>()->CanvasRect().width, 1080.0f) << "full-window";
}

TEST_F(CanvasOverlayTest, FillsCutBarsAndPies)
{
    GameObject* o = AddRect("Bar", Root(), {0, 0}, {400, 40});
    Image* bar = o->AddComponent<Image>();
    bar->SetType(eImageType::Filled);
    bar->SetFillMethod(eImageFillMethod::Horizontal);
    struct Case
    {
        eImageFillOrigin origin;
        float amount;
        float x, width;
    };
    // The bar is 400 units, or 200 pixels, wide. A quarter is 50 pixels: from the left it starts
    // at 0, from the right at 200 - 50 = 150.
    for (const Case& c :
         {Case{eImageFillOrigin::Left, 0.25f, 0, 50}, Case{eImageFillOrigin::Right, 0.25f, 150, 50},
          Case{eImageFillOrigin::Left, 1.0f, 0, 200}})
    {
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        const auto& cmds = Build().Commands();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_FLOAT_EQ(cmds[0].rect.x, c.x);
        EXPECT_FLOAT_EQ(cmds[0].rect.width, c.width);
        // A horizontal fill is done by shortening the rect itself, so the command carries no fill
        // method for the renderer to apply as well.
        EXPECT_EQ(cmds[0].fill, eFillMethod::None);
    }
    bar->SetFillAmount(0.0f);
    EXPECT_TRUE(Build().Empty()) << "an empty bar draws nothing";

    // A pie cannot be cut by shortening a rect, so the method, amount and direction travel in the
    // command instead.
    bar->SetFillMethod(eImageFillMethod::Radial360);
    bar->SetFillOrigin(eImageFillOrigin::Top);
    bar->SetFillClockwise(false);
    bar->SetFillAmount(0.3f);
    const auto& pie = Build().Commands();
    ASSERT_EQ(pie.size(), 1u);
    EXPECT_EQ(pie[0].fill, eFillMethod::Radial360);
    EXPECT_FLOAT_EQ(pie[0].fillAmount, 0.3f);
    EXPECT_FALSE(pie[0].fillClockwise);
    EXPECT_FLOAT_EQ(pie[0].rect.width, 200.0f) << "a pie keeps its whole rect";
}

TEST_F(CanvasOverlayTest, TextsCarryPixelSizesShadowOutlineAndShrinkToFit)
{
    GameObject* o = AddRect("Caption", Root(), {0, 0}, {400, 100});
    o->GetComponent<RectTransform>()->SetAnchoredPosition({100, 100});
    Text* text = o->AddComponent<Text>();
    text->SetText("第 12 关");
    text->SetFontSize(60.0f);
    // Only the colour is set and the outline width is left as it was, so the check below shows
    // that a colour alone turns no outline on.
    text->SetOutlineColor({0, 0, 0, 1});

    const auto& cmds = Build().Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(m_Overlay.Text(cmds[0]), "第 12 关");
    // Font sizes are given in canvas units and scaled like rects: 60 x 0.5 = 30 pixels.
    EXPECT_FLOAT_EQ(cmds[0].fontSize, 30.0f);
    EXPECT_FLOAT_EQ(cmds[0].outlineWidth, 0.0f) << "no width, no outline";
    EXPECT_EQ(cmds[0].alignX, eTextAlign::Center);

    // Shrinking to fit needs glyph widths, which come from the renderer handed to Build. This one
    // measures a wide glyph as wide as the font size, which makes the results easy to work out:
    // 200 / 10 = 20 pixels.
    NullRenderer metrics;
    text->SetAutoSize(true);
    text->SetText("一二三四五六七八九十"); // ten wide glyphs: 10 x size must fit 200 pixels
    EXPECT_FLOAT_EQ(Build(&metrics).Commands()[0].fontSize, 20.0f);
    text->SetText("短");
    EXPECT_FLOAT_EQ(Build(&metrics).Commands()[0].fontSize, 30.0f) << "a short text keeps its size";
    // Thirty glyphs would need 200 / 30, about 6.7 pixels. The minimum of 20 units is 10 pixels in
    // this window, so the size stops there and the text runs wider than its rect.
    text->SetText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    EXPECT_FLOAT_EQ(Build(&metrics).Commands()[0].fontSize, 10.0f) << "never below the minimum (20 units)";
}

// Owns a uniquely named folder for the length of a test. Declare it before anything that reads
// from the folder, since the destructor deletes the whole tree.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp needs the name to end in six X characters and replaces them in place, so it gets
        // the string's own writable buffer and not a constant.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/voxloop-ui-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            m_Root = made;
    }
    ~TempFolder()
    {
        // The error_code overload is used because an exception leaving a destructor would end the
        // test program.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    const std::string& Root() const { return m_Root; }

private:
    std::string m_Root;
};

TEST_F(CanvasOverlayTest, SpritesLoadOnceAndAMissingOneIsReportedOnceAndDrawsNothing)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Root() + "/UI/Sprites");
    const std::uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
    // The last argument is the row stride in bytes: 2 pixels x 4 channels = 8.
    ASSERT_TRUE(stbi_write_png((folder.Root() + "/UI/Sprites/Dot.png").c_str(), 2, 1, 4, pixels, 8));
    // The root has to be set before the first Build, because sprite names are resolved against it:
    // "UI/Sprites/Dot" becomes the PNG written above, with the extension added by the loader.
    m_World.Service<AssetStore>().SetRoot(folder.Root());

    GameObject* o = AddRect("Icon", Root(), {0, 0}, {200, 200});
    Image* icon = o->AddComponent<Image>();
    icon->SetSprite("UI/Sprites/Dot");
    icon->SetMaterial(std::make_shared<UiMaterial>());
    icon->material()->SetFloat(UiMaterial::k_Desaturate, 1.0f);
    Image* broken = AddRect("Broken", Root(), {0, 0}, {10, 10})->AddComponent<Image>();
    broken->SetSprite("UI/Sprites/Nope");

    // Two builds, because the problem list must hold a single entry afterwards. A loader that
    // tried the missing file again on each build would report it twice.
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto& cmds = Build().Commands();
        ASSERT_EQ(cmds.size(), 1u) << "the missing sprite draws nothing, not a white box";
        // A sprite turns the command from a plain Rect into an Image, and the command holds a
        // texture handle that the render resources turn back into pixel data.
        EXPECT_EQ(cmds[0].kind, eOverlayKind::Image);
        EXPECT_FLOAT_EQ(cmds[0].desaturate, 1.0f);
        const TextureData* data = m_World.Service<RenderResources>().Texture(cmds[0].texture);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->width, 2);
        // Four bytes per pixel, so index 4 starts the second pixel and + 2 is its blue channel.
        EXPECT_EQ(data->rgba[4 + 2], 255) << "second pixel blue";
    }
    ASSERT_EQ(m_Canvases.SpriteProblems().size(), 1u);
    EXPECT_NE(m_Canvases.SpriteProblems()[0].find("UI/Sprites/Nope.png"), std::string::npos)
        << m_Canvases.SpriteProblems()[0];
}

// Sets fields on every component type the test reads back. The button's target is given as a
// reference by object name, which must resolve to the Image on that same object.
const char* k_Panel = R"({
  "name": "Panel",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1, "sortOrder": 3}
  ],
  "children": [
    {"name": "Body", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 40], "sizeDelta": [300, 120]},
      {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true},
      {"type": "Image", "color": [1, 0.5, 0.25, 1], "raycastTarget": false, "cornerRadius": 24,
       "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Right", "fillAmount": 0.5,
       "fillClockwise": false, "desaturate": 0.75, "preserveAspect": true},
      {"type": "Button", "interactable": false, "targetGraphic": {"ref": "Body"},
       "pressedColor": [0.5, 0.5, 0.5, 1]}
    ], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform"},
        {"type": "Text", "text": "继续", "fontSize": 52, "fontSizeMin": 24, "autoSize": true, "wrap": true,
         "alignX": "End", "alignY": "Start", "outlineColor": [0, 0, 0, 1], "outlineWidth": 3,
         "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [2, -6]}
      ]}
    ]}
  ]
})";

TEST_F(CanvasOverlayTest, EveryComponentReadsItsFieldsFromATemplate)
{
    const JsonDocument doc = JsonDocument::Parse(k_Panel, "tests/Panel.json");
    PrefabLibrary& prefabs = m_World.Service<PrefabLibrary>();
    // Build stores the template under its key and Instantiate makes the objects, so both must run
    // before any component can be inspected.
    prefabs.Build("tests/Panel", doc);
    GameObject* panel = prefabs.Instantiate("tests/Panel");
    ASSERT_NE(panel, nullptr);

    const Canvas* canvas = panel->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution(), glm::vec2(720, 1280));
    EXPECT_EQ(canvas->sortOrder(), 3);
    // The list is kept in sort order, so the panel's canvas, with order 3, being last shows that
    // it joined by itself and with the order read from the template.
    EXPECT_EQ(m_Canvases.Canvases().back(), canvas);
    GameObject* body = panel->FindChild("Body");
    const auto* rect = body->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 40));
    EXPECT_EQ(rect->pivot(), glm::vec2(0.5f, 0));
    const auto* group = body->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable());
    const auto* image = body->GetComponent<Image>();
    EXPECT_EQ(image->color(), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FALSE(image->raycastTarget());
    EXPECT_EQ(image->type(), eImageType::Filled);
    EXPECT_EQ(image->fillMethod(), eImageFillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin(), eImageFillOrigin::Right);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_FALSE(image->fillClockwise());
    EXPECT_TRUE(image->preserveAspect());
    EXPECT_FLOAT_EQ(image->Desaturation(), 0.75f);
    // The template's type name "Button" creates a PlainButton, which is why the lookup uses that
    // class.
    const auto* button = body->GetComponent<PlainButton>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->targetGraphic(), image);
    // Nothing has run a frame since Instantiate, so the disabled colour must be applied as the
    // button is set up, not by a later fade.
    EXPECT_EQ(image->blockTint(), button->colors().disabledColor);
    const auto* text = panel->FindChild("Body/Label")->GetComponent<Text>();
    EXPECT_EQ(text->text(), "继续");
    EXPECT_FLOAT_EQ(text->fontSize(), 52.0f);
    EXPECT_FLOAT_EQ(text->fontSizeMin(), 24.0f);
    EXPECT_TRUE(text->autoSize());
    EXPECT_TRUE(text->wrap());
    EXPECT_EQ(text->alignX(), eTextAnchor::End);
    EXPECT_EQ(text->alignY(), eTextAnchor::Start);
    EXPECT_FLOAT_EQ(text->outlineWidth(), 3.0f);
    EXPECT_EQ(text->shadowOffset(), glm::vec2(2, -6));

    // The lambda turns the exception into its message. If nothing is thrown the message is empty
    // and both checks below fail. The unknown word has to be refused by Build, as Instantiate is
    // not called here.
    const std::string error = [&]
    {
        try
        {
            prefabs.Build("tests/Bad", JsonDocument::Parse(
                                           R"({"components": [{"type": "Image", "fillMethod": "Spiral"}]})",
                                           "tests/Bad.json"));
        }
        catch (const std::exception& e)
        {
            return std::string(e.what());
        }
        return std::string();
    }();
    EXPECT_NE(error.find("tests/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
}

} // namespace
