#include "sdk/ui/EarnObjectUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "sdk/core/EarnObjectUIAnimData.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CollectableFlight.h"

namespace TavroGamesSDKSlim
{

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
    vx::RectTransform* rect = m_RectTransform.Get() ? m_RectTransform.Get() : gameObject()->GetComponent<vx::RectTransform>();
    if (i_Data.SpawnMode == eEarnObjectSpawnMode::Linear)
        m_AnimSequence = CollectableFlight::Linear(*rect, i_Data.LinearMode, i_Target, i_TargetSize,
                                                   [self] { self->OnSendComplete(); });
    else
        m_AnimSequence = CollectableFlight::Burst(*rect, i_Data.BurstMode, vx::World::Current().random(), i_Target,
                                                  i_TargetSize, [self] { self->OnSendComplete(); });
}

void EarnObjectUI::OnSendComplete()
{
    const int value = OnArrive();
    ArrivalCallback tell = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    BackToPool();
    if (tell)
        tell(value);
}

int EarnCoinUI::OnArrive()
{
    const int cost = CoinCost;
    CoinCost = 0;
    StorageManager* storage = StorageManager::Instance();
    storage->SetCoinsAmount(StorageManagerBase::SaturatingAdd(storage->CoinsAmount(), cost));
    return cost;
}

void EarnCoinUI::BackToPool()
{
    PoolManager::Instance()->Queue(ePoolType::CoinUI, gameObject());
}

} // namespace TavroGamesSDKSlim
