// The scene's theme switcher: applies the asset's first in-game theme when it wakes and the
// next one at every level load, while enabled.
// Depends on: Singleton, ColorSchemeAsset (forward declared), GameManagerBase's level events.
#pragma once

#include "sdk/core/Singleton.h"

namespace TavroGamesSDKSlim
{

class ColorSchemeAsset;

class ColorSchemeManager : public Singleton<ColorSchemeManager>
{
public:
    // The scene hands the asset over as the component is made, so it is there when it wakes.
    explicit ColorSchemeManager(ColorSchemeAsset* i_ColorScheme = nullptr) : m_ColorScheme(i_ColorScheme) {}

    // Set in the scene; may be empty (then nothing is applied).
    ColorSchemeAsset* m_ColorScheme = nullptr;

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    // The same as a level load.
    void ChangeColorScheme();

private:
    void HandleLevelLoaded();
};

} // namespace TavroGamesSDKSlim
