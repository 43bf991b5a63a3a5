/*
 * Drives the switches, where a click or a Set call ends in SetState. That shows the state on the
 * ImageToggle, stores it in m_isOn and then tells OnToggle. Awake must run first, because it finds
 * the children that the other methods use. Each use checks its reference, so a missing title,
 * image pair or mark skips only that part.
 */
#include "sdk/ui/Toggles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ui/VibrationButton.h"

namespace TavroGamesSDKSlim
{

void ImageToggle::Set(bool i_State)
{
    m_State = i_State;
    if (vx::Image* on = OnImage.Get())
        on->gameObject()->SetActive(i_State);
    if (vx::Image* off = OffImage.Get())
        off->gameObject()->SetActive(!i_State);
}

// The walk starts at this object's own transform, so a switch on the same object counts as well as
// one further up. An image pair below a ToggleButton2 returns null here, while a pair with no
// switch above it reports itself.
const char* ImageToggle::DumpKind() const
{
    for (const vx::Transform* t = transform(); t; t = t->Parent())
    {
        const vx::GameObject* go = t->gameObject();
        if (go->GetComponent<ToggleButton2>() || go->GetComponent<ToggleButton>() ||
            go->GetComponent<VibrationButton>())
            return nullptr;
    }
    return "toggle";
}

// Fields lists only m_isOn, so the references are found by search: the button and images by type,
// the title by the child name "Title".
void ToggleButton2::FindRefs()
{
    if (!m_Button.Get())
        m_Button = vx::Handle<ExtendedButton>(gameObject()->GetComponentInChildren<ExtendedButton>(true));
    if (!m_Title.Get())
        if (vx::GameObject* title = gameObject()->FindChild("Title"))
            m_Title = vx::Handle<vx::Text>(title->GetComponent<vx::Text>());
    if (!m_ToggleImage.Get())
        m_ToggleImage = vx::Handle<ImageToggle>(gameObject()->GetComponentInChildren<ImageToggle>(true));
}

void ToggleButton2::Awake()
{
    FindRefs();
}

void ToggleButton2::OnEnable()
{
    if (ExtendedButton* button = m_Button.Get())
    {
        ToggleButton2* self = this;
        button->Setup([self] { self->OnButtonDown(); });
    }
    // Shows the stored state on the images again, and also calls OnToggle if one is set, so a
    // callback must accept a repeat of the value it already has.
    SetState(m_isOn);
}

void ToggleButton2::Set(const std::string& i_Title, bool i_State, ToggleAction i_Callback)
{
    if (vx::Text* title = m_Title.Get())
        title->SetText(i_Title);
    // The state goes in before the new callback is stored, so the new callback first hears of a
    // later change. A callback left from an earlier Set is still told this value.
    SetState(i_State);
    OnToggle = std::move(i_Callback);
}

void ToggleButton2::SetState(bool i_Value)
{
    if (ImageToggle* images = m_ToggleImage.Get())
        images->Set(i_Value);
    // Stored before the callback runs, so a callback that asks IsOn() gets the new value.
    m_isOn = i_Value;
    if (OnToggle)
        OnToggle(i_Value);
}

void ToggleButton2::OnButtonDown()
{
    SetState(!m_isOn);
}

void ToggleButton::FindRefs()
{
    if (!m_Button.Get())
        m_Button = vx::Handle<vx::Button>(gameObject()->GetComponentInChildren<vx::Button>(true));
    if (!m_Title.Get())
        if (vx::GameObject* title = gameObject()->FindChild("Title"))
            m_Title = vx::Handle<vx::Text>(title->GetComponent<vx::Text>());
    if (!m_ToggleImage.Get())
        m_ToggleImage = vx::Handle<ImageToggle>(gameObject()->GetComponentInChildren<ImageToggle>(true));
    if (!m_OffPosition.Get())
        m_OffPosition = vx::Handle<vx::GameObject>(gameObject()->FindChild("offPosition"));
    if (!m_OnPosition.Get())
        m_OnPosition = vx::Handle<vx::GameObject>(gameObject()->FindChild("onPosition"));
}

void ToggleButton::Awake()
{
    FindRefs();
}

void ToggleButton::OnEnable()
{
    if (vx::Button* button = m_Button.Get())
        button->onClick.Add<&ToggleButton::OnButtonDown>(this);
    SetState(m_isOn, false);
}

void ToggleButton::OnDisable()
{
    // Pairs with the Add in OnEnable. It empties the button's whole click list, so listeners added
    // by others go too.
    if (vx::Button* button = m_Button.Get())
        button->onClick.Clear();
}

void ToggleButton::Set(const std::string& i_Title, bool i_State, ToggleAction i_Callback)
{
    if (vx::Text* title = m_Title.Get())
        title->SetText(i_Title);
    SetState(i_State, false);
    OnToggle = std::move(i_Callback);
}

void ToggleButton::SetState(bool i_Value, bool i_Animate)
{
    // Ends a slide still under way from an earlier change, which would otherwise keep moving the
    // images towards the old mark.
    vx::Tweens::KillByTarget(this);
    ImageToggle* images = m_ToggleImage.Get();
    vx::GameObject* mark = (i_Value ? m_OnPosition : m_OffPosition).Get();
    auto* slider = images ? images->gameObject()->GetComponent<vx::RectTransform>() : nullptr;
    auto* target = mark ? mark->GetComponent<vx::RectTransform>() : nullptr;
    if (slider && target)
    {
        const glm::vec2 to = target->anchoredPosition();
        if (i_Animate)
            vx::Tweens::Vector2([slider] { return slider->anchoredPosition(); },
                                [slider](const glm::vec2& i_P) { slider->SetAnchoredPosition(i_P); }, to,
                                k_SlideDuration)
                .SetEase(EaseType::OutCirc)
                .SetTarget(this);
        else
            slider->SetAnchoredPosition(to);
    }
    // The images and the flag switch at once, even when a slide has only begun or a mark is
    // missing.
    if (images)
        images->Set(i_Value);
    m_isOn = i_Value;
    if (OnToggle)
        OnToggle(i_Value);
}

void ToggleButton::OnButtonDown()
{
    vx::Tweens::KillByTarget(this);
    SetState(!m_isOn, true);
}

} // namespace TavroGamesSDKSlim
