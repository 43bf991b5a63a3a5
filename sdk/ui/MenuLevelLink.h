// What the menu screens need of the running level without naming the game's classes: whether
// it has started, the reveal figure on show and sending that figure away. The game's level
// implements the interface and hands itself to the world's link while it is enabled.
// Depends on: platform/core (World services), sdk/core/PoolType.
#pragma once

#include "platform/core/World.h"
#include "sdk/core/PoolType.h"

namespace TavroGamesSDKSlim
{

class IMenuLevelLink
{
public:
    virtual ~IMenuLevelLink() = default;
    // The level's own "started" flag: set when the player started it, cleared by a reset.
    virtual bool IsLevelStarted() const = 0;
    // The kind of the reveal figure being built or moving out and the kind it unlocks; false
    // when there is no figure.
    virtual bool RevealFigureKinds(ePoolType& o_Figure, ePoolType& o_Unlocking) const = 0;
    // Sends the figure off at once (the player declined to unlock it).
    virtual void MoveOutRevealFigure() = 0;
};

// The world's current level link; empty between levels and in worlds without a level.
class MenuLevelLink : public vx::IWorldService
{
public:
    static MenuLevelLink& Current() { return vx::World::Current().Service<MenuLevelLink>(); }
    static IMenuLevelLink* Find()
    {
        vx::World* world = vx::World::CurrentOrNull();
        MenuLevelLink* link = world ? world->FindService<MenuLevelLink>() : nullptr;
        return link ? link->m_Level : nullptr;
    }

    void Set(IMenuLevelLink* i_Level) { m_Level = i_Level; }
    // Only the level that set itself clears the link: a newer level's link stays.
    void Clear(IMenuLevelLink* i_Level)
    {
        if (m_Level == i_Level)
            m_Level = nullptr;
    }

private:
    IMenuLevelLink* m_Level = nullptr;
};

} // namespace TavroGamesSDKSlim
