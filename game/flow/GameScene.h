// Builds the game scene: the managers' objects under one registry root, the level area, the
// HUD, the tutorial hand, the screen container and the camera rig with its controller. The
// same scene serves windowed and headless runs.
// Depends on: platform/core, platform/render, sdk, game/flow.
#pragma once

namespace vx
{
class World;
}

namespace Voxloop
{

// The screen container's template: the eight screens, each hidden until opened by name.
inline constexpr const char* k_ScreensTemplate = "UI/Screens";
// The HUD's layout; the scene adds the HUD manager to its root.
inline constexpr const char* k_HudTemplate = "UI/HUD";
// The tutorial hand's canvas, between the HUD and the screens.
inline constexpr const char* k_HandPointerTemplate = "UI/Pieces/HandPointer";
// The rate-us popup, on a canvas of its own above the screens.
inline constexpr const char* k_RateUsPopupTemplate = "UI/RateUsPopup";

// Creates the managers in the order the scene lists them; each wakes as it is created.
void BuildGameScene(vx::World& io_World);

} // namespace Voxloop
