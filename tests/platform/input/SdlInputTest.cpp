#include "platform/input/sdl/SdlInput.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// No window exists here, so mouse coordinates pass through unscaled.
TEST(SdlInput, MouseFingersWheelAndFocusBecomeInputEvents)
{
    vx::World world;
    world.screen().width = 1000;
    world.screen().height = 2000;
    vx::InputSystem& input = vx::InputSystem::Of(world);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 50;
    EXPECT_TRUE(vx::FeedSdlEvent(input, e));
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(vx::FeedSdlEvent(input, e));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(vx::FeedSdlEvent(input, e)) << "a touch reported again as the mouse";
    world.Frame(1.0f / 60);
    EXPECT_EQ(input.Frame().pointerPosition, glm::vec2(40, 50));
    EXPECT_TRUE(input.Frame().pointerPressed);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 9;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    EXPECT_TRUE(vx::FeedSdlEvent(input, f));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(vx::FeedSdlEvent(input, w));
    world.Frame(1.0f / 60);
    ASSERT_NE(input.Frame().FindTouch(9), nullptr);
    EXPECT_EQ(input.Frame().FindTouch(9)->position, glm::vec2(500, 500));
    EXPECT_EQ(input.Frame().wheel, glm::vec2(0, -2));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(vx::FeedSdlEvent(input, focus));
    world.Frame(1.0f / 60);
    EXPECT_FALSE(input.Frame().pointerDown);
    EXPECT_EQ(input.Frame().FindTouch(9)->phase, vx::eTouchPhase::Canceled);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(vx::FeedSdlEvent(input, key));
}

} // namespace
