#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

namespace vx
{

void Button::SetInteractableRaw(bool i_Value)
{
    m_Interactable = i_Value;
    FadeTo(m_Interactable ? m_Colors.normalColor : m_Colors.disabledColor, false);
}

void Button::FadeTo(const glm::vec4& i_Tint, bool i_Animated)
{
    Graphic* g = m_TargetGraphic.Get();
    if (!g)
        return;
    m_FadeTo = i_Tint * m_Colors.colorMultiplier;
    if (!i_Animated || m_Colors.fadeDuration <= 0.0f || !gameObject()->ActiveInHierarchy())
    {
        g->SetBlockTint(m_FadeTo);
        m_FadeLeft = 0.0f;
        return;
    }
    m_FadeFrom = g->blockTint();
    m_FadeLeft = m_Colors.fadeDuration;
    CanvasSystem::Current().AddFading(this);
}

bool Button::IsInteractable() const
{
    return m_Interactable && CanvasSystem::GroupInteractable(*gameObject());
}

void Button::Awake()
{
    if (!m_TargetGraphic.Get())
        m_TargetGraphic = Handle<Graphic>(gameObject()->GetComponent<Graphic>());
    SetInteractableRaw(m_Interactable);
}

void Button::OnDisable()
{
    m_Pressed = false;
    SetInteractableRaw(m_Interactable);
}

bool Button::AdvanceFade(float i_UnscaledDelta)
{
    Graphic* g = m_TargetGraphic.Get();
    if (m_FadeLeft <= 0.0f || !g)
        return false;
    m_FadeLeft = std::max(0.0f, m_FadeLeft - i_UnscaledDelta);
    const float t = 1.0f - m_FadeLeft / m_Colors.fadeDuration;
    g->SetBlockTint(m_FadeFrom + (m_FadeTo - m_FadeFrom) * t);
    return m_FadeLeft > 0.0f;
}

void Button::OnPointerDown(const PointerEventData& i_Event)
{
    (void)i_Event;
    if (!IsInteractable())
        return;
    m_Pressed = true;
    FadeTo(m_Colors.pressedColor, true);
}

void Button::OnPointerUp(const PointerEventData& i_Event)
{
    (void)i_Event;
    m_Pressed = false;
    FadeTo(m_Interactable ? m_Colors.normalColor : m_Colors.disabledColor, true);
}

void Button::OnPointerClick(const PointerEventData& i_Event)
{
    (void)i_Event;
    if (IsInteractable())
        onClick.Raise();
}

} // namespace vx
