// The rectangle of a canvas element, placed in its parent's rectangle by anchors (fractions
// of the parent), a pivot (fraction of itself) and offsets, as on phone UI toolkits:
//   anchor box = parent rect's [anchorMin, anchorMax]
//   size       = anchor box size + sizeDelta
//   pivot point = anchor box point at pivot + anchoredPosition
// The object's Transform local scale scales the rect about its pivot (press punches, pops);
// children are laid out in the unscaled rect and then scaled with it.
// Depends on: platform/core (Component, Fields), RenderTypes (RectF).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>

namespace vx
{

class RectTransform : public ComponentT<RectTransform>
{
public:
    friend void RemapFields(RectTransform&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("anchorMin", m_AnchorMin);
        v("anchorMax", m_AnchorMax);
        v("pivot", m_Pivot);
        v("anchoredPosition", m_AnchoredPosition);
        v("sizeDelta", m_SizeDelta);
    }

    glm::vec2 anchorMin() const { return m_AnchorMin; }
    glm::vec2 anchorMax() const { return m_AnchorMax; }
    glm::vec2 pivot() const { return m_Pivot; }
    glm::vec2 anchoredPosition() const { return m_AnchoredPosition; }
    glm::vec2 sizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(glm::vec2 i_Value) { m_AnchorMin = i_Value; }
    void SetAnchorMax(glm::vec2 i_Value) { m_AnchorMax = i_Value; }
    void SetPivot(glm::vec2 i_Value) { m_Pivot = i_Value; }
    void SetAnchoredPosition(glm::vec2 i_Value) { m_AnchoredPosition = i_Value; }
    void SetSizeDelta(glm::vec2 i_Value) { m_SizeDelta = i_Value; }

    // The rect in the parent's space (unscaled), given the parent's rect size.
    RectF LocalRect(glm::vec2 i_ParentSize) const;
    // The rect laid out by the last canvas pass, in canvas space with every ancestor's and
    // its own scale applied: what is drawn and hit.
    const RectF& CanvasRect() const { return m_CanvasRect; }
    void SetCanvasRect(const RectF& i_Rect) { m_CanvasRect = i_Rect; }

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

private:
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f, 100.0f};
    RectF m_CanvasRect{};
};

} // namespace vx
