// The standard clickable button: interactable or not, a colour block transition on its
// target graphic (normal, pressed, disabled; tinted through the graphic's block tint), and
// click listeners called when a press is released over it. An interactable button under a
// press takes it (the play area behind gets nothing); a non-interactable one blocks it too
// but does nothing. A CanvasGroup above it with interactable false makes it non-interactable
// in effect.
// Depends on: PointerHandler, Graphic, platform/core (Component, Event, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiTypes.h"

namespace vx
{

class Button : public Component, public IPointerHandler
{
public:
    // Click listeners (removeable all at once with onClick.Clear()).
    Event<> onClick;

    bool interactable() const { return m_Interactable; }
    virtual void SetInteractableRaw(bool i_Value); // the plain button's own switch
    // Its own switch and every CanvasGroup above it allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }

    const ColorBlock& colors() const { return m_Colors; }
    void SetColors(const ColorBlock& i_Colors) { m_Colors = i_Colors; }
    Graphic* targetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* i_Graphic) { m_TargetGraphic = Handle<Graphic>(i_Graphic); }

    // IPointerHandler: the block transition and the click.
    void OnPointerDown(const PointerEventData& i_Event) override;
    void OnPointerUp(const PointerEventData& i_Event) override;
    void OnPointerClick(const PointerEventData& i_Event) override;

    void Awake() override;     // target graphic defaults to the Graphic on its own object
    void OnDisable() override; // a hidden button lets go of its press

    // Moves the colour block fade on by i_UnscaledDelta; false once it has arrived. The
    // canvas pass calls it for fading buttons, so derived buttons keep Update for themselves.
    bool AdvanceFade(float i_UnscaledDelta);

protected:
    // Moves the target graphic's block tint to i_Tint, over the block's fade time when animated.
    void FadeTo(const glm::vec4& i_Tint, bool i_Animated);

    template <class V>
    void ButtonFields(V& v)
    {
        v("interactable", m_Interactable);
        v("targetGraphic", m_TargetGraphic);
        v("normalColor", m_Colors.normalColor);
        v("pressedColor", m_Colors.pressedColor);
        v("disabledColor", m_Colors.disabledColor);
    }

    bool m_Interactable = true;
    bool m_Pressed = false;
    ColorBlock m_Colors;
    Handle<Graphic> m_TargetGraphic;
    glm::vec4 m_FadeFrom{1.0f};
    glm::vec4 m_FadeTo{1.0f};
    float m_FadeLeft = 0.0f; // seconds of the colour fade still to run
};

// The plain button as templates write it ("type": "Button").
class PlainButton : public ComponentT<PlainButton, Button>
{
public:
    friend void RemapFields(PlainButton&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ButtonFields(v);
    }
};

} // namespace vx
