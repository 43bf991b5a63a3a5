// The counter that follows the stored balance of its collectable type: shows it when enabled,
// shows each change the storage announces with a pulse, and on an increase plays a small
// receive burst of icons (one per ItemCost, at most MaxAmount) that credits nothing. A
// decrease only changes the number.
// Depends on: sdk/ui (CollectableContainer, CollectableUI), sdk/core (StorageManager, animation data).
#pragma once

#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/CollectableType.h"
#include "sdk/ui/CollectableContainer.h"

namespace TavroGamesSDKSlim
{

class CollectableUpdater : public vx::ComponentT<CollectableUpdater, CollectableContainer>
{
public:
    CollectableUpdater();

    friend void RemapFields(CollectableUpdater&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ContainerFields(v);
        v("m_CollectableType", m_CollectableType, vx::Enum(k_CollectableTypeNames));
        v("m_ReceiverType", m_ReceiverType, vx::Enum(k_CollectableReceiveAnimTypeNames));
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    eCollectableType CollectableType() const { return m_CollectableType; }
    // Data of the caller's own for the receive burst; it must outlive the counter's use of it.
    void SetOverrideAnimData(const ReceiveBurstData* i_Data)
    {
        m_IsOverrideAnimData = i_Data != nullptr;
        m_OverrideAnimData = i_Data;
    }
    // Icons of the running receive burst still to appear.
    int PendingReceiveIcons() const { return m_ReceiveCount - m_ReceiveNext; }

private:
    void HandleCollectableAmountChanged(eCollectableType i_Type, int i_EarnAmount, int i_ResultAmount);
    void StartReceive(const ReceiveBurstData& i_Data, int i_EarnAmount);
    void SpawnReceiveIcon();
    void StopReceive();

    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableReceiveAnimType m_ReceiverType = eCollectableReceiveAnimType::Default;
    bool m_IsOverrideAnimData = false;
    const ReceiveBurstData* m_OverrideAnimData = nullptr;

    // The running receive routine.
    const ReceiveBurstData* m_Receive = nullptr;
    int m_ReceiveCount = 0;
    int m_ReceiveNext = 0;
    float m_ReceiveWait = 0.0f;
};

} // namespace TavroGamesSDKSlim
