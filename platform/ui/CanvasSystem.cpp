#include "platform/ui/CanvasSystem.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/IRenderer.h"
#include "platform/render/OverlayList.h"
#include "platform/render/PngTexture.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <typeinfo>

namespace vx
{

CanvasSystem::CanvasSystem(World& io_World) : m_World(io_World)
{
    m_Fading.reserve(16);
}

CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::Of(World& io_World)
{
    if (CanvasSystem* existing = io_World.FindService<CanvasSystem>())
        return *existing;
    // Routing reads the frame InputSystem builds in the same phase: it must be in the
    // world's systems first, whoever asks for the canvas first.
    InputSystem::Of(io_World);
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

namespace
{
struct UiParts
{
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr; // a nested canvas: laid out, drawn and hit as its own tree
};

// One pass by exact type: cheaper than a GetComponent (a failed dynamic_cast per component)
// for each, on every object of every canvas, twice a frame.
UiParts FindParts(const GameObject& i_Object)
{
    UiParts parts;
    for (const auto& c : i_Object.Components())
    {
        if (c->IsPendingDestroy())
            continue;
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform))
            parts.rect = static_cast<RectTransform*>(c.get());
        else if (type == typeid(CanvasGroup))
            parts.group = static_cast<CanvasGroup*>(c.get());
        else if (type == typeid(Canvas))
            parts.canvas = static_cast<Canvas*>(c.get());
    }
    return parts;
}

} // namespace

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
            if (const GameObject& go = *t->Child(i)->gameObject(); go.ActiveSelf())
                if (const UiParts child = FindParts(go); child.rect && !child.canvas)
                    LayoutTree(*child.rect, root->CanvasRect(), glm::vec2(1.0f));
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
    // Hidden subtrees (closed screens, pooled pieces) keep their last rects: they are laid out
    // again once shown, before anything draws or hits them.
    Transform* t = io_Rect.transform();
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        if (const GameObject& go = *t->Child(i)->gameObject(); go.ActiveSelf())
            if (const UiParts child = FindParts(go); child.rect && !child.canvas)
                LayoutTree(*child.rect, rect, scale);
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

// ---- Presses --------------------------------------------------------------------------------

namespace
{
// Edges included, so a press on the seam between two buttons lands on one of them.
bool Contains(const RectF& i_Rect, glm::vec2 i_Point)
{
    return i_Point.x >= i_Rect.x && i_Point.x <= i_Rect.x + i_Rect.width && i_Point.y >= i_Rect.y &&
           i_Point.y <= i_Rect.y + i_Rect.height;
}
} // namespace

bool CanvasSystem::RaycastTree(GameObject& i_Object, const GameObject* i_Root, glm::vec2 i_CanvasPoint,
                               bool i_Interactable, Hit& o_Hit) const
{
    if (!i_Object.ActiveSelf())
        return false;
    const UiParts parts = FindParts(i_Object);
    if (parts.canvas && &i_Object != i_Root)
        return false;
    const RectTransform* rect = parts.rect;
    const CanvasGroup* group = parts.group;
    bool interactable = i_Interactable;
    if (group)
    {
        if (!group->blocksRaycasts())
            return false; // the whole subtree lets presses through
        interactable = interactable && group->interactable();
    }
    // Children are drawn over their parent, the last child over the others: ask them first.
    Transform* t = i_Object.transform();
    for (std::size_t i = t->ChildCount(); i-- > 0;)
        if (RaycastTree(*t->Child(i)->gameObject(), i_Root, i_CanvasPoint, interactable, o_Hit))
            return true;

    if (!rect || !Contains(rect->CanvasRect(), i_CanvasPoint))
        return false;
    for (const auto& c : i_Object.Components())
    {
        if (c->IsPendingDestroy())
            continue;
        auto* handler = dynamic_cast<IPointerHandler*>(c.get());
        if (!handler || !handler->IsPointerTarget())
            continue;
        if (!interactable)
        {
            // A group switched off: its buttons still cover the play area.
            o_Hit.blocked = true;
            return true;
        }
        o_Hit.handler = handler;
        o_Hit.component = c.get();
        return true;
    }
    return false;
}

CanvasSystem::Hit CanvasSystem::RaycastAt(glm::vec2 i_WindowPixels) const
{
    Hit hit;
    for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it)
    {
        Canvas* canvas = *it;
        GameObject* root = canvas->gameObject();
        if (!root->ActiveInHierarchy())
            continue;
        const glm::vec2 point = ToCanvas(*canvas, i_WindowPixels);
        // The canvas's own ancestors may hold groups too.
        bool interactable = true;
        bool reachable = true;
        for (const Transform* p = root->transform()->Parent(); p; p = p->Parent())
            if (const CanvasGroup* g = p->gameObject()->GetComponent<CanvasGroup>())
            {
                reachable = reachable && g->blocksRaycasts();
                interactable = interactable && g->interactable();
            }
        if (reachable && RaycastTree(*root, root, point, interactable, hit))
            return hit;
    }
    return hit;
}

IPointerHandler* CanvasSystem::Raycast(glm::vec2 i_WindowPixels) const
{
    return RaycastAt(i_WindowPixels).handler;
}

bool CanvasSystem::PressedAlive() const
{
    const Component* c = m_PressedComponent.Get();
    return c && c->gameObject()->ActiveInHierarchy();
}

PointerEventData CanvasSystem::EventAt(glm::vec2 i_Position) const
{
    PointerEventData e;
    e.pointerId = 0;
    e.position = i_Position;
    e.pressPosition = m_PressPosition;
    e.delta = i_Position - m_LastPosition;
    e.dragging = m_Dragging;
    e.clickCount = 1;
    return e;
}

void CanvasSystem::OnInputPhase()
{
    Layout();
    m_PlayAreaPressed = false;
    m_PlayAreaReleased = false;
    const InputFrame& frame = InputSystem::Of(m_World).Frame();
    const glm::vec2 position = frame.pointerPosition;

    // A handler whose object went away or was hidden lets go without being called again.
    if (m_PressedHandler && !PressedAlive())
    {
        m_PressedHandler = nullptr;
        m_PressedComponent.Reset();
        m_Dragging = false;
    }

    if (frame.pointerPressed)
    {
        m_PressPosition = position;
        m_LastPosition = position;
        m_Dragging = false;
        const Hit hit = RaycastAt(position);
        m_PressedHandler = hit.handler;
        m_PressedComponent.Reset(hit.component);
        if (hit.handler)
            hit.handler->OnPointerDown(EventAt(position));
        else if (!hit.blocked)
        {
            m_PlayAreaPressed = true;
            m_PlayAreaDown = true;
        }
    }

    if (m_PressedHandler && frame.pointerDown && position != m_LastPosition)
    {
        if (!m_Dragging && glm::length(position - m_PressPosition) >= k_DragThreshold)
        {
            m_Dragging = true;
            m_PressedHandler->OnBeginDrag(EventAt(position));
        }
        if (m_Dragging && PressedAlive())
            m_PressedHandler->OnDrag(EventAt(position));
        m_LastPosition = position;
    }

    if (frame.pointerReleased)
    {
        if (m_PressedHandler && PressedAlive())
        {
            IPointerHandler* handler = m_PressedHandler;
            const Component* component = m_PressedComponent.Get();
            const PointerEventData e = EventAt(position);
            if (m_Dragging)
                handler->OnEndDrag(e);
            if (PressedAlive())
                handler->OnPointerUp(e);
            // Handlers may destroy or hide themselves in any of these calls.
            const RectTransform* rect =
                PressedAlive() ? component->gameObject()->GetComponent<RectTransform>() : nullptr;
            if (rect)
            {
                const Canvas* canvas = nullptr;
                for (const Transform* p = rect->transform(); p && !canvas; p = p->Parent())
                    canvas = p->gameObject()->GetComponent<Canvas>();
                if (canvas && Contains(rect->CanvasRect(), ToCanvas(*canvas, position)))
                    handler->OnPointerClick(e);
            }
        }
        else if (m_PlayAreaDown)
            m_PlayAreaReleased = true;
        m_PressedHandler = nullptr;
        m_PressedComponent.Reset();
        m_Dragging = false;
        m_PlayAreaDown = false;
    }
    if (!frame.pointerDown && !frame.pointerReleased)
        m_PlayAreaDown = false;

    // After routing, so a press's fade starts in its own frame.
    for (std::size_t i = 0; i < m_Fading.size();)
    {
        Button* b = m_Fading[i].Get();
        if (b && b->AdvanceFade(frame.unscaledDeltaTime))
            ++i;
        else
            m_Fading.erase(m_Fading.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CanvasSystem::AddFading(Button* i_Button)
{
    for (const Handle<Button>& h : m_Fading)
        if (h.RawPtr() == i_Button && h.Get())
            return;
    m_Fading.emplace_back(i_Button);
}

void CanvasSystem::OnObjectDestroyed(GameObject* i_Object)
{
    (void)i_Object; // the press handle sees destroyed components by itself
}

void CanvasSystem::OnComponentDestroyed(Component* i_Component)
{
    if (i_Component == m_PressedComponent.RawPtr())
    {
        m_PressedComponent.Reset();
        m_PressedHandler = nullptr;
    }
    if (Canvas* canvas = dynamic_cast<Canvas*>(i_Component))
        RemoveCanvas(canvas);
}

// ---- Drawing --------------------------------------------------------------------------------

TextureId CanvasSystem::SpriteTexture(const std::string& i_Name)
{
    if (auto it = m_Sprites.find(i_Name); it != m_Sprites.end())
        return it->second;
    std::string error;
    TextureId id;
    std::string why;
    AssetStore& assets = m_World.Service<AssetStore>();
    if (!AssetStore::IsValidName(i_Name, &why))
        error = "sprite \"" + i_Name + "\": not a resource name (" + why + ")";
    else if (!assets.Exists(i_Name, ".png"))
        error = assets.PathOf(i_Name, ".png") + ": sprite \"" + i_Name +
                "\" not found; expected a PNG file there";
    else
        id = LoadPngTexture(m_World.Service<RenderResources>(), assets.PathOf(i_Name, ".png"), i_Name, error);
    if (!id)
    {
        Log::Warning(error);
        m_SpriteProblems.push_back(std::move(error));
    }
    m_Sprites.emplace(i_Name, id);
    return id;
}

namespace
{

eTextAlign ToAlign(eTextAnchor i_Anchor)
{
    switch (i_Anchor)
    {
    case eTextAnchor::Start:
        return eTextAlign::Start;
    case eTextAnchor::Center:
        return eTextAlign::Center;
    case eTextAnchor::End:
        return eTextAlign::End;
    }
    return eTextAlign::Center;
}

eFillOrigin ToOrigin(eImageFillOrigin i_Origin)
{
    switch (i_Origin)
    {
    case eImageFillOrigin::Top:
        return eFillOrigin::Top;
    case eImageFillOrigin::Right:
        return eFillOrigin::Right;
    case eImageFillOrigin::Bottom:
        return eFillOrigin::Bottom;
    case eImageFillOrigin::Left:
        return eFillOrigin::Left;
    }
    return eFillOrigin::Top;
}

// The largest whole pixel size, between the minimum and the preferred one, at which the text
// fits its rect (the minimum when nothing fits).
float FitFontSize(std::string_view i_Text, float i_Preferred, float i_Min, const RectF& i_Rect, bool i_Wrap,
                  const IGlyphMetrics& i_Metrics)
{
    auto fits = [&](float i_Size)
    {
        const glm::vec2 block = LayoutText(i_Text, i_Size, i_Wrap ? i_Rect.width : 0.0f, i_Metrics);
        return block.x <= i_Rect.width + 0.5f && block.y <= i_Rect.height + 0.5f;
    };
    if (fits(i_Preferred))
        return i_Preferred;
    float lo = std::floor(std::min(i_Min, i_Preferred));
    float hi = std::floor(i_Preferred);
    if (!fits(lo))
        return std::min(i_Min, i_Preferred);
    while (hi - lo > 1.0f)
    {
        const float mid = std::floor((lo + hi) * 0.5f);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

void CanvasSystem::DrawTree(GameObject& i_Object, const GameObject* i_Root, float i_Scale,
                            float i_WindowHeight, float i_Alpha, OverlayList& io_Overlay,
                            const IRenderer* i_Renderer)
{
    if (!i_Object.ActiveSelf())
        return;
    const UiParts parts = FindParts(i_Object);
    if (parts.canvas && &i_Object != i_Root)
        return;
    float alpha = i_Alpha;
    if (parts.group)
        alpha *= parts.group->alpha();
    if (alpha <= 0.0f)
        return; // nothing below can show

    if (parts.rect)
    {
        const RectF& c = parts.rect->CanvasRect();
        const RectF rect{c.x * i_Scale, i_WindowHeight - (c.y + c.height) * i_Scale, c.width * i_Scale,
                         c.height * i_Scale};
        for (const auto& component : i_Object.Components())
        {
            Component* raw = component.get();
            if (raw == parts.rect || raw == parts.group || !raw->Enabled() || raw->IsPendingDestroy())
                continue;
            // Exact types first: a failed dynamic_cast on every component costs more than drawing.
            const std::type_info& type = typeid(*raw);
            Image* image = type == typeid(Image) ? static_cast<Image*>(raw) : nullptr;
            Text* text = type == typeid(Text) ? static_cast<Text*>(raw) : nullptr;
            if (!image && !text)
            {
                if (!dynamic_cast<Graphic*>(raw))
                    continue;
                image = dynamic_cast<Image*>(raw);
                text = image ? nullptr : dynamic_cast<Text*>(raw);
            }
            const Graphic* graphic = image ? static_cast<Graphic*>(image) : text;
            if (!graphic)
                continue;
            glm::vec4 color = graphic->color() * graphic->blockTint();
            color.a *= alpha;
            if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
                continue;
            if (image)
            {
                OverlayCommand* cmd = DrawImage(*image, rect, color, i_Scale, io_Overlay);
                // A turn about the canvas's z (counter-clockwise, y up) shows as a clockwise
                // turn on the y-down screen; tilts about x and y have no 2D look.
                const glm::quat& q = i_Object.transform()->LocalRotation();
                if (cmd && q.z != 0.0f)
                    cmd->rotation = -glm::degrees(2.0f * std::atan2(q.z, q.w));
            }
            else
                DrawText(*text, rect, color, alpha, i_Scale, io_Overlay, i_Renderer);
        }
    }
    Transform* t = i_Object.transform();
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        DrawTree(*t->Child(i)->gameObject(), i_Root, i_Scale, i_WindowHeight, alpha, io_Overlay, i_Renderer);
}

OverlayCommand* CanvasSystem::DrawImage(Image& i_Image, RectF i_Rect, const glm::vec4& i_Color, float i_Scale,
                                        OverlayList& io_Overlay)
{
    TextureId texture;
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (!i_Image.sprite().empty())
    {
        texture = SpriteTexture(i_Image.sprite());
        if (!texture)
            return nullptr; // reported once; drawn as nothing
        if (i_Image.preserveAspect())
            if (const TextureData* data = m_World.Service<RenderResources>().Texture(texture))
                if (data->width > 0 && data->height > 0)
                {
                    const float aspect = static_cast<float>(data->width) / static_cast<float>(data->height);
                    const float w = std::min(i_Rect.width, i_Rect.height * aspect);
                    const float h = w / aspect;
                    i_Rect = RectF{i_Rect.x + (i_Rect.width - w) * 0.5f,
                                   i_Rect.y + (i_Rect.height - h) * 0.5f, w, h};
                }
    }
    const bool filled = i_Image.type() == eImageType::Filled;
    if (filled && i_Image.fillAmount() <= 0.0f)
        return nullptr;
    if (filled && i_Image.fillMethod() == eImageFillMethod::Horizontal)
    {
        // A bar: the shown part of the rect and of the picture.
        const float f = i_Image.fillAmount();
        const bool fromRight = i_Image.fillOrigin() == eImageFillOrigin::Right;
        const float cut = i_Rect.width * (1.0f - f);
        if (fromRight)
            i_Rect.x += cut;
        i_Rect.width -= cut;
        uv.width = f;
        if (fromRight)
            uv.x = 1.0f - f;
    }
    OverlayCommand& cmd = texture ? io_Overlay.AddImage(i_Rect, texture, i_Color)
                                  : io_Overlay.AddRect(i_Rect, i_Color, i_Image.cornerRadius() * i_Scale);
    if (texture)
    {
        cmd.uv = uv;
        cmd.cornerRadius = 0.0f;
    }
    cmd.desaturate = i_Image.Desaturation();
    if (filled && i_Image.fillMethod() == eImageFillMethod::Radial360 && i_Image.fillAmount() < 1.0f)
    {
        cmd.fill = eFillMethod::Radial360;
        cmd.fillAmount = i_Image.fillAmount();
        cmd.fillOrigin = ToOrigin(i_Image.fillOrigin());
        cmd.fillClockwise = i_Image.fillClockwise();
    }
    return &cmd;
}

void CanvasSystem::DrawText(Text& i_Text, const RectF& i_Rect, const glm::vec4& i_Color, float i_Alpha,
                            float i_Scale, OverlayList& io_Overlay, const IRenderer* i_Renderer)
{
    if (i_Text.text().empty())
        return;
    float size = i_Text.fontSize() * i_Scale;
    if (i_Text.autoSize() && i_Renderer)
    {
        Text::FitCache& fit = i_Text.Fit();
        if (fit.revision != i_Text.Revision() || fit.width != i_Rect.width || fit.height != i_Rect.height ||
            fit.preferred != size)
        {
            fit.revision = i_Text.Revision();
            fit.width = i_Rect.width;
            fit.height = i_Rect.height;
            fit.preferred = size;
            fit.size = FitFontSize(i_Text.text(), size, i_Text.fontSizeMin() * i_Scale, i_Rect, i_Text.wrap(),
                                   *i_Renderer);
        }
        size = fit.size;
    }
    OverlayCommand& cmd = io_Overlay.AddText(i_Rect, i_Text.text(), size, i_Color, ToAlign(i_Text.alignX()),
                                             ToAlign(i_Text.alignY()));
    cmd.wrap = i_Text.wrap();
    if (i_Text.shadowColor().a > 0.0f)
    {
        cmd.shadowColor = i_Text.shadowColor();
        cmd.shadowColor.a *= i_Alpha;
        // Canvas y points up, the window's down.
        cmd.shadowOffset = glm::vec2(i_Text.shadowOffset().x, -i_Text.shadowOffset().y) * i_Scale;
    }
    if (i_Text.outlineColor().a > 0.0f && i_Text.outlineWidth() > 0.0f)
    {
        cmd.outlineColor = i_Text.outlineColor();
        cmd.outlineColor.a *= i_Alpha;
        cmd.outlineWidth = i_Text.outlineWidth() * i_Scale;
    }
}

void CanvasSystem::BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer)
{
    // Tweens ran since the input phase: place everything where it is drawn this frame.
    Layout();
    const glm::vec2 window(static_cast<float>(m_World.screen().width),
                           static_cast<float>(m_World.screen().height));
    for (Canvas* canvas : m_Canvases)
    {
        GameObject* root = canvas->gameObject();
        if (!root->ActiveInHierarchy() || !canvas->Enabled())
            continue;
        float alpha = 1.0f;
        for (const Transform* p = root->transform()->Parent(); p; p = p->Parent())
            if (const CanvasGroup* g = p->gameObject()->GetComponent<CanvasGroup>())
                alpha *= g->alpha();
        DrawTree(*root, root, canvas->ScaleFactor(window), window.y, alpha, io_Overlay, i_Renderer);
    }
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
