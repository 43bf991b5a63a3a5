// The welcome screen's one-tap haptics switch: flips the player's stored vibration switch and
// shows it on its image pair. Reports itself as a toggle to the canvas dump.
// Depends on: ExtendedButton, Toggles (ImageToggle), sdk/core (StorageManager), platform/ui.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/DumpDescribed.h"
#include "sdk/ui/Toggles.h"

namespace TavroGamesSDKSlim
{

class VibrationButton : public vx::ComponentT<VibrationButton>, public vx::IDumpDescribed
{
public:
    friend void RemapFields(VibrationButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_VibrationButton", m_VibrationButton);
        v("m_VibrationImageToggle", m_VibrationImageToggle);
    }

    void Awake() override;
    void OnEnable() override;

    void OnVibrationButtonClick();
    void UpdateVibrationButtonImage();

    ExtendedButton* button() const { return m_VibrationButton.Get(); }
    ImageToggle* imageToggle() const { return m_VibrationImageToggle.Get(); }

    const char* DumpKind() const override { return "toggle"; }
    std::optional<bool> DumpOn() const override;
    bool DumpInteractable() const override;

private:
    vx::Handle<ExtendedButton> m_VibrationButton;
    vx::Handle<ImageToggle> m_VibrationImageToggle;
};

} // namespace TavroGamesSDKSlim
