// What a canvas element does with presses: the canvas system calls these on the top-most
// interactable handler under a press (down), follows that pointer (drags) and calls up on
// the same handler when it lifts; click when it lifts still over the handler's rect.
// A component implements the ones it needs; any component deriving from this on an object
// with a RectTransform takes presses.
// Depends on: UiTypes.
#pragma once

#include "platform/ui/UiTypes.h"

namespace vx
{

class IPointerHandler
{
public:
    virtual ~IPointerHandler() = default;
    // False: the canvas looks further down as if this element were not there.
    virtual bool IsPointerTarget() const { return true; }
    virtual void OnPointerDown(const PointerEventData& i_Event) { (void)i_Event; }
    virtual void OnPointerUp(const PointerEventData& i_Event) { (void)i_Event; }
    virtual void OnPointerClick(const PointerEventData& i_Event) { (void)i_Event; }
    // Drags start once the pointer has moved a few pixels from where it went down.
    virtual void OnBeginDrag(const PointerEventData& i_Event) { (void)i_Event; }
    virtual void OnDrag(const PointerEventData& i_Event) { (void)i_Event; }
    virtual void OnEndDrag(const PointerEventData& i_Event) { (void)i_Event; }
};

} // namespace vx
