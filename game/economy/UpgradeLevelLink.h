// The world's link to the level whose upgrades are on sale, so the upgrade buttons on the screens
// reach it without naming the game's flow: the level sets itself while it is enabled.
// Depends on: platform/core/World (services), game/economy/UpgradePrices (UpgradableLevel).
#pragma once

#include "game/economy/UpgradePrices.h"
#include "platform/core/World.h"

namespace Voxloop
{

// Empty between levels.
class UpgradeLevelLink : public vx::IWorldService
{
public:
    static UpgradableLevel* Find()
    {
        vx::World* world = vx::World::CurrentOrNull();
        UpgradeLevelLink* link = world ? world->FindService<UpgradeLevelLink>() : nullptr;
        return link ? link->m_Level : nullptr;
    }
    static void Set(UpgradableLevel* i_Level)
    {
        vx::World::Current().Service<UpgradeLevelLink>().m_Level = i_Level;
    }
    // Only the level that set itself clears the link: a newer level's link stays.
    static void Clear(UpgradableLevel* i_Level)
    {
        vx::World* world = vx::World::CurrentOrNull();
        UpgradeLevelLink* link = world ? world->FindService<UpgradeLevelLink>() : nullptr;
        if (link && link->m_Level == i_Level)
            link->m_Level = nullptr;
    }

private:
    UpgradableLevel* m_Level = nullptr;
};

} // namespace Voxloop
