// Screen_Settings: the music, sound and vibration switches and the close button that returns
// to the level (un-paused) or to the welcome screen, showing the HUD again.
// Depends on: MenuScreenBase, Toggles, sdk/core (SoundManager, StorageManager).
#pragma once

#include "sdk/ui/MenuScreenBase.h"
#include "sdk/ui/Toggles.h"

#include <vector>

namespace TavroGamesSDKSlim
{

class Screen_Settings : public vx::ComponentT<Screen_Settings, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Settings";
    static constexpr const char* k_CloseButtonName = "CloseButton";
    static constexpr const char* k_MusicTitle = "音乐";
    static constexpr const char* k_SoundTitle = "声音";
    static constexpr const char* k_VibrationTitle = "振动";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Settings&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }

    void SetRefs() override;
    void OnEnable() override;
    void Start() override;

    using MenuScreenBase::Close;
    // The base close, then back to the level (un-paused) or to the welcome screen; HUD shown.
    void Close() override;

    const std::vector<ToggleButton2*>& Toggles() const { return m_Toggles; }
    ExtendedButton* CloseButton() const { return m_CloseButton.Get(); }

private:
    // Shown states follow the store: the vibration button may have changed it meanwhile.
    void ShowStoredStates();

    std::vector<ToggleButton2*> m_Toggles;
    vx::Handle<ExtendedButton> m_CloseButton;
    bool m_Started = false;
};

} // namespace TavroGamesSDKSlim
