// Screen_Welcome: shown before a level starts: tap to start, settings or vibration.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_Welcome : public vx::ComponentT<Screen_Welcome, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_Welcome";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_Welcome&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
