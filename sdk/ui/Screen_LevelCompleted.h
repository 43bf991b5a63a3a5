// Screen_LevelCompleted: the reward for a finished level, claimed with a video or declined.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_LevelCompleted : public vx::ComponentT<Screen_LevelCompleted, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelCompleted";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelCompleted&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
