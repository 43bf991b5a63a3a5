// A transparency group: its alpha multiplies down the tree into every graphic below it, and
// it can make everything below it non-interactable or transparent to presses. Screens and
// buttons fade by tweening alpha (a float tween on Alpha/SetAlpha).
// Depends on: platform/core (Component, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vx
{

class CanvasGroup : public ComponentT<CanvasGroup>
{
public:
    friend void RemapFields(CanvasGroup&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("alpha", m_Alpha);
        v("interactable", m_Interactable);
        v("blocksRaycasts", m_BlocksRaycasts);
    }

    float alpha() const { return m_Alpha; }
    void SetAlpha(float i_Alpha);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool i_Value) { m_Interactable = i_Value; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool i_Value) { m_BlocksRaycasts = i_Value; }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

} // namespace vx
