#include "app/lib/UiDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/DumpDescribed.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ui/MenuManagerBase.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Voxloop
{

namespace
{
using Json = nlohmann::ordered_json;

// Pixels to the hundredth and alphas to the ten-thousandth: below what anyone reads, and it
// keeps float noise of the layout out of the text.
double Rounded(double i_Value, double i_Steps)
{
    const double r = std::round(i_Value * i_Steps) / i_Steps;
    return r == 0.0 ? 0.0 : r; // no "-0.0"
}

template <class T>
T* EnabledComponent(const vx::GameObject& i_Object)
{
    for (const auto& c : i_Object.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->Enabled() && !c->IsPendingDestroy())
            return t;
    return nullptr;
}

const vx::IDumpDescribed* Described(const vx::GameObject& i_Object)
{
    for (const auto& c : i_Object.Components())
        if (auto* d = dynamic_cast<const vx::IDumpDescribed*>(c.get());
            d && c->Enabled() && !c->IsPendingDestroy())
            return d;
    return nullptr;
}

// A canvas inside another canvas's tree is listed under its own canvas, once.
bool HasOwnCanvas(const vx::GameObject& i_Object)
{
    return EnabledComponent<vx::Canvas>(i_Object) != nullptr;
}

void DumpTree(const vx::CanvasSystem& i_Canvases, const vx::Canvas& i_Canvas, const vx::GameObject& i_Object,
              std::string& io_Path, Json& io_Elements)
{
    if (!i_Object.ActiveInHierarchy())
        return;
    const std::size_t parentLength = io_Path.size();
    if (!io_Path.empty())
        io_Path += '/';
    io_Path += i_Object.Name();

    const vx::IDumpDescribed* described = Described(i_Object);
    if (const vx::RectTransform* rect = i_Object.GetComponent<vx::RectTransform>())
    {
        const vx::Graphic* graphic = EnabledComponent<vx::Graphic>(i_Object);
        const vx::Button* button = EnabledComponent<vx::Button>(i_Object);
        const vx::Text* text = EnabledComponent<vx::Text>(i_Object);
        double alpha = vx::CanvasSystem::GroupAlpha(i_Object);
        if (graphic)
            alpha *= graphic->color().a * graphic->blockTint().a;
        alpha = Rounded(alpha, 10000.0);
        if (alpha > 0.0)
        {
            const char* kind = described ? described->DumpKind() : nullptr;
            if (!kind)
                kind = button                                  ? "button"
                       : text                                  ? "text"
                       : EnabledComponent<vx::Image>(i_Object) ? "image"
                                                               : "group";
            const vx::RectF r = i_Canvases.ToWindow(i_Canvas, rect->CanvasRect());
            Json e;
            e["path"] = io_Path;
            e["kind"] = kind;
            e["rect"] = Json::array({Rounded(r.x, 100.0), Rounded(r.y, 100.0), Rounded(r.width, 100.0),
                                     Rounded(r.height, 100.0)});
            e["text"] = text ? Json(text->text()) : Json(nullptr);
            e["alpha"] = alpha;
            e["interactable"] =
                button ? button->IsInteractable() : described && described->DumpInteractable();
            const std::optional<bool> on = described ? described->DumpOn() : std::nullopt;
            e["on"] = on ? Json(*on) : Json(nullptr);
            io_Elements.push_back(std::move(e));
        }
    }
    // Children of an invisible element may still show (a transparent holder of visible parts).
    const bool container = described && described->IsDumpContainer();
    std::string below;
    std::string& childPath = container ? below : io_Path;
    for (const vx::Transform* child : i_Object.transform()->Children())
        if (!HasOwnCanvas(*child->gameObject()))
            DumpTree(i_Canvases, i_Canvas, *child->gameObject(), childPath, io_Elements);
    io_Path.resize(parentLength);
}
} // namespace

std::string UiDumpJson(vx::World& io_World, double i_Time)
{
    vx::CanvasSystem& canvases = vx::CanvasSystem::Of(io_World);
    // Tweens may have moved things since the input phase laid the canvas out.
    canvases.Layout();

    Json dump;
    dump["time"] = Rounded(i_Time, 1000000.0);
    Json open = Json::array();
    if (!TavroGamesSDKSlim::MenuManager::IsInstanceNull())
        for (const std::string& name : TavroGamesSDKSlim::MenuManager::Instance()->OpenScreens())
            open.push_back(name);
    dump["open_screens"] = std::move(open);
    Json elements = Json::array();
    std::string path;
    for (const vx::Canvas* canvas : canvases.Canvases())
    {
        const vx::GameObject& root = *canvas->gameObject();
        if (!root.ActiveInHierarchy())
            continue;
        // A canvas of its own inside another tree (a screen that carries one) is an element
        // itself; a top-level canvas is the whole window and starts paths at its children.
        if (root.transform()->Parent())
            DumpTree(canvases, *canvas, root, path, elements);
        else
            for (const vx::Transform* child : root.transform()->Children())
                if (!HasOwnCanvas(*child->gameObject()))
                    DumpTree(canvases, *canvas, *child->gameObject(), path, elements);
    }
    dump["elements"] = std::move(elements);
    return dump.dump(2) + "\n";
}

} // namespace Voxloop
