// Sends an amount of a collectable as a stream of flying icons from a point of the interface
// to a counter: n icons (a specific count, or one per ItemCost up to MaxAmount), each with its
// share, a pause after each from the send data's delay curve; the completion callback runs
// once all of the amount has arrived (and so been credited). Its label shows the amount and,
// if asked, counts down as the icons leave. Arrival haptics with a cool-down.
// Depends on: sdk/ui (CollectableUI, CollectableUpdater, CollectableManager), sdk/core (animation data,
// haptics, PoolManager, GameManagerBase).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/InplaceFunction.h"
#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/CollectableType.h"

#include <glm/vec2.hpp>

#include <string>

namespace vx
{
class RectTransform;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CollectableUpdater;

// How a send splits an amount: Count icons of Share, the last one also carrying Remainder.
struct CollectableSplit
{
    int Count = 0;
    int Share = 0;
    int Remainder = 0;
};
CollectableSplit SplitCollectables(int i_Amount, const SendAmountData& i_Data);

class CollectableSender : public vx::ComponentT<CollectableSender>
{
public:
    using CompleteCallback = vx::InplaceFunction<void()>;

    CollectableSender();

    friend void RemapFields(CollectableSender&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_RectTransform", m_RectTransform);
        v("m_CollectableText", m_CollectableText);
        v("m_CollectableIcon", m_CollectableIcon);
        v("m_CollectableType", m_CollectableType, vx::Enum(k_CollectableTypeNames));
        v("m_AnimType", m_AnimType, vx::Enum(k_CollectableSendAnimTypeNames));
        v("m_IsOverrideTarget", m_IsOverrideTarget);
        v("m_OverrideTarget", m_OverrideTarget);
        v("m_IsDecreaseSendAmount", m_IsDecreaseSendAmount);
        v("m_IsUseTextFormat", m_IsUseTextFormat);
        v("m_IsHideBigNumbers", m_IsHideBigNumbers);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The amount to send, shown on the label.
    void Set(int i_CollectableAmount);
    // Sends from the sender's own icon (else its own rect).
    void Send(CompleteCallback i_CompleteCallback);
    void Send(vx::RectTransform* i_SpawnRectTransform, CompleteCallback i_CompleteCallback);
    // From a point and size on the icon layer (the world-space reward calls).
    void SendFromLayerPoint(glm::vec2 i_Centre, glm::vec2 i_Size, CompleteCallback i_CompleteCallback);

    void SetAnimType(eCollectableSendAnimType i_Type) { m_AnimType = i_Type; }
    void SetCollectableType(eCollectableType i_Type) { m_CollectableType = i_Type; }
    // Data of the caller's own instead of the asset's entry; it must outlive the send.
    void SetOverrideAnimData(const SendAnimData* i_Data)
    {
        m_IsOverrideAnimData = i_Data != nullptr;
        m_OverrideAnimData = i_Data;
    }
    void SetOverrideTarget(CollectableUpdater* i_Target);

    int CollectableAmount() const { return m_CollectableAmount; }
    int SentCollectableAmount() const { return m_SentCollectableAmount; }
    int ReceivedCollectableAmount() const { return m_ReceivedCollectableAmount; }
    // Icons still to leave in the running send.
    bool IsSending() const { return m_Next < m_Split.Count; }

private:
    void StartRoutine(glm::vec2 i_Centre, glm::vec2 i_Size);
    void SpawnNext();
    void OnCollectableReceived(int i_Value);
    void PlayArrivalHaptic(HapticKind i_Kind);
    void ShowAmount(int i_Amount);
    void StopRoutine();
    // Credits the part of the running send that has not left yet and counts it as received.
    void CreditUnsent();
    void OnReset();
    CollectableUpdater* Target() const;

    vx::Handle<vx::RectTransform> m_RectTransform;
    vx::Handle<vx::Text> m_CollectableText;
    vx::Handle<vx::RectTransform> m_CollectableIcon;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableSendAnimType m_AnimType = eCollectableSendAnimType::Default;
    bool m_IsOverrideTarget = false;
    vx::Handle<CollectableUpdater> m_OverrideTarget;
    bool m_IsOverrideAnimData = false;
    const SendAnimData* m_OverrideAnimData = nullptr;
    bool m_IsDecreaseSendAmount = false;
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;
    // The label's text as authored, captured at first use.
    std::string m_TextFormat;
    bool m_HasTextFormat = false;

    int m_CollectableAmount = 0;
    int m_SentCollectableAmount = 0;
    int m_ReceivedCollectableAmount = 0;
    CompleteCallback m_SendCompleteCallback;
    bool m_IsHapticsCooldown = false;
    float m_HapticsCooldownLeft = 0.0f;

    // The running send routine.
    const SendAnimData* m_Anim = nullptr;
    CollectableSplit m_Split;
    int m_Next = 0;
    float m_Wait = 0.0f;
    glm::vec2 m_SpawnCentre{0.0f};
    glm::vec2 m_SpawnSize{0.0f};
    vx::Handle<vx::RectTransform> m_Layer;
};

} // namespace TavroGamesSDKSlim
