// The welcome screen's gear: pauses a running level (or closes the welcome screen), opens the
// settings screen and fades the HUD out; the settings screen's close undoes it.
// Depends on: ExtendedButton, MenuManagerBase, MenuLevelLink, GameManagerBase.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "sdk/ui/ExtendedButton.h"

namespace TavroGamesSDKSlim
{

class SettingsButton : public vx::ComponentT<SettingsButton>
{
public:
    friend void RemapFields(SettingsButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_SettingsButton", m_SettingsButton);
    }

    void Awake() override;
    void OnEnable() override;

    void OnSettingsButtonDown();

    ExtendedButton* button() const { return m_SettingsButton.Get(); }

private:
    vx::Handle<ExtendedButton> m_SettingsButton;
};

} // namespace TavroGamesSDKSlim
