// Screen_Gameplay: the overlay during play: a marker at each press on the play area (a few
// pooled markers used in turn) and the haptic and sound of a released tap.
// Depends on: MenuScreenBase, HudPieces (TapMarker), sdk/core (InputManager, GameConfig).
#pragma once

#include "sdk/ui/HudPieces.h"
#include "sdk/ui/MenuScreenBase.h"

#include <glm/vec2.hpp>

#include <vector>

namespace TavroGamesSDKSlim
{

class Screen_Gameplay : public vx::ComponentT<Screen_Gameplay, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Gameplay";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Gameplay&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
        v("m_Tap", m_Tap);
    }

    // The markers below the screen, in hierarchy order, unless the layout lists them.
    void SetRefs() override;
    void OnEnable() override;
    void OnDisable() override;
    // Pixels from the bottom left, y up, as the input manager reports them.
    void HandleInput(glm::vec2 i_Pixels);
    void HandleTapRelease();

    // A press at pixel (x, y) of a W x H window on a canvas 1920 units tall with its origin
    // at the centre.
    static glm::vec2 TapCanvasPosition(glm::vec2 i_Pixels, glm::vec2 i_ScreenSize);
    int CurrentTap() const { return m_CurrentTap; }
    const std::vector<vx::Handle<TapMarker>>& Taps() const { return m_Tap; }

private:
    std::vector<vx::Handle<TapMarker>> m_Tap;
    int m_CurrentTap = 0;
};

} // namespace TavroGamesSDKSlim
