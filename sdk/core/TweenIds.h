// Reserved tween ids. Tweens with an id in IdsToExcludeFromGameReset survive the state
// machine's game and level resets. The SDK's ids sit in TweenIdsBase, the game's in TweenIds.
// Depends on: nothing.
#pragma once

#include <vector>

namespace TavroGamesSDKSlim
{

struct TweenIdsBase
{
    static constexpr int RateUsRays = -100;
    static constexpr int NoKillOnReset = -90;
    static constexpr int Default = -80;

    static const std::vector<int>& IdsBase()
    {
        static const std::vector<int> s_Ids{RateUsRays, NoKillOnReset};
        return s_Ids;
    }
};

struct TweenIds : TweenIdsBase
{
    static constexpr int Example = 1;

    static const std::vector<int>& Ids()
    {
        static const std::vector<int> s_Ids{Example};
        return s_Ids;
    }

    // The base list followed by the game's, built on first use and cached.
    static const std::vector<int>& IdsToExcludeFromGameReset()
    {
        static const std::vector<int> s_Ids = []
        {
            std::vector<int> ids = IdsBase();
            ids.insert(ids.end(), Ids().begin(), Ids().end());
            return ids;
        }();
        return s_Ids;
    }
};

} // namespace TavroGamesSDKSlim
