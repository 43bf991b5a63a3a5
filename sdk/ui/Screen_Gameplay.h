// Screen_Gameplay: the overlay during play: tap markers and tap haptics.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_Gameplay : public vx::ComponentT<Screen_Gameplay, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Gameplay";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Gameplay&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
