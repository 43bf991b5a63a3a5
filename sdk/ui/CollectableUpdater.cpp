/*
 * Keeps the shown number equal to the stored one and times a decorative burst on top of it.
 * OnEnable reads the balance, and the storage event then reaches HandleCollectableAmountChanged,
 * which updates the number and may call StartReceive. Update releases the remaining icons through
 * SpawnReceiveIcon until m_ReceiveNext meets m_ReceiveCount. StopReceive clears both counters on
 * disable, reset or a newer burst; icons already out are not touched.
 */
#include "sdk/ui/CollectableUpdater.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CollectableFlight.h"
#include "sdk/ui/CollectableUI.h"

#include <algorithm>

namespace TavroGamesSDKSlim
{

CollectableUpdater::CollectableUpdater()
{
    SetUpdatePhases(vx::k_PhaseUpdate);
}

void CollectableUpdater::OnEnable()
{
    StorageManagerBase::OnCollectableAmountChanged.Add<&CollectableUpdater::HandleCollectableAmountChanged>(
        this);
    GameManagerBase::OnGameReset.Add<&CollectableUpdater::StopReceive>(this);
    GameManagerBase::OnLevelReset.Add<&CollectableUpdater::StopReceive>(this);
    // Changes made while disabled were not heard, so the balance is read afresh, without the
    // punch.
    SetCollectableValue(StorageManager::Instance()->GetCollectable(m_CollectableType), false);
}

void CollectableUpdater::OnDisable()
{
    StorageManagerBase::OnCollectableAmountChanged
        .Remove<&CollectableUpdater::HandleCollectableAmountChanged>(this);
    GameManagerBase::OnGameReset.Remove<&CollectableUpdater::StopReceive>(this);
    GameManagerBase::OnLevelReset.Remove<&CollectableUpdater::StopReceive>(this);
    StopReceive();
}

void CollectableUpdater::HandleCollectableAmountChanged(eCollectableType i_Type, int i_EarnAmount,
                                                        int i_ResultAmount)
{
    if (i_Type != m_CollectableType)
        return;
    const ReceiveAnimData& receive = AnimationData::Configured().Receive(m_ReceiverType);
    // Takes the resulting balance rather than adding the earned amount, so a missed change cannot
    // leave the number off.
    SetCollectableValue(i_ResultAmount, receive.IsPunchIconScale);
    if (i_EarnAmount <= 0)
        return;
    if (receive.ShowMode != eReceiveShowMode::OnIncreaseAmount && receive.ShowMode != eReceiveShowMode::Both)
        return;
    // The override replaces the burst data alone; the show mode and punch still come from the
    // configured entry.
    StartReceive(m_IsOverrideAnimData && m_OverrideAnimData ? *m_OverrideAnimData : receive.IncreaseAnimMode,
                 i_EarnAmount);
}

void CollectableUpdater::StartReceive(const ReceiveBurstData& i_Data, int i_EarnAmount)
{
    StopReceive();
    m_Receive = &i_Data;
    // Rounds down: earning 23 at ItemCost 5 gives 4, which a MaxAmount of 3 cuts to 3. Earning 4
    // gives 0 and no icons, unlike a send split by cost, which would fly one.
    m_ReceiveCount = std::clamp(i_EarnAmount / i_Data.ItemCost, 0, i_Data.MaxAmount);
    m_ReceiveNext = 0;
    m_ReceiveWait = 0.0f;
    while (m_ReceiveNext < m_ReceiveCount && m_ReceiveWait <= 0.0f)
        SpawnReceiveIcon();
}

void CollectableUpdater::StopReceive()
{
    m_ReceiveCount = 0;
    m_ReceiveNext = 0;
    m_ReceiveWait = 0.0f;
}

void CollectableUpdater::Update()
{
    if (m_ReceiveNext >= m_ReceiveCount)
        return;
    m_ReceiveWait -= vx::Time::DeltaTime();
    while (m_ReceiveNext < m_ReceiveCount && m_ReceiveWait <= 0.0f)
        SpawnReceiveIcon();
}

void CollectableUpdater::SpawnReceiveIcon()
{
    // Advanced before anything can fail, so an icon with no layer or pool object is skipped and
    // the burst still ends.
    const int i = m_ReceiveNext++;
    m_ReceiveWait +=
        m_Receive->DelayBetween * m_Receive->DelayCurve.Evaluate(static_cast<float>(i) / m_ReceiveCount);
    vx::RectTransform* point = MoveTarget();
    vx::RectTransform* layer = point ? CollectableFlight::IconLayerFor(*point) : nullptr;
    glm::vec2 centre(0.0f);
    glm::vec2 size(0.0f);
    if (!layer || !CollectableFlight::PointOnLayer(*layer, *point, centre, size))
        return;
    vx::GameObject* icon = PoolManager::Instance()->DequeueObject(ePoolType::CollectableUI);
    CollectableUI* ui = icon ? icon->GetComponent<CollectableUI>() : nullptr;
    if (!ui)
    {
        if (icon)
            PoolManager::Instance()->Queue(ePoolType::CollectableUI, icon);
        return;
    }
    // The icon must carry no money, as the balance already includes the amount that set off the
    // burst.
    ui->Value = 0;
    ui->Initialize(m_CollectableType, *layer, centre, size);
    ui->PlayReceiveBurst(*m_Receive);
}

} // namespace TavroGamesSDKSlim
