// Screen_Settings: the music, sound and vibration switches.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_Settings : public vx::ComponentT<Screen_Settings, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Settings";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Settings&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
