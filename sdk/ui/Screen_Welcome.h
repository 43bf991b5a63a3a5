// Screen_Welcome: shown before a level starts: tap to start, settings or vibration.
// Depends on: MenuScreenBase, ExtendedButton.
#pragma once

#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_Welcome : public vx::ComponentT<Screen_Welcome, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Welcome";
    static constexpr const char* k_TapToStartName = "Tap To Start Button";
    static constexpr const char* k_SettingsButtonName = "SettingsButton";
    static constexpr const char* k_VibrationButtonName = "VibrationButton";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Welcome&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }

    void SetRefs() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;
    void OnTapToStart();
    void OnLevelStarted();

    ExtendedButton* TapToStart() const { return m_TapToStart.Get(); }

private:
    // The settings button with the settings screen in use, the vibration button otherwise.
    void ShowSettingsOrVibration();

    vx::Handle<ExtendedButton> m_TapToStart;
    vx::Handle<vx::GameObject> m_SettingsButton;
    vx::Handle<vx::GameObject> m_VibrationButton;
};

} // namespace TavroGamesSDKSlim
