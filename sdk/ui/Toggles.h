// On/off switches: an image pair showing one state each, the switch over an extended button
// (ToggleButton2) and the older one over a plain button whose images slide (ToggleButton).
// Each reports itself to the canvas dump as a toggle with its on state.
// Depends on: ExtendedButton, platform/ui (Button, Image, Text, DumpDescribed).
#pragma once

#include "platform/ui/DumpDescribed.h"
#include "sdk/ui/ExtendedButton.h"

#include <functional>
#include <string>

namespace TavroGamesSDKSlim
{

// A pair of images showing one state each.
class ImageToggle : public vx::ComponentT<ImageToggle>, public vx::IDumpDescribed
{
public:
    friend void RemapFields(ImageToggle&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_State", m_State);
        v("OnImage", OnImage);
        v("OffImage", OffImage);
    }

    vx::Handle<vx::Image> OnImage;
    vx::Handle<vx::Image> OffImage;

    void Set(bool i_State);
    void Toggle() { Set(!m_State); }
    bool State() const { return m_State; }

    // The image pair of a switch above it is that switch's part: only the switch says "toggle".
    const char* DumpKind() const override;
    std::optional<bool> DumpOn() const override { return m_State; }

private:
    bool m_State = false;
};

using ToggleAction = std::function<void(bool)>;

// An on/off switch over an extended button: its title, its image pair, its callback.
class ToggleButton2 : public vx::ComponentT<ToggleButton2>, public vx::IDumpDescribed
{
public:
    friend void RemapFields(ToggleButton2&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_isOn", m_isOn);
    }

    ToggleAction OnToggle;

    void Awake() override;
    void OnEnable() override;
    virtual void Set(const std::string& i_Title, bool i_State, ToggleAction i_Callback);
    virtual void SetState(bool i_Value);
    virtual void OnButtonDown();

    bool IsOn() const { return m_isOn; }
    ExtendedButton* button() const { return m_Button.Get(); }

    const char* DumpKind() const override { return "toggle"; }
    std::optional<bool> DumpOn() const override { return m_isOn; }
    bool DumpInteractable() const override { return m_Button.Get() && m_Button.Get()->IsInteractable(); }
    vx::Text* title() const { return m_Title.Get(); }
    ImageToggle* toggleImage() const { return m_ToggleImage.Get(); }

private:
    void FindRefs();

    vx::Handle<ExtendedButton> m_Button;
    vx::Handle<vx::Text> m_Title;
    vx::Handle<ImageToggle> m_ToggleImage;
    bool m_isOn = false;
};

// The older switch: a plain button, and the image pair slides between two marks.
class ToggleButton : public vx::ComponentT<ToggleButton>, public vx::IDumpDescribed
{
public:
    static constexpr float k_SlideDuration = 0.25f;

    friend void RemapFields(ToggleButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_isOn", m_isOn);
    }

    ToggleAction OnToggle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Set(const std::string& i_Title, bool i_State, ToggleAction i_Callback);
    virtual void SetState(bool i_Value, bool i_Animate);
    virtual void OnButtonDown();

    bool IsOn() const { return m_isOn; }
    vx::Button* button() const { return m_Button.Get(); }

    const char* DumpKind() const override { return "toggle"; }
    std::optional<bool> DumpOn() const override { return m_isOn; }
    bool DumpInteractable() const override { return m_Button.Get() && m_Button.Get()->IsInteractable(); }
    ImageToggle* toggleImage() const { return m_ToggleImage.Get(); }

private:
    void FindRefs();

    vx::Handle<vx::Button> m_Button;
    vx::Handle<vx::Text> m_Title;
    vx::Handle<ImageToggle> m_ToggleImage;
    vx::Handle<vx::GameObject> m_OffPosition;
    vx::Handle<vx::GameObject> m_OnPosition;
    bool m_isOn = false;
};

} // namespace TavroGamesSDKSlim
