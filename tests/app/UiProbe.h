// What a test needs to press the interface as a player would: where an element sits in the
// window, and whether a press there would reach it (shown, interactable, drawn, top-most).
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>

namespace VoxloopTest
{

inline vx::Canvas* CanvasAbove(vx::GameObject& i_Object)
{
    for (vx::Transform* t = i_Object.transform(); t; t = t->Parent())
        if (vx::Canvas* canvas = t->gameObject()->GetComponent<vx::Canvas>())
            return canvas;
    return nullptr;
}

// The element's centre in window pixels, after a layout pass.
inline glm::vec2 WindowCentre(vx::World& io_World, vx::GameObject& i_Object)
{
    vx::CanvasSystem& canvases = vx::CanvasSystem::Of(io_World);
    canvases.Layout();
    const vx::RectF r =
        canvases.ToWindow(*CanvasAbove(i_Object), i_Object.GetComponent<vx::RectTransform>()->CanvasRect());
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Shown, interactable, drawn at half alpha or more (and, with i_CheckScale, not shrunk below
// half its size), and the top-most taker of a press at its centre.
inline bool IsPressable(vx::World& io_World, vx::GameObject* i_Object, bool i_CheckScale = false)
{
    if (!i_Object || !i_Object->ActiveInHierarchy())
        return false;
    vx::Button* button = i_Object->GetComponent<vx::Button>();
    if (!button || !button->IsInteractable() || vx::CanvasSystem::GroupAlpha(*i_Object) < 0.5f)
        return false;
    if (i_CheckScale && i_Object->transform()->LocalScale().x < 0.5f)
        return false;
    return vx::CanvasSystem::Of(io_World).Raycast(WindowCentre(io_World, *i_Object)) ==
           static_cast<vx::IPointerHandler*>(button);
}

} // namespace VoxloopTest
