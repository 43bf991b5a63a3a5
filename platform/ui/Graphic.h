// The base of everything a canvas draws: a colour (tint) and whether it takes presses.
// A graphic is drawn in its RectTransform's canvas rect, with its colour's alpha multiplied
// by every CanvasGroup above it; drawn in hierarchy order, later on top.
// Depends on: platform/core (Component, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <glm/vec4.hpp>

namespace vx
{

class RectTransform;

class Graphic : public Component
{
public:
    const glm::vec4& color() const { return m_Color; }
    void SetColor(const glm::vec4& i_Color) { m_Color = i_Color; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool i_Value) { m_RaycastTarget = i_Value; }

    // The tint a Button's colour block puts over m_Color (multiplied when drawn), so that
    // the block's transition never overwrites the colour that looks set.
    const glm::vec4& blockTint() const { return m_BlockTint; }
    void SetBlockTint(const glm::vec4& i_Tint) { m_BlockTint = i_Tint; }

    RectTransform* rectTransform() const;

protected:
    template <class V>
    void GraphicFields(V& v)
    {
        v("color", m_Color);
        v("raycastTarget", m_RaycastTarget);
    }

    glm::vec4 m_Color{1.0f};
    glm::vec4 m_BlockTint{1.0f};
    bool m_RaycastTarget = true;
};

} // namespace vx
