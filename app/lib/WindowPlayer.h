// A player at a window, until the screens and the HUD exist: a tap answers the screen the game
// waits on (start, "no thanks" on the completed screen, the new-figure offer's two buttons),
// keys 1-4 buy the upgrades through the shop the buttons will use, Esc and a window that loses
// its focus pause the game, and a small overlay shows the level caption, the coins, the four
// prices and the panels of the screens it answers.
// Depends on: platform/core (Component), platform/render (IOverlaySource); the game in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>

#include <string>

namespace Voxloop
{

class WindowPlayer : public vx::ComponentT<WindowPlayer>, public vx::IOverlaySource
{
public:
    // Where the new-figure offer's panel and buttons sit on a screen of the given size
    // (top-left pixels); drawing and hit testing share it.
    struct OfferLayout
    {
        vx::RectF panel;
        vx::RectF video;    // watch a video for the figure
        vx::RectF noThanks; // decline
    };
    static OfferLayout LayOutOffer(float i_Width, float i_Height);

    void OnEnable() override;
    void OnDisable() override;

    void SetTakesInput(bool i_TakesInput) { m_TakesInput = i_TakesInput; }
    // SDL key symbols: '1'..'4' buy loop, turret, turret upgrade, income; on the new-figure
    // offer Enter, Space or 'n' decline and 'v' asks for the video. While paused by Esc any key
    // resumes.
    void HandleKey(int i_Key);
    // The first Esc pauses a running level (and arms quitting anywhere); the second returns true:
    // quit. Anything else in between resumes.
    bool HandleEscape();
    // A window that loses its focus or is minimised pauses a running level, as the settings
    // screen does; getting the focus back resumes it unless something else paused it too.
    void SetWindowActive(bool i_Active);
    bool IsPausedByEscape() const { return m_EscapeArmed; }

    void BuildOverlay(vx::OverlayList& io_Overlay, const vx::IRenderer* i_Renderer) override;

private:
    void HandlePress(glm::vec2 i_Pixels);
    void HandleTap();
    void PauseFor(bool& io_Reason);
    void ResumeFrom(bool& io_Reason);
    // Ends the Esc pause; true when there was one (the tap or key that ended it does nothing else).
    bool DisarmEscape();

    std::string m_Scratch;  // reused for the overlay's texts
    glm::vec2 m_PressAt{0}; // top-left pixels of the last press
    bool m_TakesInput = true;
    bool m_EscapeArmed = false;    // the next Esc quits
    bool m_PausedByEscape = false; // this player paused the level for Esc ...
    bool m_PausedByWindow = false; // ... or for the window being away
};

} // namespace Voxloop
