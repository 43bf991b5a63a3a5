#include "sdk/core/ScreenData.h"

#include "platform/core/World.h"

#include <glm/geometric.hpp>

namespace TavroGamesSDKSlim
{

namespace
{
constexpr float k_FallbackDpi = 320.0f;
constexpr float k_CmPerInch = 2.54f;
} // namespace

void ScreenData::CalculateData(bool i_Log)
{
    (void)i_Log;
    const vx::ScreenState& screen = vx::World::Current().screen();
    m_OriginalRes = glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // The platform reports one density, the mean of its horizontal and vertical ones.
    m_OriginalDPI = screen.dpi;
    m_ScalingVector = glm::vec2(1.0f, 1.0f);
    m_Scaling = (m_ScalingVector.x + m_ScalingVector.y) * 0.5f;
    // A negative density is as meaningless as none.
    FinalDPI = m_OriginalDPI <= 0.0f ? k_FallbackDpi : screen.dpi / m_Scaling;
    m_ScreenSizeInch = m_OriginalRes / FinalDPI;
    m_ScreenSizeCm = m_ScreenSizeInch * k_CmPerInch;
}

float ScreenData::ScreenDiagonalSizeInches()
{
    CalculateData();
    return glm::length(m_ScreenSizeInch);
}

} // namespace TavroGamesSDKSlim
