// Screen_LevelFailedwithRevive: a failure that may be revived with a video against a countdown.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_LevelFailedwithRevive : public vx::ComponentT<Screen_LevelFailedwithRevive, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelFailedwithRevive";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelFailedwithRevive&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
