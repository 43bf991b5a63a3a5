// The built-in player of headless runs and soak tests: starts each level from the welcome
// screen, taps the play area at a human rate, buys the affordable upgrade that helps most
// through the same shop the upgrade buttons use, and answers the screens the way a player
// would (the completed screen's "no thanks", the new-figure offer declined). Every random
// choice goes through the world's generator, so a seed fixes the whole run.
// Depends on: platform/core (Component), the game's flow and shop (in the .cpp).
#pragma once

#include "platform/core/Component.h"

namespace Voxloop
{

class RunReport;

class Autoplay : public vx::ComponentT<Autoplay>
{
public:
    // Seconds between taps (jittered by up to a third either way): about four taps a second.
    static constexpr float k_TapInterval = 0.25f;
    static constexpr float k_ShopInterval = 0.5f;
    // How long the player looks at a screen before answering it.
    static constexpr float k_ScreenDelay = 1.0f;

    Autoplay() { SetUpdatePhases(vx::k_PhaseUpdate); }

    void SetReport(RunReport* i_Report) { m_Report = i_Report; }
    void Update() override;

private:
    void Tap();
    void Shop();
    bool AnswerScreens(float i_Delta);

    RunReport* m_Report = nullptr;
    float m_NextTap = 0.0f;
    float m_NextShop = 0.0f;
    float m_ScreenWait = 0.0f;
};

} // namespace Voxloop
