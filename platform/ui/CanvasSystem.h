// The world's canvas pass, a world system and service:
//   input phase  (after InputSystem's)  lay out every canvas for the window size, then route
//                the frame's primary pointer: a press goes to the top-most element under it
//                that takes presses (an IPointerHandler whose object has a RectTransform);
//                only when none took it does it count as a press on the play area. Up, click
//                and drags go to the element that took the down.
//   Top-most: canvases by sortOrder, highest first; within one, the last drawn (later in the
//   hierarchy, children over their parent) first. A CanvasGroup with blocksRaycasts false
//   hides its subtree from presses; one with interactable false lets its handlers swallow a
//   press without being told of it. A Graphic that is no handler is art: presses pass it.
//   A Canvas inside another canvas's tree is a tree of its own: full-window, drawn and hit in
//   its own sortOrder, not as part of the outer one.
//   render phase lay out again (tweens moved things), then draw every visible graphic of
//                every canvas, in sortOrder and hierarchy order, into the overlay.
// Headless runs do the same layout, routing and overlay building; only the drawing is null.
// Mouse and touch are one: the primary pointer of InputFrame.
// Depends on: platform/core (World), platform/input (InputSystem), platform/render (overlay).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vx
{

class Button;
class Canvas;
struct PointerEventData;
class Component;
class GameObject;
class IGlyphMetrics;
class IPointerHandler;
class Image;
class Text;
class OverlayList;
struct OverlayCommand;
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
    // The handler a press at these window pixels would go to; null for the play area and
    // for a press that a non-interactable group's element would swallow.
    IPointerHandler* Raycast(glm::vec2 i_WindowPixels) const;
    // Of the current frame: the primary pointer went down / up on the play area (no element
    // took it). A press taken by an element reports false for its whole life.
    bool PlayAreaPressed() const { return m_PlayAreaPressed; }
    bool PlayAreaReleased() const { return m_PlayAreaReleased; }
    bool PlayAreaDown() const { return m_PlayAreaDown; }
    // The handler holding the current press, if an element took it and is still alive.
    IPointerHandler* PressedHandler() const { return m_PressedComponent ? m_PressedHandler : nullptr; }
    // Pixels the pointer moves from where it went down before a press becomes a drag.
    static constexpr float k_DragThreshold = 10.0f;

    // A button whose colour block is fading; moved on each input phase until it arrives.
    void AddFading(Button* i_Button);

    // Sprites that could not be loaded, one message each (file and why), in the order met.
    const std::vector<std::string>& SpriteProblems() const { return m_SpriteProblems; }
    // The texture of a sprite resource name, loaded on first use; empty when missing.
    TextureId SpriteTexture(const std::string& i_Name);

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
    struct Hit
    {
        IPointerHandler* handler = nullptr;
        Component* component = nullptr;
        bool blocked = false; // an element swallowed the press without taking it
    };

    void LayoutTree(RectTransform& io_Rect, const RectF& i_ParentRect, glm::vec2 i_ParentScale);
    Hit RaycastAt(glm::vec2 i_WindowPixels) const;
    // True once the press is decided (o_Hit says by whom).
    bool RaycastTree(GameObject& i_Object, const GameObject* i_Root, glm::vec2 i_CanvasPoint,
                     bool i_Interactable, Hit& o_Hit) const;
    bool PressedAlive() const;
    void DrawTree(GameObject& i_Object, const GameObject* i_Root, float i_Scale, float i_WindowHeight,
                  float i_Alpha, OverlayList& io_Overlay, const IRenderer* i_Renderer);
    // The command drawn, or null when nothing is.
    OverlayCommand* DrawImage(Image& i_Image, RectF i_Rect, const glm::vec4& i_Color, float i_Scale,
                              OverlayList& io_Overlay);
    void DrawText(Text& i_Text, const RectF& i_Rect, const glm::vec4& i_Color, float i_Alpha, float i_Scale,
                  OverlayList& io_Overlay, const IRenderer* i_Renderer);
    PointerEventData EventAt(glm::vec2 i_Position) const;

    World& m_World;
    std::vector<Canvas*> m_Canvases;
    IPointerHandler* m_PressedHandler = nullptr;
    Handle<Component> m_PressedComponent; // the same, tested for liveness before each use
    glm::vec2 m_PressPosition{0.0f};
    glm::vec2 m_LastPosition{0.0f};
    bool m_Dragging = false;
    bool m_PlayAreaPressed = false;
    bool m_PlayAreaReleased = false;
    bool m_PlayAreaDown = false;
    std::unordered_map<std::string, TextureId> m_Sprites; // empty id: missing, reported
    std::vector<std::string> m_SpriteProblems;
    std::vector<Handle<Button>> m_Fading;
};

// Registers the canvas components for templates:
//   RectTransform: "anchorMin", "anchorMax", "pivot" ([x, y] fractions), "anchoredPosition",
//                  "sizeDelta" ([x, y] canvas units)
//   Canvas:        "referenceResolution" ([w, h]), "matchWidthOrHeight" (0 width .. 1 height),
//                  "sortOrder"
//   CanvasGroup:   "alpha", "interactable", "blocksRaycasts"
//   Image:         "color", "raycastTarget", "sprite" (resource name of a PNG), "cornerRadius",
//                  "preserveAspect", "imageType" ("Simple" | "Filled"), "fillMethod" ("Radial360" |
//                  "Horizontal"), "fillOrigin" ("Top" | "Right" | "Bottom" | "Left"),
//                  "fillAmount", "fillClockwise", "desaturate"
//   Text:          "color", "raycastTarget", "text", "fontSize", "fontSizeMin", "autoSize",
//                  "wrap", "alignX", "alignY" ("Start" | "Center" | "End"), "outlineColor",
//                  "outlineWidth", "shadowColor", "shadowOffset"
//   Button:        "interactable", "targetGraphic" (ref), "normalColor", "pressedColor",
//                  "disabledColor"
void RegisterUiComponents();

} // namespace vx
