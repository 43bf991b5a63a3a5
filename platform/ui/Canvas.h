// The root of an interface tree drawn over the 3D view, with its scaler: the canvas is laid
// out at a reference resolution (1080 x 1920 unless the template says otherwise) and scaled
// to the window by matching its width (0), its height (1) or a blend between them, so a
// layout holds at any window size and aspect. Canvases draw and take presses in sortOrder
// (higher on top). The canvas object's own RectTransform is set by the layout pass to the
// whole canvas.
// Depends on: platform/core (Component, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <glm/vec2.hpp>

namespace vx
{

class Canvas : public ComponentT<Canvas>
{
public:
    static constexpr glm::vec2 k_DefaultReferenceResolution{1080.0f, 1920.0f};

    friend void RemapFields(Canvas&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("referenceResolution", m_ReferenceResolution);
        v("matchWidthOrHeight", m_MatchWidthOrHeight);
        v("sortOrder", m_SortOrder);
    }

    void OnEnable() override;  // joins the world's CanvasSystem
    void OnDisable() override; // leaves it

    glm::vec2 referenceResolution() const { return m_ReferenceResolution; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    int sortOrder() const { return m_SortOrder; }
    // Counts at once, also for a canvas already in the pass.
    void SetSortOrder(int i_Order);
    void SetMatchWidthOrHeight(float i_Match) { m_MatchWidthOrHeight = i_Match; }

    // Window pixels per canvas unit for a window of that size (the log-blend of the width
    // and height ratios by matchWidthOrHeight), and the canvas size in its own units.
    float ScaleFactor(glm::vec2 i_WindowPixels) const;
    glm::vec2 CanvasSize(glm::vec2 i_WindowPixels) const;

private:
    glm::vec2 m_ReferenceResolution = k_DefaultReferenceResolution;
    float m_MatchWidthOrHeight = 0.5f;
    int m_SortOrder = 0;
};

} // namespace vx
