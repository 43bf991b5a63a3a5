// The built-in player of headless runs and soak tests: presses the screens' real buttons
// through the pointer input path (a tap at the button's window centre, once it is visible,
// interactable and the top-most thing under that point), taps the play area at a human rate,
// and buys the affordable upgrade that helps most by pressing its upgrade button the same way.
// When the track has grown taller than the view, it drags the play area now and then to look at
// the end out of sight, as a player checks on the grinder. It declines every offered video: it
// takes the "no thanks" way out. The rate-us popup is answered "Later" unless a test scripts
// another answer for the level it was offered at. Every random choice goes through the world's generator, so
// a seed fixes the whole run. Depends on: platform/core (Component, Handle); the canvas, the menus and the
// game in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/vec2.hpp>

#include <map>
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

enum class eRateUsAnswer
{
    Later,
    No,
    Yes,
};

// What the player does on the rate-us popup: for "Yes", the star pressed first (1 to 5; 0
// presses none and keeps the stars as they are).
struct RateUsAnswer
{
    eRateUsAnswer answer = eRateUsAnswer::Later;
    int stars = 5;
};

// One showing of the rate-us popup the player saw.
struct RateUsSeen
{
    int offeredLevel = 0; // the level the popup was offered at (analytics' number)
    int storedLevel = 0;  // the stored level number when it was answered
};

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
    // Share of the window height looked past the hidden end, and kept below the grinder.
    static constexpr float k_ScrollSlack = 0.04f;
    // A drag moves the view less than its own length: the hidden part is dragged this much more.
    static constexpr float k_ScrollReach = 1.5f;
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

    // The answer to the popup offered at i_OfferedLevel (analytics' level number).
    void SetRateUsAnswer(int i_OfferedLevel, RateUsAnswer i_Answer)
    {
        m_RateUsAnswers[i_OfferedLevel] = i_Answer;
    }
    const std::vector<RateUsSeen>& RateUsShowings() const { return m_RateUsSeen; }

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
    // Answers the rate-us popup while it is open, before any screen beneath it.
    bool AnswerRateUs(float i_Delta);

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
    std::map<int, RateUsAnswer> m_RateUsAnswers;
    std::vector<RateUsSeen> m_RateUsSeen;
    bool m_RateUsOpen = false;
    int m_RateUsStep = 0; // presses made on the popup now open
    float m_RateUsWait = 0.0f;
};

} // namespace Voxloop
