#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace vx
{

void CanvasGroup::SetAlpha(float i_Alpha)
{
    m_Alpha = std::clamp(i_Alpha, 0.0f, 1.0f);
}

} // namespace vx
