// Base of the configuration assets (GameConfig, GameSettings): T::Instance() is the asset,
// loaded once per world from the world's asset store by T::Load(AssetStore&) and then kept.
// The slot belongs to the running world, so every test world reads the files afresh. A broken
// asset throws vx::AssetError from the first Instance(); the start-up check loads every asset
// before play, so that never happens mid-game.
// Depends on: platform/core/World, platform/assets/AssetStore (forward declared).
#pragma once

#include "platform/core/World.h"

#include <memory>

namespace vx
{
class AssetStore;
}

namespace TavroGamesSDKSlim
{

// The running world's asset store.
vx::AssetStore& WorldAssets();

template <class T>
class SingletonAsset
{
public:
    virtual ~SingletonAsset() = default;

    static T* Instance()
    {
        Slot& slot = SlotOf(vx::World::Current());
        if (!slot.asset)
            slot.asset = T::Load(WorldAssets());
        return slot.asset.get();
    }
    // Whether this world has loaded (or been given) the asset; never loads.
    static bool IsLoaded()
    {
        vx::World* world = vx::World::CurrentOrNull();
        const Slot* slot = world ? world->FindService<Slot>() : nullptr;
        return slot && slot->asset;
    }
    // Replaces this world's asset (tools; tests that need values the files do not have).
    static void SetInstance(std::unique_ptr<T> i_Asset)
    {
        SlotOf(vx::World::Current()).asset = std::move(i_Asset);
    }

private:
    struct Slot : vx::IWorldService
    {
        std::unique_ptr<T> asset;
    };

    static Slot& SlotOf(vx::World& i_World) { return i_World.Service<Slot>(); }
};

} // namespace TavroGamesSDKSlim
