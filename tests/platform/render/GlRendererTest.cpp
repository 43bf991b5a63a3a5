// Renders a small scene through the GL ES 3 renderer into an offscreen window and checks
// the picture: background, a lit and fogged voxel figure, and a Chinese caption.
#include "platform/render/gl/GlRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VoxelBatchRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{

using namespace vx;

constexpr int k_Width = 270;
constexpr int k_Height = 480;

struct Picture
{
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    glm::vec3 At(int i_X, int i_Y) const
    {
        // Four bytes per pixel, rows from the top, with alpha left out. The coordinates are not
        // checked, so they must lie inside width and height.
        const std::size_t i = (static_cast<std::size_t>(i_Y) * static_cast<std::size_t>(width) + i_X) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

float Distance(const glm::vec3& i_A, const glm::vec3& i_B)
{
    // Channels run from 0 to 1, so black and white are about 1.73 apart. The thresholds in the
    // tests are on this scale.
    return glm::length(i_A - i_B);
}

// Draws a caption and a progress ring over the scene.
class HudOverlay final : public IOverlaySource
{
public:
    // BuildScene sets this, so it has to run before the first frame that draws the overlay.
    TextureId ring;
    void BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer) override
    {
        (void)i_Renderer;
        // The rectangle is x, y, width and height in window pixels from the top left. A corner
        // radius of 26 is half the height of 52, which gives the panel round ends.
        io_Overlay.AddRect(RectF{60, 18, 150, 52}, glm::vec4(0.10f, 0.12f, 0.20f, 0.55f), 26.0f);
        OverlayCommand& caption = io_Overlay.AddText(RectF{60, 18, 150, 52}, "关卡 1", 32.0f, glm::vec4(1.0f),
                                                     eTextAlign::Center, eTextAlign::Center);
        caption.shadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);
        // The texture is white, so this tint gives the ring its colour. The rectangle puts the
        // ring's centre at (230, 430), the point the test measures from.
        OverlayCommand& fill =
            io_Overlay.AddImage(RectF{205, 405, 50, 50}, ring, glm::vec4(1.0f, 0.82f, 0.25f, 1.0f));
        fill.fill = eFillMethod::Radial360;
        fill.fillAmount = 0.65f;
    }
};

class GlRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An existing value is kept because the overwrite argument is 0. It must come before Init,
        // which opens the window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RendererConfig config;
        config.width = k_Width;
        config.height = k_Height;
        config.hidden = true;
        config.resizable = false;
        std::string error;
        if (!m_Renderer.Init(config, error))
            GTEST_SKIP() << "no OpenGL ES 3 context could be created here, skipping the GL renderer test: "
                         << error;
    }

    // A donut of voxels on a tiled floor, lit from the upper left, with fog.
    void BuildScene(World& io_World)
    {
        // Besides filling the world, this sets m_Camera, both emitters and the HUD texture, so a
        // test must call it before using them. The emitters are only configured here; the test
        // starts them with Play.
        RenderResources& res = io_World.Service<RenderResources>();
        RenderScene& scene = io_World.Service<RenderScene>();
        scene.Environment().ambient.mode = eAmbientMode::Trilight;
        scene.Environment().ambient.skyColor = glm::vec4(0.50f, 0.56f, 0.68f, 1.0f);
        scene.Environment().ambient.equatorColor = glm::vec4(0.44f, 0.42f, 0.45f, 1.0f);
        scene.Environment().ambient.groundColor = glm::vec4(0.30f, 0.27f, 0.27f, 1.0f);
        scene.Environment().fog.enabled = true;
        // The fog shares its colour with the lower end of the background gradient, so distant
        // floor tiles blend into the backdrop.
        scene.Environment().fog.color = m_FogColor;
        scene.Environment().fog.start = 14.0f;
        scene.Environment().fog.end = 48.0f;

        GameObject* cam = io_World.CreateObject("Main Camera");
        Camera* camera = cam->AddComponent<Camera>();
        camera->Settings().fieldOfView = 50.0f;
        camera->Settings().backgroundTop = m_SkyTop;
        camera->Settings().backgroundBottom = m_FogColor;
        cam->transform()->SetPosition(glm::vec3(0.0f, 9.0f, -15.0f));
        cam->transform()->LookAt(glm::vec3(0.0f, 1.5f, 0.0f));
        m_Camera = camera;

        GameObject* sun = io_World.CreateObject("Directional Light");
        Light* light = sun->AddComponent<Light>();
        light->SetColor(glm::vec4(1.0f, 0.95f, 0.86f, 1.0f));
        light->SetIntensity(0.8f);
        light->SetShadows(eShadowMode::Hard);
        sun->transform()->SetEuler(glm::vec3(50.0f, 35.0f, 0.0f));

        const MaterialId voxelMat = res.CreateMaterial("Voxel");
        res.Material(voxelMat)->SetFloat(k_PropEdgeDarken, 0.22f);
        res.Material(voxelMat)->SetFloat(k_PropGlossiness, 0.35f);
        const MaterialId floorMat = res.CreateMaterial("Floor");
        res.Material(floorMat)->SetColor(glm::vec4(0.55f, 0.80f, 0.72f, 1.0f));
        res.Material(floorMat)->SetFloat(k_PropEdgeDarken, 0.08f);
        res.Material(floorMat)->SetFloat(k_PropGlossiness, 0.1f);

        // Floor tiles: many MeshRenderers of one mesh and material, one draw.
        for (int z = -6; z <= 16; ++z)
            for (int x = -6; x <= 6; ++x)
            {
                // The loops make 23 * 13 = 299 tiles. They are 1.96 wide at a spacing of 2, which
                // leaves a thin gap, and the last row is centred at z = 32, far enough away for
                // the fog check.
                GameObject* tile = io_World.CreateObject("Tile");
                tile->AddComponent<MeshRenderer>(RenderResources::k_CubeMesh, floorMat);
                tile->transform()->SetPosition(glm::vec3(x * 2.0f, -0.5f, z * 2.0f));
                tile->transform()->SetLocalScale(glm::vec3(1.96f, 1.0f, 1.96f));
            }

        // The donut: dough below, pink icing and sprinkles on top.
        GameObject* donut = io_World.CreateObject("Donut");
        donut->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 0.0f));
        VoxelBatchRenderer* voxels = donut->AddComponent<VoxelBatchRenderer>();
        voxels->SetMaterial(voxelMat);
        voxels->SetVoxelSize(0.5f);
        const glm::vec4 dough = ColorFromBytes(222, 164, 98);
        const glm::vec4 icing = ColorFromBytes(246, 126, 170);
        const glm::vec4 sprinkles[3] = {ColorFromBytes(255, 255, 255), ColorFromBytes(110, 200, 255),
                                        ColorFromBytes(255, 220, 80)};
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int z = -8; z <= 8; ++z)
                for (int x = -8; x <= 8; ++x)
                {
                    const float r = std::sqrt(static_cast<float>(x * x + z * z));
                    const float ringDist = std::abs(r - 5.2f);
                    // The ring's middle lies 5.2 voxels from the axis, and the bottom and top
                    // layers are narrower, which rounds the section. At z = 0, x = 5 is 0.2 from
                    // the middle and is kept in each layer; x = 3 is 2.2 away and is kept in the
                    // two middle layers only; x = 0 is 5.2 away and forms the hole.
                    const float halfThick = y == 0 || y == 3 ? 1.6f : 2.6f;
                    if (ringDist > halfThick)
                        continue;
                    VoxelInstance v;
                    // The factor 0.5 is the voxel size set above and must match it, or the cubes
                    // would overlap or drift apart. Adding 0.5 to y puts the lowest centres at
                    // 0.25, so their undersides rest at height 0.
                    v.localPosition = glm::vec3(x, y + 0.5f, z) * 0.5f;
                    v.color = y >= 2 ? icing : dough;
                    // The remainder spreads sprinkles over the top layer in a fixed pattern, the
                    // same on each run. For x = 5 and z = -2 the sum is 35 - 26 = 9, so that voxel
                    // gets one. The counter is raised before it is used, so the first sprinkle
                    // takes the second colour.
                    if (y == 3 && (x * 7 + z * 13) % 9 == 0)
                        v.color = sprinkles[(++n) % 3];
                    voxels->Voxels().push_back(v);
                }
        m_DonutCenter = glm::vec3(0.0f, 1.0f, 0.0f);
        m_DonutRing = glm::vec3(5.2f * 0.5f, 1.8f, 0.0f);

        // A burst of confetti cubes and one of camera-facing sparks above the donut.
        const MaterialId confettiMat = res.CreateMaterial("Confetti");
        res.Material(confettiMat)->SetFloat(k_PropEdgeDarken, 0.15f);
        GameObject* fx = io_World.CreateObject("Confetti");
        fx->transform()->SetPosition(glm::vec3(-2.5f, 4.0f, 0.0f));
        m_Confetti = fx->AddComponent<ParticleEmitter>();
        ParticleBurstSettings& confetti = m_Confetti->Settings();
        confetti.count = 40;
        confetti.material = confettiMat;
        confetti.colorStart = confetti.colorEnd = ColorFromBytes(120, 220, 140);
        confetti.sizeStart = confetti.sizeEnd = 0.3f;
        confetti.speedMin = 2.0f;
        confetti.speedMax = 4.0f;
        confetti.gravity = glm::vec3(0.0f, -2.0f, 0.0f);
        // Ten seconds is far longer than the 0.2 seconds the test runs, so no particle expires
        // before the picture is taken.
        confetti.lifetimeMin = confetti.lifetimeMax = 10.0f;
        const MaterialId sparkMat = res.CreateMaterial("Spark", eShader::Unlit);
        res.Material(sparkMat)->SetBlendMode(eBlendMode::Transparent);
        GameObject* sparks = io_World.CreateObject("Sparks");
        sparks->transform()->SetPosition(glm::vec3(2.5f, 4.0f, 0.0f));
        m_Sparks = sparks->AddComponent<ParticleEmitter>();
        ParticleBurstSettings& spark = m_Sparks->Settings();
        // This copies the values and does not rebind the reference, so it has to come after the
        // confetti is fully set up. The lines below then replace only what differs for the sparks.
        spark = confetti;
        spark.mesh = RenderResources::k_QuadMesh;
        spark.material = sparkMat;
        // The quad is flat, so it has to turn towards the camera to stay visible from where the
        // camera stands.
        spark.billboard = true;
        spark.colorStart = spark.colorEnd = ColorFromBytes(255, 200, 90, 200);

        // The progress ring: a white disc texture.
        TextureData disc;
        disc.width = disc.height = 64;
        disc.rgba.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const float d = std::hypot(x - 31.5f, y - 31.5f);
                // The product of two ramps leaves a ring: alpha is 0 up to a distance of 17, rises
                // to 1 at 18, stays there until 31 and is back at 0 from 32. At 17.5 the factors
                // are 1 and 0.5, which gives a soft inner edge.
                const float a = std::clamp(32.0f - d, 0.0f, 1.0f) * std::clamp(d - 17.0f, 0.0f, 1.0f);
                std::uint8_t* p = &disc.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255.0f);
            }
        // The pixel data is moved into the resources, so disc must not be used after this.
        m_Hud.ring = res.CreateTexture("Ring", std::move(disc));
    }

    Picture Capture()
    {
        Picture p;
        std::string error;
        // EXPECT lets the function still return a picture. If the read fails, that picture may be
        // empty, so check its size before calling At.
        EXPECT_TRUE(m_Renderer.ReadPixels(p.rgba, p.width, p.height, error)) << error;
        return p;
    }

    GlRenderer m_Renderer;
    HudOverlay m_Hud;
    Camera* m_Camera = nullptr;
    ParticleEmitter* m_Confetti = nullptr;
    ParticleEmitter* m_Sparks = nullptr;
    glm::vec3 m_DonutCenter{0.0f};
    glm::vec3 m_DonutRing{0.0f};
    const glm::vec4 m_SkyTop = ColorFromBytes(120, 186, 240);
    const glm::vec4 m_FogColor = ColorFromBytes(252, 226, 204);
};

TEST_F(GlRendererTest, RendersLitFoggedVoxelsAndCaptionIntoPng)
{
    World world;
    BuildScene(world);
    // The system is declared after the world and is therefore destroyed before it.
    RenderSystem system(world, &m_Renderer);
    system.AddOverlaySource(&m_Hud);
    world.AddSystem(&system);
    m_Confetti->Play();
    m_Sparks->Play();
    // Twelve steps add up to 0.2 seconds, enough for the bursts to spread out from their emitters.
    for (int i = 0; i < 12; ++i)
        world.Frame(1.0f / 60.0f);

    // Floor tiles, voxels, confetti and sparks: four batches, whatever their instance counts.
    const RenderStats& stats = m_Renderer.Stats();
    EXPECT_EQ(stats.drawCalls, 4u);
    // The 299 tiles and two bursts of 40 make 379, so passing 500 needs the donut's voxels as
    // well.
    EXPECT_GT(stats.instances, 500u);
    EXPECT_EQ(stats.overlayDrawCalls, 2u); // panel and caption share the atlas; the ring has its texture

    const std::filesystem::path out =
        std::filesystem::path(VOXLOOP_BINARY_DIR) / "test-output" / "render-smoke.png";
    std::filesystem::create_directories(out.parent_path());
    std::string error;
    ASSERT_TRUE(m_Renderer.Screenshot(out.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(out), 1000u);

    const Picture pic = Capture();
    ASSERT_EQ(pic.width, k_Width);
    ASSERT_EQ(pic.height, k_Height);

    // The top corner shows the sky end of the background gradient.
    EXPECT_LT(Distance(pic.At(2, 2), glm::vec3(m_SkyTop)), 0.08f);

    // The near side of the donut is lit dough or icing, nothing like the background.
    const glm::vec3 ringScreen =
        m_Camera->Data().WorldToScreen(glm::vec3(0.0f, 1.2f, -2.6f), glm::vec2(k_Width, k_Height));
    const glm::vec3 ringPixel = pic.At(static_cast<int>(ringScreen.x), static_cast<int>(ringScreen.y));
    EXPECT_GT(Distance(ringPixel, glm::vec3(m_SkyTop)), 0.25f);
    EXPECT_GT(ringPixel.r, ringPixel.b) << "dough and icing are warm colours";

    // Far floor tiles fade into the fog colour.
    const glm::vec3 farScreen =
        m_Camera->Data().WorldToScreen(glm::vec3(0.0f, 0.0f, 30.0f), glm::vec2(k_Width, k_Height));
    // This point is about 46 units from the camera, close to the fog end at 48, so little of the
    // floor's own green should be left.
    const glm::vec3 farPixel = pic.At(static_cast<int>(farScreen.x), static_cast<int>(farScreen.y));
    EXPECT_LT(Distance(farPixel, glm::vec3(m_FogColor)), 0.12f);

    // The caption is drawn: near-white pixels inside its panel.
    float brightest = 0.0f;
    // The scan stays two pixels inside the panel's edge. The panel darkens what lies behind it, so
    // a green value above 0.9 has to come from the white caption.
    for (int y = 20; y < 68; ++y)
        for (int x = 62; x < 208; ++x)
            brightest = std::max(brightest, pic.At(x, y).g);
    EXPECT_GT(brightest, 0.9f);

    // The ring is 65 % filled clockwise from the top: its right side is drawn, the
    // upper left (the last 35 %) is not.
    const glm::vec3 filled = pic.At(230 + 22, 430);
    const glm::vec3 empty = pic.At(230 - 16, 430 - 16);
    EXPECT_GT(filled.r, 0.9f);
    EXPECT_LT(filled.b, 0.5f);
    EXPECT_GT(Distance(filled, empty), 0.2f);
}

TEST_F(GlRendererTest, BlendShapesAreBlendedPerInstanceInOneDraw)
{
    // Three growing bars side by side, weights 0, 50 and 100, seen from the front on a plain
    // background: each reaches as far right as its weight says, and all are one draw.
    World world;
    const glm::vec4 background(0.1f, 0.1f, 0.1f, 1.0f);
    GameObject* cam = world.CreateObject("Main Camera");
    Camera* camera = cam->AddComponent<Camera>();
    // Without perspective a bar's width on screen does not depend on its depth, so the measured
    // share reflects the weight alone.
    camera->Settings().projection = eProjection::Orthographic;
    camera->Settings().orthographicSize = 3.0f;
    camera->Settings().backgroundTop = camera->Settings().backgroundBottom = background;
    cam->transform()->SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
    RenderResources& res = world.Service<RenderResources>();
    const MaterialId flat = res.CreateMaterial("Flat", eShader::Unlit);
    const float weights[3] = {0.0f, 50.0f, 100.0f};
    for (int i = 0; i < 3; ++i)
    {
        GameObject* bar = world.CreateObject("Bar");
        auto* renderer = bar->AddComponent<MeshRenderer>(RenderResources::k_GrowingBarMesh, flat);
        renderer->SetBlendShapeWeight(0, weights[i]);
        // The bars sit at heights 1.5, 0 and -1.5 for weights 0, 50 and 100, the same heights
        // litFraction is called with below.
        bar->transform()->SetPosition(glm::vec3(0.0f, 1.5f - 1.5f * i, 0.0f));
        // The x scale of 2.4 is the span from -1.2 to 1.2 that litFraction measures, so the two
        // must change together.
        bar->transform()->SetLocalScale(glm::vec3(2.4f, 0.6f, 0.6f));
    }
    RenderSystem system(world, &m_Renderer);
    world.AddSystem(&system);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(m_Renderer.Stats().drawCalls, 1u);

    const Picture pic = Capture();
    auto litFraction = [&](float i_WorldY)
    {
        // Share of the bar's full span (x from -1.2 to 1.2 on screen) that is drawn.
        const glm::vec2 size(k_Width, k_Height);
        const glm::vec3 from = camera->Data().WorldToScreen(glm::vec3(1.2f, i_WorldY, 0.0f), size);
        const glm::vec3 to = camera->Data().WorldToScreen(glm::vec3(-1.2f, i_WorldY, 0.0f), size);
        // Sorting the two ends makes the scan work whichever way world x runs across the screen.
        const int x0 = static_cast<int>(std::min(from.x, to.x)),
                  x1 = static_cast<int>(std::max(from.x, to.x));
        int lit = 0;
        // One row of pixels through the bar's middle is counted. The 0.3 limit keeps small
        // deviations from the background from counting as lit.
        for (int x = x0; x < x1; ++x)
            lit += Distance(pic.At(x, static_cast<int>(from.y)), glm::vec3(background)) > 0.3f ? 1 : 0;
        // The lower limit of 1 avoids a division by zero when both ends fall on the same pixel
        // column.
        return static_cast<float>(lit) / static_cast<float>(std::max(1, x1 - x0));
    };
    EXPECT_LT(litFraction(1.5f), 0.05f);
    EXPECT_NEAR(litFraction(0.0f), 0.5f, 0.06f);
    EXPECT_GT(litFraction(-1.5f), 0.95f);
}

TEST_F(GlRendererTest, TextMetricsMatchWhatIsDrawn)
{
    // Chinese glyphs are full width, Latin ones narrower; lines break where they are told.
    const float han = m_Renderer.Advance(U'关', 32.0f);
    const float latin = m_Renderer.Advance(U'i', 32.0f);
    // The bound is three quarters of the font size of 32, which a full-width glyph has to exceed.
    EXPECT_GT(han, 24.0f);
    EXPECT_LT(latin, han);
    const glm::vec2 one = m_Renderer.MeasureText("关卡 1", 32.0f);
    // The line break stands where the first text has a space. Two lines are therefore twice as
    // tall, and the longer one is narrower than the unbroken text.
    const glm::vec2 two = m_Renderer.MeasureText("关卡\n1", 32.0f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 0.01f);
    EXPECT_LT(two.x, one.x);
}

TEST_F(GlRendererTest, ScreenshotIntoMissingFolderSaysWhichFolder)
{
    World world;
    RenderSystem system(world, &m_Renderer);
    world.AddSystem(&system);
    // A frame is drawn first, so there is a picture to save and the missing folder is what makes
    // the call fail.
    world.Frame(1.0f / 60.0f);
    std::string error;
    EXPECT_FALSE(m_Renderer.Screenshot("/nonexistent-folder-for-voxloop/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder-for-voxloop"), std::string::npos) << error;
}

TEST(GlRendererFont, MissingFontOverrideFailsInitWithThePath)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // This test creates its own renderer because the GlRendererTest fixture would already have
    // initialised one without the font override.
    GlRenderer renderer;
    RendererConfig config;
    config.width = 64;
    config.height = 64;
    config.hidden = true;
    config.fontPath = "/no/such/font.ttf";
    std::string error;
    if (renderer.Init(config, error))
        FAIL() << "a missing font file must stop the renderer";
    // Init can also fail because no window or context is available, which says nothing about the
    // font. Such an error names OpenGL or SDL, and the test is then skipped and not failed.
    if (error.find("OpenGL") != std::string::npos || error.find("SDL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
}

} // namespace
