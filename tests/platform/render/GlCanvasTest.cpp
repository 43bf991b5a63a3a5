// Draws a small canvas through the GL renderer and checks the picture: a rounded panel, a
// Chinese caption with an outline, a radial fill and a desaturated sprite.
#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using namespace vx;

constexpr int k_Width = 270;
constexpr int k_Height = 480;

class GlCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment. The variable has
        // to be set before Init, which creates the window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RendererConfig config;
        config.width = k_Width;
        config.height = k_Height;
        config.hidden = true;
        config.resizable = false;
        std::string error;
        if (!m_Renderer.Init(config, error))
            GTEST_SKIP() << "no OpenGL ES 3 context could be created here, skipping the GL canvas test: "
                         << error;
    }

    // Canvas units are 4 window pixels here (1080 / 270).
    GameObject* Element(World& io_World, const char* i_Name, GameObject* i_Parent, glm::vec2 i_Centre,
                        glm::vec2 i_Size)
    {
        // Both anchors sit on the parent's lower left corner, so the anchored position is an
        // offset from that corner and the size delta is the element's full size.
        GameObject* o = io_World.CreateObject(i_Name, i_Parent->transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetAnchoredPosition(i_Centre);
        r->SetSizeDelta(i_Size);
        return o;
    }

    GlRenderer m_Renderer;
};

glm::vec3 At(const std::vector<std::uint8_t>& i_Rgba, int i_X, int i_Y)
{
    // Four bytes per pixel, rows from the top: At(40, 150) starts at byte (150 * 270 + 40) * 4 =
    // 162160. The row length is k_Width, so the test asserts the width it read before it calls
    // this.
    const std::size_t i = (static_cast<std::size_t>(i_Y) * k_Width + static_cast<std::size_t>(i_X)) * 4;
    return glm::vec3(i_Rgba[i], i_Rgba[i + 1], i_Rgba[i + 2]) / 255.0f;
}

TEST_F(GlCanvasTest, DrawsPanelOutlinedChineseRadialFillAndGreySprite)
{
    // The output goes under the build folder and is not removed, so the picture can be looked at
    // after a run.
    const std::filesystem::path out = std::filesystem::path(VOXLOOP_BINARY_DIR) / "test-output";
    const std::filesystem::path sprites = out / "canvas-assets" / "UI" / "Sprites";
    std::filesystem::create_directories(sprites);
    // A red | blue sprite: greyed, both halves turn grey.
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * 16 + x) * 4];
            p[0] = x < 8 ? 230 : 30;
            p[1] = 40;
            p[2] = x < 8 ? 30 : 230;
            p[3] = 255;
        }
    // The last argument is the row stride in bytes: 16 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((sprites / "Swatch.png").c_str(), 16, 16, 4, pixels.data(), 64));

    World world;
    // The root is set before the first frame, so the sprite name used below, which has no
    // extension, can resolve to the PNG just written.
    world.Service<AssetStore>().SetRoot((out / "canvas-assets").string());
    GameObject* cam = world.CreateObject("Main Camera");
    Camera* camera = cam->AddComponent<Camera>();
    // Equal ends make the gradient one flat colour, so uncovered pixels can be compared with a
    // single value.
    camera->Settings().backgroundTop = camera->Settings().backgroundBottom = ColorFromBytes(40, 44, 60);
    RenderSystem system(world, &m_Renderer);
    world.AddSystem(&system);
    system.AddOverlaySource(&CanvasSystem::Of(world));

    GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();

    Image* panel = Element(world, "Panel", root, {540, 1300}, {900, 400})->AddComponent<Image>();
    panel->SetColor(ColorFromBytes(255, 214, 150));
    panel->SetCornerRadius(80.0f);
    // The caption has the panel's centre and is created after it. The white and brown counts below
    // depend on it being drawn on top.
    Text* caption = Element(world, "Caption", root, {540, 1300}, {880, 300})->AddComponent<Text>();
    caption->SetText("关卡完成");
    caption->SetFontSize(150.0f);
    caption->SetColor(glm::vec4(1.0f));
    caption->SetOutlineColor(ColorFromBytes(120, 50, 20));
    caption->SetOutlineWidth(10.0f);
    caption->SetShadow(glm::vec4(0, 0, 0, 0.4f), {6, -10});

    Image* ring = Element(world, "Ring", root, {300, 600}, {360, 360})->AddComponent<Image>();
    ring->SetColor(ColorFromBytes(90, 200, 120));
    // A radius of half the side turns the square into a circle, 45 window pixels in radius.
    ring->SetCornerRadius(180.0f);
    ring->SetType(eImageType::Filled);
    ring->SetFillMethod(eImageFillMethod::Radial360);
    ring->SetFillAmount(0.5f); // clockwise from the top: the right half

    Image* swatch = Element(world, "Swatch", root, {800, 600}, {320, 320})->AddComponent<Image>();
    swatch->SetSprite("UI/Sprites/Swatch");
    // This image gets a material of its own, so the desaturation set on it does not reach the
    // panel or the ring.
    swatch->SetMaterial(std::make_shared<UiMaterial>());
    swatch->material()->SetFloat(UiMaterial::k_Desaturate, 1.0f);

    world.Frame(1.0f / 60.0f);
    // More than 4 means at least five uploads: four different glyphs and one sprite. The zero
    // after the second frame shows that the count covers a single frame and is not a running
    // total.
    EXPECT_GT(m_Renderer.Stats().overlayUploads, 4u) << "the caption's glyphs and the sprite";
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(m_Renderer.Stats().overlayUploads, 0u) << "an unchanged canvas uploads nothing";
    ASSERT_TRUE(CanvasSystem::Of(world).SpriteProblems().empty())
        << CanvasSystem::Of(world).SpriteProblems()[0];

    std::string error;
    // The screenshot is saved before the pixel checks, so a failing check still leaves a picture
    // to look at.
    ASSERT_TRUE(m_Renderer.Screenshot((out / "canvas.png").string(), error)) << error;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(m_Renderer.ReadPixels(rgba, w, h, error)) << error;
    ASSERT_EQ(w, k_Width);

    const glm::vec3 background = glm::vec3(ColorFromBytes(40, 44, 60));
    const glm::vec3 cream = glm::vec3(ColorFromBytes(255, 214, 150));
    // Panel: window rect x 22..247, y 95..195 with a 20 px corner radius.
    EXPECT_LT(glm::length(At(rgba, 40, 150) - cream), 0.05f) << "inside the panel";
    EXPECT_LT(glm::length(At(rgba, 23, 96) - background), 0.05f) << "the rounded corner is cut";

    // The caption: white glyph cores and the brown outline both appear over the panel.
    int white = 0, brown = 0;
    const glm::vec3 outline = glm::vec3(ColorFromBytes(120, 50, 20));
    for (int y = 110; y < 180; ++y)
        for (int x = 30; x < 240; ++x)
        {
            const glm::vec3 c = At(rgba, x, y);
            // Each comparison adds 0 or 1. The tolerance of 0.1 keeps the cream panel out of the
            // white count, since cream lies about 0.44 from white.
            white += glm::length(c - glm::vec3(1.0f)) < 0.1f;
            brown += glm::length(c - outline) < 0.1f;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(brown, 200);

    // The half pie: right of its centre (75, 330) filled, left empty.
    const glm::vec3 green = glm::vec3(ColorFromBytes(90, 200, 120));
    // The samples lie 25 pixels to either side of the centre, well inside the 45 pixel radius, so
    // the fill alone decides which one is green.
    EXPECT_LT(glm::length(At(rgba, 100, 330) - green), 0.05f);
    EXPECT_LT(glm::length(At(rgba, 50, 330) - background), 0.05f);

    // The sprite, greyed: both halves grey, not red and blue.
    for (const int x : {180, 220})
    {
        // The sprite covers x 160 to 240 around its centre at 200, so 180 falls in the half that
        // was red and 220 in the half that was blue. Equal channels mean grey, and the lower bound
        // on red rules out black.
        const glm::vec3 c = At(rgba, x, 330);
        EXPECT_NEAR(c.r, c.g, 0.03f) << x;
        EXPECT_NEAR(c.g, c.b, 0.03f) << x;
        EXPECT_GT(c.r, 0.15f) << x;
    }
}

} // namespace
