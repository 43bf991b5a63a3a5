#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>

namespace vx
{

void Canvas::OnEnable()
{
    CanvasSystem::Current().AddCanvas(this);
}

void Canvas::OnDisable()
{
    CanvasSystem::Current().RemoveCanvas(this);
}

void Canvas::SetSortOrder(int i_Order)
{
    m_SortOrder = i_Order;
    // The pass keeps its canvases sorted as they join: one already in it joins again.
    CanvasSystem& canvases = CanvasSystem::Current();
    const std::vector<Canvas*>& joined = canvases.Canvases();
    if (std::find(joined.begin(), joined.end(), this) == joined.end())
        return;
    canvases.RemoveCanvas(this);
    canvases.AddCanvas(this);
}

float Canvas::ScaleFactor(glm::vec2 i_WindowPixels) const
{
    const glm::vec2 ref = glm::max(m_ReferenceResolution, glm::vec2(1.0f));
    const glm::vec2 window = glm::max(i_WindowPixels, glm::vec2(1.0f));
    // Blending in log space keeps the scale between the two ratios for any aspect.
    const float logWidth = std::log2(window.x / ref.x);
    const float logHeight = std::log2(window.y / ref.y);
    const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::CanvasSize(glm::vec2 i_WindowPixels) const
{
    return glm::max(i_WindowPixels, glm::vec2(1.0f)) / ScaleFactor(i_WindowPixels);
}

} // namespace vx
