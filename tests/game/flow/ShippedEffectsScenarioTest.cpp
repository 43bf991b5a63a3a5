// The shipped game's effects: hits leave a burst at the knocked-off voxel, and the reveal
// figure puffs smoke as it grows; each effect plays from its pool and goes back when done.
#include "LevelScenarioFixture.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"
#include "sdk/core/PoolManager.h"

namespace
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::PoolManager;
using VoxloopTest::LevelScenario;

// A playing effect out of the i_Kind pool, or nullptr.
vx::GameObject* PlayingEffect(ePoolType i_Kind)
{
    const TavroGamesSDKSlim::ObjectList* active = PoolManager::Instance()->ActiveObjects.Find(i_Kind);
    if (active)
        for (const auto& object : active->List)
            if (vx::GameObject* go = object.Get())
                if (const auto* emitter = go->GetComponent<vx::ParticleEmitter>();
                    emitter && emitter->IsPlaying() && emitter->Burst().AliveCount() > 0)
                    return go;
    return nullptr;
}

bool IsActive(ePoolType i_Kind, const vx::GameObject* i_Object)
{
    const TavroGamesSDKSlim::ObjectList* active = PoolManager::Instance()->ActiveObjects.Find(i_Kind);
    if (!active)
        return false;
    for (const auto& object : active->List)
        if (object.Get() == i_Object)
            return true;
    return false;
}

using ShippedEffects = LevelScenario;

TEST_F(ShippedEffects, HitsAndTheGrowingRevealFigureShowTheirEffects)
{
    Launch();
    GM()->StartGame();
    for (ePoolType kind : {ePoolType::HitVFX, ePoolType::RevealSmokeVFX})
    {
        SCOPED_TRACE(TavroGamesSDKSlim::ToString(kind));
        vx::GameObject* effect = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (effect = PlayingEffect(kind)) != nullptr; }, 90.0f));
        EXPECT_TRUE(StepUntil([&] { return !IsActive(kind, effect); }, 3.0f));
    }
}

} // namespace
