/*
 * Plays a pooled coin's whole life from one call to Activate: a spin that starts at once, and
 * after a delay a move down with a shrink to zero, whose end queues the coin back to its pool.
 */
#include "game/economy/Coin.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolManager;

void Coin::Activate()
{
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    const float up = gameplay.UpAnimationDuration;
    vx::Transform* t = transform();
    // The spin is relative, so a reused coin needs a fixed starting angle. Position and scale are
    // not reset here and are taken as the caller left them.
    t->SetLocalEuler(glm::vec3(0.0f));
    // The spin lasts twice the sink time whatever the delay is: with 0.4 s it takes 0.8 s, two
    // full turns at the default 720 degrees.
    vx::TweenEngine::Current()
        .LocalRotate(t, m_Rotation, 2.0f * up, vx::eRotateMode::Beyond360)
        .SetRelative()
        .SetEase(vx::EaseType::Linear)
        .SetTarget(t);
    vx::TweenEngine::Current()
        .DelayedCall(
            gameplay.DelayAtStart,
            [this, up]()
            {
                vx::Transform* tr = transform();
                const float down = GameConfig::Instance()->GamePlay.VerticalTweenDistanceWhenActivated;
                vx::TweenEngine::Current()
                    .Move(tr, tr->Position() - glm::vec3(0.0f, down, 0.0f), up)
                    .SetTarget(tr);
                // Shrink and move share one duration, so completing the shrink is enough to end
                // both.
                vx::TweenEngine::Current()
                    .Scale(tr, glm::vec3(0.0f), up)
                    .SetTarget(tr)
                    .OnComplete([this]() { PoolManager::Instance()->Queue(ePoolType::Coin, gameObject()); });
            })
        .SetRealtime()
        .SetTarget(t);
}

} // namespace Voxloop
