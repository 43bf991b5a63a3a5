// A player at a window, until the screens and the HUD exist: a tap answers the screen the game
// waits on (start, "no thanks" on the completed screen, decline the new figure), keys 1-4 buy
// the upgrades through the shop the buttons will use, and a small overlay shows the level
// caption, the coins and the four prices.
// Depends on: platform/core (Component), platform/render (IOverlaySource); the game in the .cpp.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderSystem.h"

#include <string>

namespace Voxloop
{

class WindowPlayer : public vx::ComponentT<WindowPlayer>, public vx::IOverlaySource
{
public:
    void OnEnable() override;
    void OnDisable() override;

    void SetTakesInput(bool i_TakesInput) { m_TakesInput = i_TakesInput; }
    // SDL key symbols '1'..'4' buy loop, turret, turret upgrade, income.
    void HandleKey(int i_Key);
    void BuildOverlay(vx::OverlayList& io_Overlay, const vx::IRenderer* i_Renderer) override;

private:
    void HandleTap();
    std::string m_Scratch; // reused for the overlay's texts
    bool m_TakesInput = true;
};

} // namespace Voxloop
