// Screen_NewItemUnlocked: a new figure to unlock with a video.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_NewItemUnlocked : public vx::ComponentT<Screen_NewItemUnlocked, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_NewItemUnlocked";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_NewItemUnlocked&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
