/*
 * Moves pooled icons from a spawn point to a counter and credits what they carry once, whether
 * they land or are taken off early. Initialize comes before Fly, because it places the icon where
 * the flight starts. The end of a flight runs OnSendComplete, which credits through OnArrive,
 * returns the object to its pool and then tells the sender. A reset or a disable goes to OnArrive
 * directly and drops the sender's callback.
 */
#include "sdk/ui/EarnObjectUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/EarnObjectUIAnimData.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CollectableFlight.h"

namespace TavroGamesSDKSlim
{

void EarnObjectUI::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&EarnObjectUI::OnReset>(this);
    GameManagerBase::OnLevelReset.Add<&EarnObjectUI::OnReset>(this);
}

// An icon that has landed holds nothing any more, so being disabled afterwards pays nothing twice.
void EarnObjectUI::OnDisable()
{
    GameManagerBase::OnGameReset.Remove<&EarnObjectUI::OnReset>(this);
    GameManagerBase::OnLevelReset.Remove<&EarnObjectUI::OnReset>(this);
    m_MoveCompleteCallback = nullptr;
    // As the world is torn down the storage may be gone; the coins then stay in flight in the
    // store and the next launch pays them.
    if (HoldsValue() && !StorageManager::IsInstanceNull())
        OnArrive();
}

void EarnObjectUI::OnReset()
{
    // The reset killed the flight, so the arrival will never come.
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = nullptr;
    // An icon without value must not be queued to the pool a second time.
    if (!HoldsValue())
        return;
    OnArrive();
    BackToPool();
}

void EarnObjectUI::Initialize(vx::RectTransform& i_Layer, glm::vec2 i_Centre, glm::vec2 i_Size)
{
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = nullptr;
    vx::RectTransform* rect = m_RectTransform.Get();
    if (!rect)
        rect = gameObject()->GetComponent<vx::RectTransform>();
    CollectableFlight::PlaceIcon(*rect, m_Image.Get(), i_Layer, i_Centre, i_Size);
}

void EarnObjectUI::Fly(const EarnObjectUIAnimData& i_Data, glm::vec2 i_Target, glm::vec2 i_TargetSize,
                       ArrivalCallback i_OnArrive)
{
    m_MoveCompleteCallback = std::move(i_OnArrive);
    EarnObjectUI* self = this;
    vx::RectTransform* rect =
        m_RectTransform.Get() ? m_RectTransform.Get() : gameObject()->GetComponent<vx::RectTransform>();
    if (i_Data.SpawnMode == eEarnObjectSpawnMode::Linear)
        m_AnimSequence = CollectableFlight::Linear(*rect, i_Data.LinearMode, i_Target, i_TargetSize,
                                                   [self] { self->OnSendComplete(); });
    else
        m_AnimSequence = CollectableFlight::Burst(*rect, i_Data.BurstMode, vx::World::Current().random(),
                                                  i_Target, i_TargetSize, [self] { self->OnSendComplete(); });
}

void EarnObjectUI::OnSendComplete()
{
    const int value = OnArrive();
    // Taken out before BackToPool, since leaving the screen can run OnDisable, which clears the
    // member.
    ArrivalCallback tell = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    BackToPool();
    if (tell)
        tell(value);
}

int EarnCoinUI::OnArrive()
{
    const int cost = CoinCost;
    // Zeroed before the credit, so a second call finds nothing: with CoinCost 5 the first call
    // lands 5 and returns 5, the next returns 0.
    CoinCost = 0;
    if (cost > 0)
        StorageManager::Instance()->LandCoins(cost);
    return cost;
}

void EarnCoinUI::BackToPool()
{
    PoolManager::Instance()->Queue(ePoolType::CoinUI, gameObject());
}

} // namespace TavroGamesSDKSlim
