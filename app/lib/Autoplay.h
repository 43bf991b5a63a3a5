// The built-in player of headless runs and soak tests: presses the screens' real buttons
// through the pointer input path (a tap at the button's window centre, once it is visible,
// interactable and the top-most thing under that point), taps the play area at a human rate,
// and buys the affordable upgrade that helps most by pressing its upgrade button the same way.
// When the track has grown taller than the view, it drags the play area now and then to look at
// the end out of sight, as a player checks on the grinder. It declines every offered video: it
// takes the "no thanks" way out. Every random choice goes through the world's generator, so a
// seed fixes the whole run.
// Depends on: platform/core (Component, Handle); the canvas, the menus and the game in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/vec2.hpp>

#include <vector>

namespace vx
{
class Button;
class Canvas;
class GameObject;
} // namespace vx

namespace Voxloop
{

class RunReport;

class Autoplay : public vx::ComponentT<Autoplay>
{
public:
    // Seconds between taps (jittered by up to a third either way): about four taps a second.
    static constexpr float k_TapInterval = 0.25f;
    static constexpr float k_ShopInterval = 0.5f;
    // Seconds between looks along a track taller than the view (jittered by a fifth).
    static constexpr float k_ScrollInterval = 5.0f;
    // A look is a drag over this part of the window's height, in this many frames.
    static constexpr float k_ScrollWay = 0.3f;
    static constexpr int k_ScrollFrames = 6;
    // How long the player looks at a button that can be pressed before pressing it.
    static constexpr float k_ScreenDelay = 1.0f;
    // A button fading in counts as seen from this alpha on.
    static constexpr float k_SeenAlpha = 0.5f;

    Autoplay() { SetUpdatePhases(vx::k_PhaseUpdate); }

    void SetReport(RunReport* i_Report) { m_Report = i_Report; }
    void Update() override;

    // The button the player would press now (null when none can be), and where, in window
    // pixels from the top left.
    vx::Button* PressableAnswer(glm::vec2& o_At) const;

private:
    // A screen's button the player answers it with, found once by name.
    struct Answer
    {
        vx::Handle<vx::GameObject> screen;
        vx::Handle<vx::Button> button;
        vx::Handle<vx::Canvas> canvas;
    };

    void FindAnswers();
    bool Pressable(const Answer& i_Answer, glm::vec2& o_At) const;
    bool AnyScreenShown() const;
    void Tap();
    void FindShopButtons();
    void Shop();
    void Scroll();
    bool AnswerScreens(float i_Delta);

    RunReport* m_Report = nullptr;
    std::vector<Answer> m_Answers;     // in the order they are preferred
    std::vector<Answer> m_ShopButtons; // the upgrade buttons, most helpful first
    bool m_ShopFound = false;
    bool m_Found = false;
    float m_NextTap = 0.0f;
    float m_NextShop = 0.0f;
    float m_NextScroll = k_ScrollInterval;
    float m_ScreenWait = 0.0f;
    vx::Button* m_LookingAt = nullptr; // compared only, never dereferenced
};

} // namespace Voxloop
