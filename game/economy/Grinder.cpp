/*
 * Turns coin-node events into coins and keeps the grinder level with the end of the track. Each
 * event adds a fraction to m_CoinCounter, and each whole unit taken out of it pays the level's
 * income into storage. A second counter, independent of the payout, releases a pooled coin as
 * decoration. Both counters start from zero on every enable, so an unpaid fraction does not
 * survive a disable.
 */
#include "game/economy/Grinder.h"

#include "game/economy/Coin.h"
#include "game/track/LevelContext.h"
#include "game/track/TubePathNode.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/core/StorageManager.h"

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolManager;
using TavroGamesSDKSlim::StorageManager;

void Grinder::OnEnable()
{
    m_CoinCounter = 0.0f;
    m_CoinVFXCounter = 0;
    VoxelDropper::OnVoxelRechedToCoinPoint.Add<&Grinder::HandleVoxelReachedToCoinPoint>(this);
}

void Grinder::OnDisable()
{
    VoxelDropper::OnVoxelRechedToCoinPoint.Remove<&Grinder::HandleVoxelReachedToCoinPoint>(this);
}

void Grinder::SetOwningLevel(LevelContext* i_Level)
{
    m_Level.Reset(i_Level);
}

void Grinder::Setup(vx::Transform* i_LevelEndTransform)
{
    MoveToPosition(i_LevelEndTransform);
}

void Grinder::MoveToPosition(vx::Transform* i_LevelEndTransform)
{
    if (!i_LevelEndTransform)
        return;
    vx::Transform* t = transform();
    // A move still running is dropped, and the new one starts from the height reached so far.
    vx::TweenEngine::Current().KillByTarget(t);
    glm::vec3 target = t->Position();
    // Only the height follows the track end: the grinder sinks as the loop grows
    // downwards.
    target.y = i_LevelEndTransform->Position().y;
    m_MoveTween = vx::TweenEngine::Current().Move(t, target, k_MoveSeconds).SetTarget(t);
}

void Grinder::HandleVoxelReachedToCoinPoint()
{
    m_CoinVFXCounter += 1;

    const LevelContext* level = m_Level.Get();
    // -1 means that no level sets a rate, and the configured amount per drop is used instead.
    const float perVoxel = level ? level->CoinForEachVoxel() : -1.0f;
    m_CoinCounter += perVoxel == -1.0f ? GameConfig::Instance()->GamePlay.CoinAmountForEachDrop : perVoxel;

    // Strictly greater: a credit of exactly 1 waits for the next event.
    const int income = level ? level->IncomeLevel() : 1;
    bool paid = false;
    // With 0.4 per voxel the counter goes 0.4, 0.8, 1.2: the third event pays income once and
    // leaves about 0.2. A rate above 1 can pay several times in one event, yet the sound plays
    // once.
    while (m_CoinCounter > 1.0f)
    {
        m_CoinCounter -= 1.0f;
        StorageManager* storage = StorageManager::Instance();
        storage->SetCoinsAmount(StorageManager::SaturatingAdd(storage->CoinsAmount(), income));
        paid = true;
    }
    if (paid)
        TavroGamesSDKSlim::SoundManager::Play(TavroGamesSDKSlim::eGameSound::Coin);

    if (m_CoinVFXCounter == k_EventsPerDecorativeCoin)
    {
        if (!m_CoinSpawnPoints.empty())
        {
            vx::Random& random = vx::World::Current().random();
            // The upper bound has to be exclusive, as the result indexes the list directly.
            const int index = random.Range(0, static_cast<int>(m_CoinSpawnPoints.size()));
            m_SpawnPosition = m_CoinSpawnPoints[static_cast<std::size_t>(index)]->Position();
            if (vx::GameObject* coin = PoolManager::Instance()->Dequeue(
                    ePoolType::Coin, m_SpawnPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)))
                if (Coin* c = coin->GetComponent<Coin>())
                    c->Activate();
        }
        // Reset even when no spawn point exists; the equality test above would otherwise never
        // match again.
        m_CoinVFXCounter = 0;
    }
}

} // namespace Voxloop
