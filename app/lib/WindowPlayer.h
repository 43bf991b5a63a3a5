// What a window adds for the player at it: Esc and a window that loses its focus pause the
// game (a panel says so while Esc holds it), and keys 1-4 press the upgrade buttons as
// developer shortcuts. Everything else goes through the screens and the HUD.
// Depends on: platform/core (Component), platform/render (IOverlaySource); the game in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderSystem.h"

namespace Voxloop
{

class WindowPlayer : public vx::ComponentT<WindowPlayer>, public vx::IOverlaySource
{
public:
    WindowPlayer() { SetUpdatePhases(vx::k_PhaseUpdate); }

    void SetTakesInput(bool i_TakesInput) { m_TakesInput = i_TakesInput; }
    // SDL key symbols: '1'..'4' buy loop, turret, turret upgrade, income while a level runs.
    // While paused by Esc any key resumes.
    void HandleKey(int i_Key);
    // The first Esc pauses a running level (and arms quitting anywhere); the second returns true:
    // quit. Anything else in between resumes.
    bool HandleEscape();
    // A window that loses its focus or is minimised pauses a running level, as the settings
    // screen does; getting the focus back resumes it unless something else paused it too.
    void SetWindowActive(bool i_Active);
    bool IsPausedByEscape() const { return m_EscapeArmed; }

    // A click anywhere ends the Esc pause.
    void Update() override;
    void BuildOverlay(vx::OverlayList& io_Overlay, const vx::IRenderer* i_Renderer) override;

private:
    void PauseFor(bool& io_Reason);
    void ResumeFrom(bool& io_Reason);
    // Ends the Esc pause; true when there was one (the key that ended it does nothing else).
    bool DisarmEscape();

    bool m_TakesInput = true;
    bool m_EscapeArmed = false;    // the next Esc quits
    bool m_PausedByEscape = false; // this player paused the level for Esc ...
    bool m_PausedByWindow = false; // ... or for the window being away
    bool m_IsWindowActive = true;  // as the analytics manager last heard it
};

} // namespace Voxloop
