// The screen's size and density as the input manager converts with them: pixels, dots per
// inch (a measured density of 0 falls back to 320), and the size in inches and centimetres.
// Depends on: platform/core/World (ScreenState), glm.
#pragma once

#include <glm/vec2.hpp>

namespace TavroGamesSDKSlim
{

class ScreenData
{
public:
    // The density every conversion uses.
    float FinalDPI = 320.0f;

    // Reads the running world's screen. i_Log is accepted for the scene setting; the
    // running game keeps its log off.
    void CalculateData(bool i_Log = false);

    glm::vec2 OriginalRes() const { return m_OriginalRes; }
    float OriginalDPI() const { return m_OriginalDPI; }
    glm::vec2 ScreenSizeInch() const { return m_ScreenSizeInch; }
    glm::vec2 ScreenSizeCm() const { return m_ScreenSizeCm; }
    glm::vec2 ScalingVector() const { return m_ScalingVector; }
    float Scaling() const { return m_Scaling; }
    // Recomputes first, so it always answers for the current screen.
    float ScreenDiagonalSizeInches();

private:
    glm::vec2 m_OriginalRes{0.0f};
    float m_OriginalDPI = 0.0f;
    glm::vec2 m_ScreenSizeInch{0.0f};
    glm::vec2 m_ScreenSizeCm{0.0f};
    glm::vec2 m_ScalingVector{1.0f, 1.0f};
    float m_Scaling = 1.0f;
};

} // namespace TavroGamesSDKSlim
