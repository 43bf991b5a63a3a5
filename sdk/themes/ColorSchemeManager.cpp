/*
 * Drives an asset's theme selection from scene events: waking applies the first theme, and each
 * level load heard between OnEnable and OnDisable, or a direct ChangeColorScheme call, moves to
 * the next.
 */
#include "sdk/themes/ColorSchemeManager.h"

#include "sdk/core/GameManagerBase.h"
#include "sdk/themes/ColorSchemeAsset.h"

namespace TavroGamesSDKSlim
{

void ColorSchemeManager::OnAwakeEvent()
{
    Singleton<ColorSchemeManager>::OnAwakeEvent();
    if (m_ColorScheme)
        m_ColorScheme->ApplyFirstTheme();
}

void ColorSchemeManager::OnEnable()
{
    GameManagerBase::OnLevelLoaded.Add<&ColorSchemeManager::HandleLevelLoaded>(this);
}

void ColorSchemeManager::OnDisable()
{
    Singleton<ColorSchemeManager>::OnDisable();
    GameManagerBase::OnLevelLoaded.Remove<&ColorSchemeManager::HandleLevelLoaded>(this);
}

void ColorSchemeManager::ChangeColorScheme()
{
    HandleLevelLoaded();
}

void ColorSchemeManager::HandleLevelLoaded()
{
    // Without an asset the event is ignored.
    if (m_ColorScheme)
        m_ColorScheme->ApplyNextTheme();
}

} // namespace TavroGamesSDKSlim
