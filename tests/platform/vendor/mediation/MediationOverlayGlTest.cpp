// Draws a rewarded ad of the simulated network through the GL renderer, as a player at a window
// sees it: the full-screen panel with its countdown, then the close button once it may be used.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/vendor/mediation/MediationSdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vx
{
namespace
{

constexpr int k_Width = 270;
constexpr int k_Height = 480;

// Expects tightly packed rows of k_Width pixels, four bytes each, and drops alpha. Pixel (5, 475)
// starts at byte (475 * 270 + 5) * 4 = 513020. Coordinates are not checked against the buffer.
glm::vec3 At(const std::vector<std::uint8_t>& i_Rgba, int i_X, int i_Y)
{
    const std::size_t i = (static_cast<std::size_t>(i_Y) * k_Width + static_cast<std::size_t>(i_X)) * 4;
    return glm::vec3(i_Rgba[i], i_Rgba[i + 1], i_Rgba[i + 2]) / 255.0f;
}

TEST(MediationOverlayGl, ARewardedAdCoversTheGameWithACountdownThenOffersItsClose)
{
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlRenderer renderer;
    RendererConfig config;
    config.width = k_Width;
    config.height = k_Height;
    config.hidden = true;
    config.resizable = false;
    std::string error;
    if (!renderer.Init(config, error))
        GTEST_SKIP() << "no OpenGL ES 3 context could be created here: " << error;
    {
        // This block ends before renderer.Shutdown(), so the world and the render system that
        // points at the renderer are gone by then.
        World world;
        world.screen().width = k_Width;
        world.screen().height = k_Height;
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        MediationSdk& sdk = MediationSdk::Of(world);
        MediationBehaviour b;
        b.rewarded.fillRate = 1.0;
        // Equal bounds leave the random draw no room: the load takes exactly 0.1 s.
        b.rewarded.loadLatencyMin = b.rewarded.loadLatencyMax = 0.1;
        b.rewarded.displayFailureChance = 0.0;
        b.rewarded.durationSeconds = 6.0;
        b.rewarded.closeAfterSeconds = 2.0;
        sdk.SetBehaviour(b);
        sdk.SetInteractive(true);
        RenderSystem system(world, &renderer);
        world.AddSystem(&system);
        system.AddOverlaySource(&sdk);

        sdk.LoadRewardedAd("rv");
        // Twelve frames are 0.2 s, twice the load latency.
        for (int i = 0; i < 12; ++i)
            world.Frame(1.0f / 60.0f);
        ASSERT_TRUE(sdk.IsRewardedAdReady("rv"));
        sdk.ShowRewardedAd("rv", "SlowDownPowerup");
        // Half a second after the show call is well short of the 2 s before closing is allowed, so
        // the countdown should be on screen.
        for (int i = 0; i < 30; ++i)
            world.Frame(1.0f / 60.0f);
        const std::filesystem::path out = std::filesystem::path(VOXLOOP_BINARY_DIR) / "test-output";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(renderer.Screenshot((out / "ad-countdown.png").string(), error)) << error;
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(rgba, w, h, error)) << error;
        // The dark shade over everything, the panel in the middle.
        EXPECT_LT(At(rgba, 5, k_Height - 5).b, 0.15f);
        EXPECT_GT(At(rgba, 30, k_Height * 6 / 10).b, 0.3f);
        // The button's centre is worked out from the window height: 480 * 0.06 * 1.1 is 31.68, cut
        // to 31, which gives x = 239 and y = 31. If the overlay's layout changes, these factors
        // must follow.
        const int closeX = k_Width - static_cast<int>(k_Height * 0.06f * 1.1f);
        const int closeY = static_cast<int>(k_Height * 0.06f * 1.1f);
        // Below the button's text, inside its circle.
        const int fillY = closeY + static_cast<int>(k_Height * 0.06f * 0.38f);
        EXPECT_LT(At(rgba, closeX, fillY).r, 0.3f) << "no close button yet";

        // Two more seconds make 2.5 s since the show call: past the close delay of 2 s, but before
        // the ad's 6 s are over.
        for (int i = 0; i < 120; ++i)
            world.Frame(1.0f / 60.0f);
        ASSERT_TRUE(renderer.Screenshot((out / "ad-close.png").string(), error)) << error;
        ASSERT_TRUE(renderer.ReadPixels(rgba, w, h, error)) << error;
        EXPECT_GT(At(rgba, closeX, fillY).r, 0.8f) << "the white close button";
        EXPECT_TRUE(sdk.HandlePointer(static_cast<float>(closeX), static_cast<float>(closeY), true));
        // The press is followed by one more frame before the ad is expected to be gone.
        world.Frame(1.0f / 60.0f);
        EXPECT_FALSE(sdk.IsShowingFullscreenAd());
        // The system was declared after the world and is destroyed first, so it is taken out while
        // both still exist.
        world.RemoveSystem(&system);
    }
    renderer.Shutdown();
}

} // namespace
} // namespace vx
