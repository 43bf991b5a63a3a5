/*
 * Works out an element's unscaled rectangle from its parent's size and its own layout values, and
 * looks up the parent object's RectTransform.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace vx
{

RectF RectTransform::LocalRect(glm::vec2 i_ParentSize) const
{
    const glm::vec2 boxMin = m_AnchorMin * i_ParentSize;
    const glm::vec2 boxMax = m_AnchorMax * i_ParentSize;
    const glm::vec2 size = (boxMax - boxMin) + m_SizeDelta;
    const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * m_Pivot + m_AnchoredPosition;
    // Defaults in a 200x100 parent: pivot point (100, 50), size 100x100, origin (50, 0).
    const glm::vec2 origin = pivotPoint - size * m_Pivot;
    return RectF{origin.x, origin.y, size.x, size.y};
}

RectTransform* RectTransform::ParentRect() const
{
    const Transform* parent = transform()->Parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

} // namespace vx
