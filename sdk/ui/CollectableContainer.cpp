#include "sdk/ui/CollectableContainer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ui/BigNumber.h"

namespace TavroGamesSDKSlim
{

void CollectableContainer::SetCollectableValue(int i_Value, bool i_PopAnim)
{
    vx::Text* text = m_CollectableText.Get();
    if (text)
    {
        if (!m_HasTextFormat)
        {
            m_TextFormat = text->text();
            m_HasTextFormat = true;
        }
        // In a buffer: the grinder pays many times a second and the counter must not allocate.
        char buffer[64];
        text->SetText(FormatAmount(m_IsUseTextFormat ? std::string_view(m_TextFormat) : std::string_view(),
                                   i_Value, m_IsUseTextFormat && m_IsHideBigNumbers, buffer, sizeof(buffer)));
    }
    m_ShownValue = i_Value;
    if (!i_PopAnim)
        return;
    if (vx::RectTransform* icon = m_CollectableIcon.Get())
    {
        // From rest each time: a pulse cut short (or killed by a reset) would otherwise drift.
        m_IconScaler.Kill();
        icon->transform()->SetLocalScale(glm::vec3(1.0f));
        m_IconScaler =
            vx::Tweens::PunchScale(icon->transform(), glm::vec3(0.25f, 0.25f, 0.0f), k_PulseSeconds, 6, 0.5f);
    }
}

void CollectableContainer::StopPulse()
{
    m_IconScaler.Kill();
    if (vx::RectTransform* icon = m_CollectableIcon.Get())
        icon->transform()->SetLocalScale(glm::vec3(1.0f));
}

vx::RectTransform* CollectableContainer::MoveTarget() const
{
    if (vx::RectTransform* target = m_MoveTarget.Get())
        return target;
    if (vx::RectTransform* icon = m_CollectableIcon.Get())
        return icon;
    return gameObject()->GetComponent<vx::RectTransform>();
}

} // namespace TavroGamesSDKSlim
