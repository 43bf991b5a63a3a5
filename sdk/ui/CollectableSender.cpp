/*
 * Splits an amount into integer shares and releases them as pooled icons over several frames,
 * counting until what has arrived equals what was asked for. Set stores the amount and must come
 * first; a send call then fixes the spawn point and layer, and StartRoutine registers the money as
 * in flight and launches the first icon. Update runs down the pause between icons and SpawnNext
 * launches the rest. Outside a reset, shares come back through OnCollectableReceived, whether an
 * icon landed, had nowhere to fly or was never sent.
 */
#include "sdk/ui/CollectableSender.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/BigNumber.h"
#include "sdk/ui/CollectableFlight.h"
#include "sdk/ui/CollectableManager.h"
#include "sdk/ui/CollectableUI.h"
#include "sdk/ui/CollectableUpdater.h"

namespace TavroGamesSDKSlim
{

// Integer division loses nothing because the last icon takes the remainder. With 23 to send,
// ItemCost 5 and MaxAmount 10, Count is min(4, 10) = 4, Share is 5 and Remainder 3, so the icons
// carry 5, 5, 5 and 8. With 3 to send, 3 / 5 gives 0 and the fallback makes one icon of 3.
CollectableSplit SplitCollectables(int i_Amount, const SendAmountData& i_Data)
{
    CollectableSplit split;
    split.Count =
        i_Data.IsSpecificAmount ? i_Data.SendAmount : std::min(i_Amount / i_Data.ItemCost, i_Data.MaxAmount);
    if (split.Count > 0)
    {
        split.Share = i_Amount / split.Count;
        split.Remainder = i_Amount % split.Count;
    }
    else if (!i_Data.IsSpecificAmount && i_Amount > 0)
    {
        // Less than one icon's worth still flies, as one icon.
        split.Count = 1;
        split.Share = i_Amount;
    }
    return split;
}

CollectableSender::CollectableSender()
{
    SetUpdatePhases(vx::k_PhaseUpdate);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void CollectableSender::OnEnable()
{
    GameManagerBase::OnGameReset.Add<&CollectableSender::OnReset>(this);
    GameManagerBase::OnLevelReset.Add<&CollectableSender::OnReset>(this);
}

void CollectableSender::OnDisable()
{
    GameManagerBase::OnGameReset.Remove<&CollectableSender::OnReset>(this);
    GameManagerBase::OnLevelReset.Remove<&CollectableSender::OnReset>(this);
    // Icons already flying still arrive and count; the ones not yet sent never leave, so
    // their money is credited now and the send still completes as the last flyer lands.
    CreditUnsent();
}

void CollectableSender::OnReset()
{
    // The reset killed the flights (the icons credit their own shares) and moves on: the
    // rest is credited and nobody waits for the send any more.
    m_SendCompleteCallback = nullptr;
    // Must follow the clearing of the callback: crediting the rest can bring the received total up
    // to the full amount, which would otherwise run it.
    CreditUnsent();
    StopRoutine();
}

// Closes the running send at the icons already gone. With 23 split as 5, 5, 5 and 8 and two icons
// out, 13 is credited here and the two flyers still report their 10. If they have already landed,
// the completion callback runs from inside this call.
void CollectableSender::CreditUnsent()
{
    if (!IsSending())
        return;
    const int unsent = m_CollectableAmount - m_SentCollectableAmount;
    // Count drops to the icons already launched, so IsSending turns false before the storage or
    // the callback can run, and a second call credits nothing.
    m_Split.Count = m_Next;
    m_SentCollectableAmount = m_CollectableAmount;
    if (unsent <= 0 || StorageManager::IsInstanceNull())
        return;
    StorageManager::Instance()->LandCollectable(m_CollectableType, unsent);
    OnCollectableReceived(unsent);
}

void CollectableSender::StopRoutine()
{
    m_Split = {};
    m_Next = 0;
    m_Wait = 0.0f;
}

void CollectableSender::Update()
{
    const float dt = vx::Time::DeltaTime();
    // Runs before the IsSending check because icons go on landing, and asking for haptics, after
    // the last one has left.
    if (m_IsHapticsCooldown)
    {
        m_HapticsCooldownLeft -= dt;
        m_IsHapticsCooldown = m_HapticsCooldownLeft > 0.0f;
    }
    if (!IsSending())
        return;
    m_Wait -= dt;
    // What is left of a pause carries over, so a slow frame lets several icons leave.
    while (IsSending() && m_Wait <= 0.0f)
        SpawnNext();
}

// ---- label -------------------------------------------------------------------------------------

void CollectableSender::Set(int i_CollectableAmount)
{
    m_CollectableAmount = i_CollectableAmount;
    ShowAmount(i_CollectableAmount);
}

void CollectableSender::ShowAmount(int i_Amount)
{
    vx::Text* text = m_CollectableText.Get();
    if (!text)
        return;
    // The authored text has to be saved before the first SetText replaces it, or later calls would
    // take an already formatted number as the format.
    if (!m_HasTextFormat)
    {
        m_TextFormat = text->text();
        m_HasTextFormat = true;
    }
    char buffer[64];
    text->SetText(FormatAmount(m_IsUseTextFormat ? std::string_view(m_TextFormat) : std::string_view(),
                               i_Amount, m_IsUseTextFormat && m_IsHideBigNumbers, buffer, sizeof(buffer)));
}

// ---- sending -----------------------------------------------------------------------------------

void CollectableSender::SetOverrideTarget(CollectableUpdater* i_Target)
{
    m_IsOverrideTarget = i_Target != nullptr;
    m_OverrideTarget = i_Target;
}

CollectableUpdater* CollectableSender::Target() const
{
    // An override whose counter is gone falls through to the default for the type. SpawnNext asks
    // again for each icon, so a counter that changes mid-send redirects the icons still to leave.
    if (m_IsOverrideTarget)
        if (CollectableUpdater* target = m_OverrideTarget.Get())
            return target;
    CollectableManager* manager = CollectableManager::InstanceOrNull();
    return manager ? manager->DefaultCollectableTarget(m_CollectableType) : nullptr;
}

void CollectableSender::Send(CompleteCallback i_CompleteCallback)
{
    vx::RectTransform* spawn = m_CollectableIcon.Get();
    if (!spawn)
        spawn =
            m_RectTransform.Get() ? m_RectTransform.Get() : gameObject()->GetComponent<vx::RectTransform>();
    Send(spawn, std::move(i_CompleteCallback));
}

void CollectableSender::Send(vx::RectTransform* i_SpawnRectTransform, CompleteCallback i_CompleteCallback)
{
    m_SendCompleteCallback = std::move(i_CompleteCallback);
    CollectableUpdater* target = Target();
    // The layer is taken from the counter's side and the spawn rect is then converted to it, so
    // start and end share one coordinate space.
    vx::RectTransform* layer =
        target && target->MoveTarget() ? CollectableFlight::IconLayerFor(*target->MoveTarget()) : nullptr;
    glm::vec2 centre(0.0f);
    glm::vec2 size(100.0f);
    if (!layer || !i_SpawnRectTransform ||
        !CollectableFlight::PointOnLayer(*layer, *i_SpawnRectTransform, centre, size))
    {
        vx::Log::Warning(
            "a collectable send has no counter or spawn point on a canvas: it is credited without flying");
        // With no layer, SpawnNext takes its no-flight branch and credits each share, still at the
        // send's pace.
        layer = nullptr;
    }
    m_Layer = layer;
    StartRoutine(centre, size);
}

void CollectableSender::SendFromLayerPoint(glm::vec2 i_Centre, glm::vec2 i_Size,
                                           CompleteCallback i_CompleteCallback)
{
    m_SendCompleteCallback = std::move(i_CompleteCallback);
    CollectableUpdater* target = Target();
    m_Layer =
        target && target->MoveTarget() ? CollectableFlight::IconLayerFor(*target->MoveTarget()) : nullptr;
    StartRoutine(i_Centre, i_Size);
}

void CollectableSender::StartRoutine(glm::vec2 i_Centre, glm::vec2 i_Size)
{
    m_Anim = m_IsOverrideAnimData && m_OverrideAnimData ? m_OverrideAnimData
                                                        : &AnimationData::Configured().Send(m_AnimType);
    m_SpawnCentre = i_Centre;
    m_SpawnSize = i_Size;
    m_Split = SplitCollectables(m_CollectableAmount, m_Anim->Amount());
    m_Next = 0;
    m_Wait = 0.0f;
    m_SentCollectableAmount = 0;
    m_ReceivedCollectableAmount = 0;
    // The whole amount goes in flight before the first SpawnNext, because that call may already
    // land a share.
    if (IsSending())
        StorageManager::Instance()->AddCollectableInFlight(m_CollectableType, m_CollectableAmount);
    while (IsSending() && m_Wait <= 0.0f)
        SpawnNext();
}

void CollectableSender::SpawnNext()
{
    const int i = m_Next++;
    const int value = m_Split.Share + (m_Next == m_Split.Count ? m_Split.Remainder : 0);
    m_SentCollectableAmount += value;
    if (m_IsDecreaseSendAmount)
        ShowAmount(m_CollectableAmount - m_SentCollectableAmount);
    const SendAmountData& amount = m_Anim->Amount();
    // Added rather than assigned, to keep the overshoot of a slow frame: -0.02 plus a pause of
    // 0.05 leaves 0.03 to wait. The curve is read at i / Count, so four icons use 0, 0.25, 0.5 and
    // 0.75.
    m_Wait += amount.DelayBetween * amount.DelayCurve.Evaluate(static_cast<float>(i) / m_Split.Count);

    // The flight can outlast the sender, so the arrival lambda holds a handle and does nothing
    // once the sender is gone.
    vx::Handle<CollectableSender> self(this);
    CollectableUpdater* target = Target();
    vx::RectTransform* layer = m_Layer.Get();
    vx::GameObject* icon = layer ? PoolManager::Instance()->DequeueObject(ePoolType::CollectableUI) : nullptr;
    CollectableUI* ui = icon ? icon->GetComponent<CollectableUI>() : nullptr;
    glm::vec2 to(0.0f);
    glm::vec2 toSize(0.0f);
    if (!ui || !target || !CollectableFlight::PointOnLayer(*layer, *target->MoveTarget(), to, toSize))
    {
        // Nowhere to fly: the money still arrives, so the send completes.
        if (icon)
            PoolManager::Instance()->Queue(ePoolType::CollectableUI, icon);
        StorageManager::Instance()->LandCollectable(m_CollectableType, value);
        OnCollectableReceived(value);
        return;
    }
    ui->Value = value;
    ui->Initialize(m_CollectableType, *layer, m_SpawnCentre, m_SpawnSize);
    ui->Fly(*m_Anim, to, toSize,
            [self](int i_Value)
            {
                if (CollectableSender* sender = self.Get())
                    sender->OnCollectableReceived(i_Value);
            });
}

void CollectableSender::OnCollectableReceived(int i_Value)
{
    m_ReceivedCollectableAmount += i_Value;
    const HapticsData& haptics = AnimationData::Configured().Haptics;
    if (m_ReceivedCollectableAmount == m_CollectableAmount)
    {
        if (haptics.IsPlayHapticsOnReceive)
            PlayArrivalHaptic(haptics.CompleteHaptics);
        // Taken out first: the callback may start the next send.
        CompleteCallback done = std::move(m_SendCompleteCallback);
        m_SendCompleteCallback = nullptr;
        if (done)
            done();
        return;
    }
    if (haptics.IsPlayHapticsOnReceive)
        PlayArrivalHaptic(haptics.ReceivedHaptics);
}

void CollectableSender::PlayArrivalHaptic(HapticKind i_Kind)
{
    // Both kinds of haptic share one cool-down, so a completing arrival that closely follows
    // another stays silent.
    if (m_IsHapticsCooldown)
        return;
    ::TavroGamesSDKSlim::PlayHaptic(i_Kind);
    m_HapticsCooldownLeft = AnimationData::Configured().Haptics.HapticsCooldown;
    m_IsHapticsCooldown = m_HapticsCooldownLeft > 0.0f;
}

} // namespace TavroGamesSDKSlim
