// Screen_LevelFailed: a final failure: tap to restart.
// Depends on: MenuScreenBase, ExtendedButton, sdk/core (game manager, storage).
#pragma once

#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreenBase.h"

namespace vx
{
class Text;
}

namespace TavroGamesSDKSlim
{

class Screen_LevelFailed : public vx::ComponentT<Screen_LevelFailed, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelFailed";
    // This name and the next must match the layout's objects, because SetRefs finds both parts by
    // them.
    static constexpr const char* k_LevelNumberName = "Level ID";
    static constexpr const char* k_TapToRestartName = "Tap To Restart";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelFailed&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        // Only the base screen's fields are visited; the two handles below are looked up again by
        // SetRefs instead.
        ScreenFields(v);
    }

    void SetRefs() override;
    void OnEnable() override;
    void OnTapToRestart();

private:
    // Both handles are empty until SetRefs has run, so it must come before OnEnable.
    vx::Handle<vx::Text> m_LevelNumber;
    vx::Handle<ExtendedButton> m_TapToRestart;
};

} // namespace TavroGamesSDKSlim
