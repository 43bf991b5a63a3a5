/*
 * Carries one share of money from spawn to landing, with Value as the record of what is still
 * owed. The holder sets Value, then calls Initialize, then Fly; the tween's end runs
 * OnSendComplete, which lands the share, queues the icon and tells the sender. A disable or reset
 * goes through CreditNow instead. Both paths zero Value before crediting, so a share is paid once.
 */
#include "sdk/ui/CollectableUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CollectableFlight.h"

namespace TavroGamesSDKSlim
{

void CollectableUI::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&CollectableUI::OnReset>(this);
    GameManagerBase::OnLevelReset.Add<&CollectableUI::OnReset>(this);
}

void CollectableUI::OnDisable()
{
    GameManagerBase::OnGameReset.Remove<&CollectableUI::OnReset>(this);
    GameManagerBase::OnLevelReset.Remove<&CollectableUI::OnReset>(this);
    CreditNow();
}

void CollectableUI::OnReset()
{
    // The reset killed the flight, so the arrival will never come.
    m_AnimSequence.Kill();
    // Read before CreditNow, which sets Value to 0.
    const bool held = Value > 0;
    CreditNow();
    if (held)
        BackToPool();
}

void CollectableUI::CreditNow()
{
    // Dropped, so the sender does not count this share. Value is cleared before the storage call,
    // which makes a second call, such as from OnDisable after a reset, credit nothing.
    m_MoveCompleteCallback = nullptr;
    const int value = Value;
    Value = 0;
    // As the world is torn down the storage may be gone; the share then stays in flight in the
    // store and the next launch pays it.
    if (value > 0 && !StorageManager::IsInstanceNull())
        StorageManager::Instance()->LandCollectable(m_CollectableType, value);
}

void CollectableUI::Initialize(eCollectableType i_Type, vx::RectTransform& i_Layer, glm::vec2 i_Centre,
                               glm::vec2 i_Size)
{
    // A pooled icon may still hold a tween and callback from its last use. Value is left alone
    // here, since callers set it before this call.
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = nullptr;
    m_CollectableType = i_Type;
    vx::RectTransform* rect = m_RectTransform.Get();
    if (!rect)
        rect = gameObject()->GetComponent<vx::RectTransform>();
    vx::Image* image = m_Image.Get();
    if (image)
        if (const auto* data = GameConfig::Instance()->HUD.CollectableData.Find(i_Type);
            data && !data->CollectableSprite.empty() && image->sprite() != data->CollectableSprite)
            image->SetSprite(data->CollectableSprite);
    CollectableFlight::PlaceIcon(*rect, image, i_Layer, i_Centre, i_Size);
}

void CollectableUI::Fly(const SendAnimData& i_Data, glm::vec2 i_Target, glm::vec2 i_TargetSize,
                        ArrivalCallback i_OnArrive)
{
    m_MoveCompleteCallback = std::move(i_OnArrive);
    CollectableUI* self = this;
    vx::Random& random = vx::World::Current().random();
    vx::RectTransform& rect = *Rect();
    if (i_Data.AnimMode == eSendAnimMode::Linear)
        m_AnimSequence = CollectableFlight::Linear(rect, i_Data.LinearAnimMode, i_Target, i_TargetSize,
                                                   [self] { self->OnSendComplete(); });
    else
        m_AnimSequence = CollectableFlight::Burst(rect, i_Data.BurstAnimMode, random, i_Target, i_TargetSize,
                                                  [self] { self->OnSendComplete(); });
}

void CollectableUI::PlayReceiveBurst(const ReceiveBurstData& i_Data)
{
    // With Value 0 and no callback, a disable midway credits nothing, and the tween ends in
    // BackToPool rather than OnSendComplete.
    m_MoveCompleteCallback = nullptr;
    Value = 0;
    CollectableUI* self = this;
    m_AnimSequence = CollectableFlight::Receive(*Rect(), m_Image.Get(), i_Data, vx::World::Current().random(),
                                                [self] { self->BackToPool(); });
}

void CollectableUI::OnSendComplete()
{
    // Value is copied and cleared first because queueing the icon may disable it, and OnDisable
    // would then credit the same share again.
    const int value = Value;
    Value = 0;
    StorageManager::Instance()->LandCollectable(m_CollectableType, value);
    // Taken out before the call: the sender may start another send from its callback.
    ArrivalCallback tell = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    // Queued before the sender is told, so a send started from the callback can already reuse this
    // icon.
    BackToPool();
    if (tell)
        tell(value);
}

void CollectableUI::BackToPool()
{
    PoolManager::Instance()->Queue(ePoolType::CollectableUI, gameObject());
}

} // namespace TavroGamesSDKSlim
