/*
 * Looks the rect up on the owning object each call, caching nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vx
{

RectTransform* Graphic::rectTransform() const
{
    return gameObject()->GetComponent<RectTransform>();
}

} // namespace vx
