// The world's canvas pass, a world system and service:
//   input phase  (after InputSystem's)  lay out every canvas for the window size, then route
//                the frame's primary pointer: a press goes to the top-most element under it
//                that takes presses (an IPointerHandler whose object has a RectTransform, not
//                blocked by a CanvasGroup); only when none took it does it count as a press on
//                the play area. Up, click and drags go to the element that took the down.
//   render phase lay out again (tweens moved things), then draw every visible graphic of
//                every canvas, in sortOrder and hierarchy order, into the overlay.
// Headless runs do the same layout, routing and overlay building; only the drawing is null.
// Mouse and touch are one: the primary pointer of InputFrame.
// Depends on: platform/core (World), platform/input (InputSystem), platform/render (overlay).
#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace vx
{

class Canvas;
class Component;
class GameObject;
class IGlyphMetrics;
class IPointerHandler;
class OverlayList;
class RectTransform;

class CanvasSystem final : public IWorldSystem, public IWorldService, public IOverlaySource
{
public:
    explicit CanvasSystem(World& io_World);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    // The world's canvas system, created and added to its systems on first use. Whoever owns
    // the RenderSystem adds it as an overlay source (the app does).
    static CanvasSystem& Of(World& io_World);
    static CanvasSystem& Current() { return Of(World::Current()); }

    void AddCanvas(Canvas* i_Canvas);
    void RemoveCanvas(Canvas* i_Canvas);
    // Enabled canvases, lowest sortOrder first (equal orders keep the order they joined in).
    const std::vector<Canvas*>& Canvases() const { return m_Canvases; }

    // Lays out every canvas for the current window size (World::screen()).
    void Layout();

    // ---- presses --------------------------------------------------------------------
    // The handler a press at these window pixels would go to, or null (play area).
    IPointerHandler* Raycast(glm::vec2 i_WindowPixels) const;
    // Of the current frame: the primary pointer went down / up on the play area (no element
    // took it). A press taken by an element reports false for its whole life.
    bool PlayAreaPressed() const { return m_PlayAreaPressed; }
    bool PlayAreaReleased() const { return m_PlayAreaReleased; }
    bool PlayAreaDown() const { return m_PlayAreaDown; }
    // The handler holding the current press, if an element took it.
    IPointerHandler* PressedHandler() const { return m_PressedHandler; }

    // ---- reading the canvas (tools, tests) --------------------------------------------
    // Canvas rect -> window pixels, top-left origin.
    RectF ToWindow(const Canvas& i_Canvas, const RectF& i_CanvasRect) const;
    // Window pixels (top left) -> canvas space of that canvas.
    glm::vec2 ToCanvas(const Canvas& i_Canvas, glm::vec2 i_WindowPixels) const;
    // The alpha an element is drawn with: its CanvasGroups' alphas multiplied (1 without).
    static float GroupAlpha(const GameObject& i_Object);
    // Whether presses can reach it: no CanvasGroup above with interactable or
    // blocksRaycasts false.
    static bool GroupInteractable(const GameObject& i_Object);

    // ---- IWorldSystem / IOverlaySource ----------------------------------------------
    void OnInputPhase() override;
    void OnObjectDestroyed(GameObject* i_Object) override;
    void OnComponentDestroyed(Component* i_Component) override;
    void BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer) override;

private:
    void LayoutTree(RectTransform& io_Rect, const RectF& i_ParentRect, glm::vec2 i_ParentScale);
    IPointerHandler* RaycastTree(GameObject& i_Object, glm::vec2 i_CanvasPoint, bool& io_Blocked) const;

    World& m_World;
    std::vector<Canvas*> m_Canvases;
    IPointerHandler* m_PressedHandler = nullptr;
    Component* m_PressedComponent = nullptr; // the same, for liveness checks
    glm::vec2 m_PressPosition{0.0f};
    glm::vec2 m_LastPosition{0.0f};
    bool m_Dragging = false;
    bool m_PlayAreaPressed = false;
    bool m_PlayAreaReleased = false;
    bool m_PlayAreaDown = false;
};

// Registers the canvas components for templates:
//   RectTransform: "anchorMin", "anchorMax", "pivot" ([x, y] fractions), "anchoredPosition",
//                  "sizeDelta" ([x, y] canvas units)
//   Canvas:        "referenceResolution" ([w, h]), "matchWidthOrHeight" (0 width .. 1 height),
//                  "sortOrder"
//   CanvasGroup:   "alpha", "interactable", "blocksRaycasts"
//   Image:         "color", "raycastTarget", "sprite" (resource name of a PNG), "cornerRadius",
//                  "preserveAspect", "type" ("Simple" | "Filled"), "fillMethod" ("Radial360" |
//                  "Horizontal"), "fillOrigin" ("Top" | "Right" | "Bottom" | "Left"),
//                  "fillAmount", "fillClockwise", "desaturate"
//   Text:          "color", "raycastTarget", "text", "fontSize", "fontSizeMin", "autoSize",
//                  "wrap", "alignX", "alignY" ("Start" | "Center" | "End"), "outlineColor",
//                  "outlineWidth", "shadowColor", "shadowOffset"
//   Button:        "interactable", "targetGraphic" (ref), "normalColor", "pressedColor",
//                  "disabledColor"
void RegisterUiComponents();

} // namespace vx
