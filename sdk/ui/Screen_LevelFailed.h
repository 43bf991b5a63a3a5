// Screen_LevelFailed: a final failure: tap to restart.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_LevelFailed : public vx::ComponentT<Screen_LevelFailed, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelFailed";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelFailed&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
