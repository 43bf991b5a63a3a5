#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasSystem.h"

namespace vx
{

void Button::SetInteractableRaw(bool i_Value)
{
    m_Interactable = i_Value;
    if (Graphic* g = m_TargetGraphic.Get())
        g->SetBlockTint(m_Interactable ? m_Colors.normalColor : m_Colors.disabledColor);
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

void Button::Update() {}

void Button::OnPointerDown(const PointerEventData& i_Event)
{
    (void)i_Event;
    if (!IsInteractable())
        return;
    m_Pressed = true;
    if (Graphic* g = m_TargetGraphic.Get())
        g->SetBlockTint(m_Colors.pressedColor);
}

void Button::OnPointerUp(const PointerEventData& i_Event)
{
    (void)i_Event;
    m_Pressed = false;
    SetInteractableRaw(m_Interactable);
}

void Button::OnPointerClick(const PointerEventData& i_Event)
{
    (void)i_Event;
    if (IsInteractable())
        onClick.Raise();
}

} // namespace vx
