/*
 * Pays out m_Coins as a run of icons flying to a coin counter. SendCoins puts the whole amount in
 * flight, fixes the layer and spawn point and sends the first share; Update spaces out the rest.
 * Each share is added to m_Sent as it leaves and to m_Received as it arrives, and OnCoinReceived
 * completes the send when m_Received reaches m_Coins. A share that cannot fly is landed in storage
 * at once, as are the unsent ones on disable or reset. The amount must be set with SetCoins before
 * sending.
 */
#include "sdk/ui/CoinSender.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/EarnObjectUIAnimData.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/BigNumber.h"
#include "sdk/ui/CoinContainer.h"
#include "sdk/ui/CollectableFlight.h"
#include "sdk/ui/EarnObjectUI.h"
#include "sdk/ui/HUDManager.h"

namespace TavroGamesSDKSlim
{

CoinSender::CoinSender()
{
    SetUpdatePhases(vx::k_PhaseUpdate);
}

void CoinSender::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&CoinSender::OnReset>(this);
    GameManagerBase::OnLevelReset.Add<&CoinSender::OnReset>(this);
}

void CoinSender::OnDisable()
{
    GameManagerBase::OnGameReset.Remove<&CoinSender::OnReset>(this);
    GameManagerBase::OnLevelReset.Remove<&CoinSender::OnReset>(this);
    // The coins not sent yet are credited now; the flyers still land and complete the send.
    CreditUnsent();
}

void CoinSender::OnReset()
{
    // The icons credit their own coins; the rest is credited and nobody waits any more.
    m_CompleteCallback = nullptr;
    // Comes after the callback is dropped, because OnCoinReceived may complete the send in here
    // and would call it.
    CreditUnsent();
    m_Count = 0;
    m_Next = 0;
}

void CoinSender::CreditUnsent()
{
    if (!IsSending())
        return;
    const int unsent = m_Coins - m_Sent;
    // The counters are closed before storage and OnCoinReceived are called, so the completion
    // check there sees no share still to leave.
    m_Count = m_Next;
    m_Sent = m_Coins;
    if (unsent <= 0 || StorageManager::IsInstanceNull())
        return;
    StorageManager::Instance()->LandCoins(unsent);
    OnCoinReceived(unsent);
}

void CoinSender::SetCoins(int i_Coins)
{
    m_Coins = i_Coins;
    ShowCoins(i_Coins);
}

void CoinSender::ShowCoins(int i_Coins)
{
    vx::Text* text = m_CoinText.Get();
    if (!text)
        return;
    // The label's original text is kept before its first overwrite, since afterwards it holds a
    // number and no "{0}".
    if (!m_HasTextFormat)
    {
        m_TextFormat = text->text();
        m_HasTextFormat = true;
    }
    char buffer[64];
    text->SetText(FormatAmount(m_IsUseTextFormat ? std::string_view(m_TextFormat) : std::string_view(),
                               i_Coins, false, buffer, sizeof(buffer)));
}

const EarnObjectUIAnimData& CoinSender::AnimData() const
{
    // Override without a data name falls through to the configured data.
    if (m_CoinSenderType == eCoinSenderType::Override && !m_EarnObjectUIAnimData.empty())
        return EarnObjectUIAnimData::Get(m_EarnObjectUIAnimData);
    return EarnObjectUIAnimData::Configured(m_CoinSenderType);
}

vx::RectTransform* CoinSender::TargetPoint() const
{
    if (CoinUpdater* target = m_OverrideTarget.Get())
        return target->MoveTarget();
    return HUDManager::IsInstanceNull() ? nullptr : HUDManager::Instance()->DefaultCoinsTarget();
}

void CoinSender::SendCoins(CompleteCallback i_CompleteCallback)
{
    vx::RectTransform* spawn =
        m_CoinIcon.Get() ? m_CoinIcon.Get() : gameObject()->GetComponent<vx::RectTransform>();
    SendCoins(spawn, std::move(i_CompleteCallback));
}

void CoinSender::SendCoins(vx::RectTransform* i_SpawnRectTransform, CompleteCallback i_CompleteCallback)
{
    m_CompleteCallback = std::move(i_CompleteCallback);
    m_Anim = &AnimData();
    vx::RectTransform* target = TargetPoint();
    vx::RectTransform* layer = target ? CollectableFlight::IconLayerFor(*target) : nullptr;
    // The spawn point is measured once for the whole send. If it cannot be placed on the layer,
    // the layer is dropped and every share is credited without an icon.
    if (layer && i_SpawnRectTransform &&
        !CollectableFlight::PointOnLayer(*layer, *i_SpawnRectTransform, m_SpawnCentre, m_SpawnSize))
        layer = nullptr;
    m_Layer = layer;
    m_Count = m_Anim->CoinsNumber;
    m_Next = 0;
    m_Wait = 0.0f;
    m_Sent = 0;
    m_Received = 0;
    // Must precede SpawnNext, which may land its share immediately.
    StorageManager::Instance()->AddCoinsInFlight(m_Coins);
    SpawnNext();
}

void CoinSender::Update()
{
    const float dt = vx::Time::DeltaTime();
    // The cooldown runs down before the sending check, as icons still arrive after the last one
    // has left.
    if (m_IsHapticsCooldown)
    {
        m_HapticsCooldownLeft -= dt;
        m_IsHapticsCooldown = m_HapticsCooldownLeft > 0.0f;
    }
    if (!IsSending())
        return;
    m_Wait -= dt;
    // One icon a frame at most, however short the pause.
    if (m_Wait <= 0.0f)
        SpawnNext();
}

void CoinSender::SpawnNext()
{
    const int i = m_Next++;
    // m_Next is already advanced, so the last icon is the one where it equals m_Count, and it
    // takes the remainder: 10 coins over 3 icons go as 3, 3 and 4. With fewer coins than icons the
    // early ones carry 0.
    const int value = m_Coins / m_Count + (m_Next == m_Count ? m_Coins % m_Count : 0);
    m_Sent += value;
    if (m_IsDecreaseSendAmount)
        ShowCoins(m_Coins - m_Sent);
    // Overshoot from a late frame is discarded instead of shortening the next pause. The curve is
    // read at i / m_Count, so five icons sample 0, 0.2, 0.4, 0.6 and 0.8.
    m_Wait = std::max(m_Wait, 0.0f) + m_Anim->DelayBetweenCoins * m_Anim->DelayBetweenCoinsCurve.Evaluate(
                                                                      static_cast<float>(i) / m_Count);

    vx::RectTransform* layer = m_Layer.Get();
    // Looked up again for each icon, so later ones head for where the target is now.
    vx::RectTransform* target = TargetPoint();
    vx::GameObject* icon = layer ? PoolManager::Instance()->DequeueObject(ePoolType::CoinUI) : nullptr;
    EarnCoinUI* ui = icon ? icon->GetComponent<EarnCoinUI>() : nullptr;
    glm::vec2 to(0.0f);
    glm::vec2 toSize(0.0f);
    if (!ui || !target || !CollectableFlight::PointOnLayer(*layer, *target, to, toSize))
    {
        // An icon taken from the pool that cannot fly goes back before its share is credited.
        if (icon)
            PoolManager::Instance()->Queue(ePoolType::CoinUI, icon);
        StorageManager::Instance()->LandCoins(value);
        OnCoinReceived(value);
        return;
    }
    ui->CoinCost = value;
    ui->Initialize(*layer, m_SpawnCentre, m_SpawnSize);
    // The callback holds a handle, not this, because the sender may be destroyed while icons are
    // in the air.
    vx::Handle<CoinSender> self(this);
    ui->Fly(*m_Anim, to, toSize,
            [self](int i_Value)
            {
                if (CoinSender* sender = self.Get())
                    sender->OnCoinReceived(i_Value);
            });
}

void CoinSender::OnCoinReceived(int i_Value)
{
    m_Received += i_Value;
    const EarnObjectData& earn = GameConfig::Instance()->HUD.EarnObject;
    // With 0 coins the sums match from the first arrival, so the second test holds completion back
    // while icons are still to be sent.
    if (m_Received == m_Coins && !IsSending())
    {
        if (earn.IsPlayHapticsOnReceive)
            PlayArrivalHaptic(earn.EarningCompleteHaptics);
        // Moved out and cleared before the call, so it runs once and may start a new send whose
        // own callback is not wiped afterwards.
        CompleteCallback done = std::move(m_CompleteCallback);
        m_CompleteCallback = nullptr;
        if (done)
            done();
        return;
    }
    if (earn.IsPlayHapticsOnReceive)
        PlayArrivalHaptic(earn.ReceivedHaptics);
}

void CoinSender::PlayArrivalHaptic(HapticKind i_Kind)
{
    // Arrivals during the cooldown are dropped, not queued, and that includes the completing one.
    if (m_IsHapticsCooldown)
        return;
    ::TavroGamesSDKSlim::PlayHaptic(i_Kind);
    m_HapticsCooldownLeft = GameConfig::Instance()->HUD.EarnObject.HapticsCooldown;
    // A configured cooldown of 0 leaves the flag off, so every arrival plays.
    m_IsHapticsCooldown = m_HapticsCooldownLeft > 0.0f;
}

} // namespace TavroGamesSDKSlim
