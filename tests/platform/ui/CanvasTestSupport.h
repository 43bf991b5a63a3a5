// A world with an input system and one canvas at a known window size, and helpers to add
// rect elements and press them, shared by the canvas tests.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{

// Records what the canvas tells it.
class PointerProbe final : public ComponentT<PointerProbe>, public IPointerHandler
{
public:
    std::vector<std::string> events;
    bool target = true;
    bool IsPointerTarget() const override { return target; }
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

class CanvasFixture : public ::testing::Test
{
protected:
    static constexpr float k_Dt = 1.0f / 60.0f;

    CanvasFixture()
    {
        m_World.screen().width = 540;
        m_World.screen().height = 960;
        m_Canvas = AddCanvas("Canvas", 0);
    }

    Canvas* AddCanvas(const std::string& i_Name, int i_SortOrder)
    {
        GameObject* o = m_World.CreateObject(i_Name);
        o->AddComponent<RectTransform>();
        Canvas* c = o->AddComponent<Canvas>();
        c->SetSortOrder(i_SortOrder);
        // Re-join so the new order is sorted in.
        m_Canvases.RemoveCanvas(c);
        m_Canvases.AddCanvas(c);
        return c;
    }

    // An element at a canvas-space rect (bottom-left x, y, size) under i_Parent, anchored at
    // the parent's bottom left.
    GameObject* AddRect(const std::string& i_Name, GameObject* i_Parent, glm::vec2 i_Pos, glm::vec2 i_Size)
    {
        GameObject* o = m_World.CreateObject(i_Name, i_Parent->transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition(i_Pos);
        r->SetSizeDelta(i_Size);
        return o;
    }
    GameObject* Root() { return m_Canvas->gameObject(); }

    // Window pixels of a canvas point (the fixture's canvas scales by 0.5).
    glm::vec2 Px(glm::vec2 i_Canvas) const
    {
        return glm::vec2(i_Canvas.x * 0.5f, 960.0f - i_Canvas.y * 0.5f);
    }
    void Down(glm::vec2 i_Canvas)
    {
        m_Input.InjectMouseDown(Px(i_Canvas));
        m_World.Frame(k_Dt);
    }
    void Move(glm::vec2 i_Canvas)
    {
        m_Input.InjectMouseMove(Px(i_Canvas));
        m_World.Frame(k_Dt);
    }
    void Up(glm::vec2 i_Canvas)
    {
        m_Input.InjectMouseUp(Px(i_Canvas));
        m_World.Frame(k_Dt);
    }

    World m_World;
    InputSystem& m_Input = InputSystem::Of(m_World);
    CanvasSystem& m_Canvases = CanvasSystem::Of(m_World);
    Canvas* m_Canvas = nullptr;
};

} // namespace vx::test
