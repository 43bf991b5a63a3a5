/*
 * Shows a coin amount and pulses its icon. CoinUpdater feeds SetCoinValue from storage, once on
 * enabling and then on each change event until it is disabled, while MoveTarget gives flying coins
 * their destination.
 */
#include "sdk/ui/CoinContainer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/BigNumber.h"
#include "sdk/ui/CollectableContainer.h"

namespace TavroGamesSDKSlim
{

void CoinContainer::SetCoinValue(int i_Value, bool i_PopAnim)
{
    // Unchanged values skip the text update. The empty check lets a first 0 through, because
    // m_ShownValue already starts at 0.
    if (vx::Text* text = m_CoinText.Get(); text && (i_Value != m_ShownValue || text->text().empty()))
    {
        char buffer[k_NumberTextCapacity];
        text->SetText(FormatAmount({}, i_Value, false, buffer, sizeof(buffer)));
    }
    m_ShownValue = i_Value;
    if (!i_PopAnim)
        return;
    if (vx::RectTransform* icon = m_CoinIcon.Get())
    {
        // A pulse may still be running, so it is ended and the scale set back to one before the
        // next starts; otherwise the new punch would begin from a distorted size.
        m_IconScaler.Kill();
        icon->transform()->SetLocalScale(glm::vec3(1.0f));
        m_IconScaler = vx::Tweens::PunchScale(icon->transform(), glm::vec3(0.25f, 0.25f, 0.0f),
                                              CollectableContainer::k_PulseSeconds, 6, 0.5f);
    }
}

void CoinContainer::StopPulse()
{
    m_IconScaler.Kill();
    if (vx::RectTransform* icon = m_CoinIcon.Get())
        icon->transform()->SetLocalScale(glm::vec3(1.0f));
}

vx::RectTransform* CoinContainer::MoveTarget() const
{
    // Falls back from the explicit target to the icon, then to this object's own rectangle.
    if (vx::RectTransform* target = m_MoveTarget.Get())
        return target;
    if (vx::RectTransform* icon = m_CoinIcon.Get())
        return icon;
    return gameObject()->GetComponent<vx::RectTransform>();
}

void CoinUpdater::OnEnable()
{
    StorageManager::OnCoinsAmountChanged.Add<&CoinUpdater::HandleCoinsAmountChanged>(this);
    // Changes made while disabled were not heard, so the stored amount is read here, without a
    // pulse.
    SetCoinValue(StorageManager::Instance()->CoinsAmount(), false);
}

void CoinUpdater::OnDisable()
{
    StorageManager::OnCoinsAmountChanged.Remove<&CoinUpdater::HandleCoinsAmountChanged>(this);
}

void CoinUpdater::HandleCoinsAmountChanged(int i_Value)
{
    SetCoinValue(i_Value, AutoPopAnimation);
}

} // namespace TavroGamesSDKSlim
