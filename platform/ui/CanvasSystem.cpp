#include "platform/ui/CanvasSystem.h"

#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace vx
{

CanvasSystem::CanvasSystem(World& io_World) : m_World(io_World) {}

CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::Of(World& io_World)
{
    if (CanvasSystem* existing = io_World.FindService<CanvasSystem>())
        return *existing;
    auto made = std::make_unique<CanvasSystem>(io_World);
    CanvasSystem& system = *made;
    io_World.SetService(std::move(made));
    io_World.AddSystem(&system);
    return system;
}

void CanvasSystem::AddCanvas(Canvas* i_Canvas)
{
    if (std::find(m_Canvases.begin(), m_Canvases.end(), i_Canvas) != m_Canvases.end())
        return;
    m_Canvases.push_back(i_Canvas);
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
}

void CanvasSystem::RemoveCanvas(Canvas* i_Canvas)
{
    m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), i_Canvas), m_Canvases.end());
}

// ---- Layout ---------------------------------------------------------------------------------

void CanvasSystem::Layout()
{
    const glm::vec2 window(static_cast<float>(m_World.screen().width),
                           static_cast<float>(m_World.screen().height));
    for (Canvas* canvas : m_Canvases)
    {
        const glm::vec2 size = canvas->CanvasSize(window);
        RectTransform* root = canvas->gameObject()->GetComponent<RectTransform>();
        if (!root)
            continue;
        root->SetAnchorMin({0.0f, 0.0f});
        root->SetAnchorMax({0.0f, 0.0f});
        root->SetPivot({0.0f, 0.0f});
        root->SetAnchoredPosition({0.0f, 0.0f});
        root->SetSizeDelta(size);
        root->SetCanvasRect(RectF{0.0f, 0.0f, size.x, size.y});
        Transform* t = canvas->transform();
        for (std::size_t i = 0; i < t->ChildCount(); ++i)
            if (RectTransform* child = t->Child(i)->gameObject()->GetComponent<RectTransform>())
                LayoutTree(*child, root->CanvasRect(), glm::vec2(1.0f));
    }
}

void CanvasSystem::LayoutTree(RectTransform& io_Rect, const RectF& i_ParentRect, glm::vec2 i_ParentScale)
{
    // Children are placed in the parent's unscaled rect, then the accumulated scale is
    // applied about each pivot, so a punched button scales with everything on it.
    const glm::vec2 parentUnscaled(i_ParentRect.width / i_ParentScale.x,
                                   i_ParentRect.height / i_ParentScale.y);
    const RectF local = io_Rect.LocalRect(parentUnscaled);
    const glm::vec3 ownScale = io_Rect.transform()->LocalScale();
    const glm::vec2 scale = i_ParentScale * glm::vec2(ownScale.x, ownScale.y);
    const glm::vec2 pivotLocal(local.x + local.width * io_Rect.pivot().x,
                               local.y + local.height * io_Rect.pivot().y);
    const glm::vec2 pivotCanvas(i_ParentRect.x + pivotLocal.x * i_ParentScale.x,
                                i_ParentRect.y + pivotLocal.y * i_ParentScale.y);
    const glm::vec2 size(local.width * scale.x, local.height * scale.y);
    const RectF rect{pivotCanvas.x - size.x * io_Rect.pivot().x, pivotCanvas.y - size.y * io_Rect.pivot().y,
                     size.x, size.y};
    io_Rect.SetCanvasRect(rect);
    Transform* t = io_Rect.transform();
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        if (RectTransform* child = t->Child(i)->gameObject()->GetComponent<RectTransform>())
            LayoutTree(*child, rect, scale);
}

// ---- Reading --------------------------------------------------------------------------------

RectF CanvasSystem::ToWindow(const Canvas& i_Canvas, const RectF& i_CanvasRect) const
{
    const glm::vec2 window(static_cast<float>(m_World.screen().width),
                           static_cast<float>(m_World.screen().height));
    const float k = i_Canvas.ScaleFactor(window);
    return RectF{i_CanvasRect.x * k, window.y - (i_CanvasRect.y + i_CanvasRect.height) * k,
                 i_CanvasRect.width * k, i_CanvasRect.height * k};
}

glm::vec2 CanvasSystem::ToCanvas(const Canvas& i_Canvas, glm::vec2 i_WindowPixels) const
{
    const glm::vec2 window(static_cast<float>(m_World.screen().width),
                           static_cast<float>(m_World.screen().height));
    const float k = i_Canvas.ScaleFactor(window);
    return glm::vec2(i_WindowPixels.x / k, (window.y - i_WindowPixels.y) / k);
}

float CanvasSystem::GroupAlpha(const GameObject& i_Object)
{
    float alpha = 1.0f;
    for (const Transform* t = i_Object.transform(); t; t = t->Parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
            alpha *= g->alpha();
    return alpha;
}

bool CanvasSystem::GroupInteractable(const GameObject& i_Object)
{
    for (const Transform* t = i_Object.transform(); t; t = t->Parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
            if (!g->interactable() || !g->blocksRaycasts())
                return false;
    return true;
}

// ---- Presses (to be completed: routing) -----------------------------------------------------

IPointerHandler* CanvasSystem::Raycast(glm::vec2 i_WindowPixels) const
{
    (void)i_WindowPixels;
    return nullptr;
}

IPointerHandler* CanvasSystem::RaycastTree(GameObject& i_Object, glm::vec2 i_CanvasPoint,
                                           bool& io_Blocked) const
{
    (void)i_Object;
    (void)i_CanvasPoint;
    (void)io_Blocked;
    return nullptr;
}

void CanvasSystem::OnInputPhase()
{
    Layout();
}

void CanvasSystem::OnObjectDestroyed(GameObject* i_Object)
{
    (void)i_Object;
}

void CanvasSystem::OnComponentDestroyed(Component* i_Component)
{
    if (i_Component == m_PressedComponent)
    {
        m_PressedComponent = nullptr;
        m_PressedHandler = nullptr;
    }
}

void CanvasSystem::BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer)
{
    (void)io_Overlay;
    (void)i_Renderer;
}

// ---- Registration ---------------------------------------------------------------------------

void RegisterUiComponents()
{
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<PlainButton>("Button");
}

VX_COMPONENT_FIELDS(RectTransform)
VX_COMPONENT_FIELDS(Canvas)
VX_COMPONENT_FIELDS(CanvasGroup)
VX_COMPONENT_FIELDS(Image)
VX_COMPONENT_FIELDS(Text)
VX_COMPONENT_FIELDS(PlainButton)

} // namespace vx
