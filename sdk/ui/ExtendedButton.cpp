// Sections:
//   module                   a child graphic's own disabled look
//   lifecycle and pointer    wake-up, enable/disable, the pointer callbacks and press feedback
//   set-up per showing       Setup, reset, interactivity and the disabled look
//   fading button            the delayed fade-in of ExtendedButton_FadeAnim
#include "sdk/ui/ExtendedButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMaterial.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/SoundManager.h"

namespace TavroGamesSDKSlim
{

namespace
{
// The neutral tint: multiplying an original colour by it gives that colour back.
constexpr glm::vec4 k_White{1.0f};
}

// ---- module ---------------------------------------------------------------------------

void ExtendedButtonModuleBehaviour::Awake()
{
    // A sprite recorded by SetImage is kept, because by the time this wakes the image may already
    // show the disabled sprite.
    if (vx::Image* image = m_Image.Get(); image && !m_HasOriginalSprite)
    {
        m_ImageOriginalSprite = image->sprite();
        m_HasOriginalSprite = true;
    }
}

void ExtendedButtonModuleBehaviour::SetImage(vx::Image* i_Image)
{
    // The new image's present sprite becomes the original, so call this while the image shows its
    // normal look. A null image forgets the old sprite and clears the flag.
    m_Image = vx::Handle<vx::Image>(i_Image);
    m_ImageOriginalSprite = i_Image ? i_Image->sprite() : std::string();
    m_HasOriginalSprite = i_Image != nullptr;
}

void ExtendedButtonModuleBehaviour::SetText(vx::Text* i_Text)
{
    m_Text = vx::Handle<vx::Text>(i_Text);
}

// Applies one look to whichever of the three graphics are set; missing ones are skipped. The state
// is stored last, because the recording step needs to know the look being left.
void ExtendedButtonModuleBehaviour::SetState(eButtonState i_State)
{
    vx::Image* image = m_Image.Get();
    vx::Text* text = m_Text.Get();
    vx::Text* rich = m_RichTexts.Get();
    // Colours are recorded only when leaving the normal look. Recording while disabled would take
    // the tinted colour as the original, and each further call would darken it more.
    if (m_CurrState == eButtonState::Normal)
    {
        if (image)
            m_ImageOriginalColor = image->color();
        if (text)
            m_TextOriginalColor = text->color();
        if (rich)
        {
            m_RichTextsOriginalColor = rich->color();
            m_RichTextsOutlineOriginalColor = rich->outlineColor();
        }
    }
    const bool disabled = i_State == eButtonState::Disabled;
    switch (m_Type)
    {
    case eExtendedButtonModuleType::ColorMultiply:
    {
        // The tint goes on the recorded original, not on the present colour. An original of 0.8
        // with a disabled tint of 0.5 shows 0.4, stays 0.4 if disabled again, and returns to 0.8
        // with white.
        const glm::vec4 tint = disabled ? m_ColorStates.disabledColor : k_White;
        if (image)
            image->SetColor(m_ImageOriginalColor * tint);
        if (text)
            text->SetColor(m_TextOriginalColor * tint);
        if (rich)
        {
            rich->SetColor(m_RichTextsOriginalColor * tint);
            rich->SetOutlineColor(m_RichTextsOutlineOriginalColor * tint);
        }
        break;
    }
    case eExtendedButtonModuleType::ColorSet:
    {
        // Both looks come from the colour block here, so the recorded originals are not used and
        // the outline of the rich text keeps its colour.
        const glm::vec4 color = disabled ? m_ColorStates.disabledColor : m_ColorStates.normalColor;
        if (image)
            image->SetColor(color);
        if (text)
            text->SetColor(color);
        if (rich)
            rich->SetColor(color);
        break;
    }
    case eExtendedButtonModuleType::SpriteSwap:
        if (image)
            image->SetSprite(disabled ? m_DisabledSprite : m_ImageOriginalSprite);
        break;
    }
    m_CurrState = i_State;
}

// ---- lifecycle and pointer --------------------------------------------------------------

void ExtendedButton::Awake()
{
    vx::Button::Awake();
    // An image assigned beforehand wins. Otherwise the target graphic is used, and the cast leaves
    // the handle null when that graphic is not an Image.
    if (!m_OriginalImage.Get())
        m_OriginalImage = vx::Handle<vx::Image>(dynamic_cast<vx::Image*>(targetGraphic()));
    // The named material is built only if code has not supplied a MaterialOverride already.
    if (!m_MaterialOverrideName.empty() && !MaterialOverride)
    {
        MaterialOverride = std::make_shared<vx::UiMaterial>(m_MaterialOverrideName);
        // A screen's enable step runs before its buttons wake and may have set this one up
        // already: take the material over now and show the look it was given.
        if (m_OneTimeSetup)
        {
            // Lowering the flag is what lets firstTimeSetup run again; with it raised the call
            // would return at once and the new material would reach no image.
            m_OneTimeSetup = false;
            firstTimeSetup();
            SetAssetsState(m_CurrState);
        }
    }
    if (!m_OneTimeSetup)
        firstTimeSetup();
}

void ExtendedButton::OnEnable()
{
    vx::Button::OnEnable();
    // ResetState can kill a press tween half way and leave the scale there; this puts it back when
    // the button is its own scale target. Before first-time set-up m_OriginalScale is just its
    // default, so the scene's scale is left alone.
    if (m_OneTimeSetup)
        transform()->SetLocalScale(m_OriginalScale);
}

void ExtendedButton::OnDisable()
{
    vx::Button::OnDisable();
    // A teardown disables everything on its way out: nothing is left to reset then.
    if (IsPendingDestroy() || gameObject()->IsPendingDestroy())
        return;
    // A button that is not set up has nothing to undo. The call is virtual, so a fading button
    // also finishes its pending tweens here.
    if (m_IsSetupFlag && ResetOnDisable)
        ResetState();
}

void ExtendedButton::OnPointerDown(const vx::PointerEventData& i_Event)
{
    vx::Button::OnPointerDown(i_Event);
    DoInputFeedback(true);
    if (OnDownEvent)
        OnDownEvent(i_Event);
    if (onDown)
        onDown();
}

void ExtendedButton::OnPointerUp(const vx::PointerEventData& i_Event)
{
    vx::Button::OnPointerUp(i_Event);
    DoInputFeedback(false);
    if (OnUpEvent)
        OnUpEvent(i_Event);
    if (onUp)
        onUp();
}

void ExtendedButton::OnPointerClick(const vx::PointerEventData& i_Event)
{
    // Checked before the base class runs the listeners, since one of them may make the button
    // non-interactable and the click would then be silent.
    if (IsInteractable())
        SoundManager::Play(eGameSound::ButtonPress);
    vx::Button::OnPointerClick(i_Event);
}

void ExtendedButton::OnBeginDrag(const vx::PointerEventData& i_Event)
{
    if (OnBeginDragEvent)
        OnBeginDragEvent(i_Event);
}

void ExtendedButton::OnDrag(const vx::PointerEventData& i_Event)
{
    if (OnDragEvent)
        OnDragEvent(i_Event);
}

void ExtendedButton::OnEndDrag(const vx::PointerEventData& i_Event)
{
    if (OnEndDragEvent)
        OnEndDragEvent(i_Event);
}

vx::Transform* ExtendedButton::ScaleTarget() const
{
    return m_ScalerTransform ? m_ScalerTransform : transform();
}

// Plays the press or release feedback. The scale part and the haptic each need both the button's
// own switch and the one in the menu settings, and either works without the other.
void ExtendedButton::DoInputFeedback(bool i_Down)
{
    if (!IsInteractable())
        return;
    const MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
    vx::Transform* target = ScaleTarget();
    if (CanDoScaleAnim && menus.ExtendedButtonCanDoScaleAnim)
    {
        // A quick release would otherwise run its tween against the one still playing from the
        // press.
        vx::Tweens::KillByTarget(target);
        const bool punch = menus.ExtendedButtonScaleAnimType == eButtonScaleAnim::Punch;
        glm::vec3 scale = CustomScale;
        // A punch takes an offset, a plain scale tween takes the final size. With a punch scale of
        // 0.1 the punch gets 0.1 and the tween goes to 1.1. CustomScale is passed unchanged in
        // both modes, so its meaning depends on the animation type.
        if (ScaleSizeType != eButtonScaleSizeType::CustomScale)
            scale = glm::vec3(punch ? menus.ExtendedButtonPunchScale : 1.0f + menus.ExtendedButtonPunchScale);
        const float duration = menus.ExtendedButtonPunchScaleDuration;
        if (punch)
        {
            if (i_Down)
                vx::Tweens::PunchScale(target, scale, duration, menus.ExtendedButtonPunchScaleVibrato,
                                       menus.ExtendedButtonPunchScaleElasticity);
            else
                target->SetLocalScale(glm::vec3(1.0f));
        }
        else if (i_Down)
            vx::Tweens::Scale(target, scale, duration).SetEase(menus.ExtendedButtonPunchScaleEaseIn);
        else
            vx::Tweens::Scale(target, glm::vec3(1.0f), duration)
                .SetEase(menus.ExtendedButtonPunchScaleEaseOut);
    }
    // The haptic belongs to the press alone; a release plays none.
    if (i_Down && CanDoHaptics && menus.ExtendedButtonCanDoHaptics)
        PlayPressHaptic();
}

void ExtendedButton::PlayPressHaptic()
{
    // The manager checks the build-wide and the player's switches.
    PlayHaptic(HapticType);
}

// ---- set-up per showing -------------------------------------------------------------------

void ExtendedButton::Setm_IsSetup(bool i_Value)
{
    m_IsSetupFlag = i_Value;
    if (i_Value)
        firstTimeSetup();
}

void ExtendedButton::Setup(ButtonAction i_OnClick, PointerAction i_OnDown, PointerAction i_OnUp,
                           PointerAction i_OnBeginDrag, PointerAction i_OnDrag, PointerAction i_OnEndDrag,
                           InteractivityAction i_OnInteractivityChanged)
{
    if (m_IsSetupFlag)
        return;
    Setm_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDown), std::move(i_OnUp), std::move(i_OnBeginDrag),
              std::move(i_OnDrag), std::move(i_OnEndDrag), std::move(i_OnInteractivityChanged));
    // Comes after SetEvents so that the new interactivity callback hears of it. After a reset the
    // button is non-interactable, so the callback gets true with Manual; if it was interactable
    // already, nothing is raised.
    SetInteractable(true);
}

void ExtendedButton::SetEvents(ButtonAction i_OnClick, PointerAction i_OnDown, PointerAction i_OnUp,
                               PointerAction i_OnBeginDrag, PointerAction i_OnDrag, PointerAction i_OnEndDrag,
                               InteractivityAction i_OnInteractivityChanged)
{
    // Click listeners add up while the other handlers are replaced, even by empty ones. Calling
    // this twice without ClearHandlers in between runs both click handlers.
    if (i_OnClick)
        onClick.AddFn(std::move(i_OnClick));
    OnDownEvent = std::move(i_OnDown);
    OnUpEvent = std::move(i_OnUp);
    OnBeginDragEvent = std::move(i_OnBeginDrag);
    OnDragEvent = std::move(i_OnDrag);
    OnEndDragEvent = std::move(i_OnEndDrag);
    OnInteractivityChanged.Clear();
    if (i_OnInteractivityChanged)
        OnInteractivityChanged.AddFn(std::move(i_OnInteractivityChanged));
}

// Runs once: records the scale, makes the private material and hands material and colours to the
// modules. Images, modules and colours should be in place before it, as later ones are not picked
// up.
void ExtendedButton::firstTimeSetup()
{
    if (m_OneTimeSetup)
        return;
    m_OneTimeSetup = true;
    m_OriginalScale = transform()->LocalScale();
    if (MaterialOverride)
    {
        // A private copy: greying this button must not grey every button sharing the material.
        MaterialOverride = MaterialOverride->Copy();
        // The main image and the modules share the one copy, so a single change of its
        // desaturation in SetAssetsState greys them together.
        if (vx::Image* image = m_OriginalImage.Get())
            image->SetMaterial(MaterialOverride);
    }
    for (const auto& handle : m_Modules)
    {
        ExtendedButtonModuleBehaviour* module = handle.Get();
        if (!module)
            continue;
        if (module->image() && module->CopyImageMaterialFromParent() && MaterialOverride)
            module->image()->SetMaterial(MaterialOverride);
        // The block is copied, so a later change of the button's colours does not reach the
        // module. It also replaces the colours the module got from its own fields.
        if (module->CopyColorStatesFromParent())
            module->SetColorStates(m_Colors);
    }
}

void ExtendedButton::ClearHandlers()
{
    onClick.Clear();
    OnDownEvent = nullptr;
    OnUpEvent = nullptr;
    OnBeginDragEvent = nullptr;
    OnDragEvent = nullptr;
    OnEndDragEvent = nullptr;
    OnInteractivityChanged.Clear();
}

// Undoes Setup so that the next showing can pass new handlers. First-time set-up is not undone:
// the private material and the recorded scale stay.
void ExtendedButton::ResetState()
{
    m_IsSetupFlag = false;
    // Handlers go before the interactivity change below, so the outgoing owner is not told about
    // the reset.
    ClearHandlers();
    vx::Tweens::KillByTarget(ScaleTarget());
    SetInteractable(false, eButtonInteractivityChangeReason::Reset);
}

void ExtendedButton::SetInteractable(bool i_Value)
{
    SetInteractable(i_Value, eButtonInteractivityChangeReason::Manual);
}

// Switches the button, then its look, then raises the event, so a listener already sees the new
// state.
void ExtendedButton::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason)
{
    const bool was = interactable();
    SetInteractableRaw(i_Value);
    // A reset keeps the present look, so a button that is being hidden does not flash grey. The
    // SetInteractable(true) of the next Setup brings the normal look back.
    if (i_Reason != eButtonInteractivityChangeReason::Reset)
        SetAssetsState(i_Value ? eButtonState::Normal : eButtonState::Disabled);
    // Setting the same value again refreshes the look but raises nothing.
    if (i_Value != was)
        OnInteractivityChanged.Raise(i_Value, i_Reason);
}

// Changes the alpha only, and does nothing without a canvas group. Interactivity is a separate
// matter, which is why the fading button sets both.
void ExtendedButton::SetGraphicsVisibility(bool i_Visible)
{
    if (vx::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(i_Visible ? 1.0f : 0.0f);
}

// Gives the modules, the material and the listed graphics the look of the state. Each graphic's
// colour is computed from its recorded original, so the call can be repeated; m_CurrState changes
// last because it decides whether originals are recorded.
void ExtendedButton::SetAssetsState(eButtonState i_State)
{
    for (const auto& module : m_Modules)
        if (module.Get())
            module.Get()->SetState(i_State);
    if (MaterialOverride)
        MaterialOverride->SetFloat(vx::UiMaterial::k_Desaturate, 0.0f);
    glm::vec4 tint = k_White;
    if (i_State == eButtonState::Disabled)
    {
        tint = m_Colors.disabledColor;
        if (MaterialOverride)
            MaterialOverride->SetFloat(vx::UiMaterial::k_Desaturate, 1.0f);
    }
    // Originals are recorded only from the normal look, so disabling twice keeps them true.
    const bool record = m_CurrState == eButtonState::Normal;
    // Keeps the colour list parallel to m_Images. Entries recorded earlier survive the resize, and
    // added ones start as white.
    m_ImagesOriginalColors.resize(m_Images.size(), k_White);
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        vx::Image* image = m_Images[i].Get();
        if (!image)
            continue;
        if (record)
            m_ImagesOriginalColors[i] = image->color();
        // The main image's colour is recorded but not tinted; its disabled look comes through the
        // material's desaturation.
        if (image != m_OriginalImage.Get())
            image->SetColor(m_ImagesOriginalColors[i] * tint);
    }
    m_TextsOriginalColors.resize(m_Texts.size(), k_White);
    for (std::size_t i = 0; i < m_Texts.size(); ++i)
    {
        vx::Text* text = m_Texts[i].Get();
        if (!text)
            continue;
        if (record)
            m_TextsOriginalColors[i] = text->color();
        text->SetColor(m_TextsOriginalColors[i] * tint);
    }
    m_RichTextsOriginalColors.resize(m_RichTexts.size(), k_White);
    // The fallback outline is fully transparent, so no outline appears where none was recorded.
    m_RichTextsOutlineOriginalColors.resize(m_RichTexts.size(), glm::vec4(0.0f));
    for (std::size_t i = 0; i < m_RichTexts.size(); ++i)
    {
        vx::Text* text = m_RichTexts[i].Get();
        if (!text)
            continue;
        if (record)
        {
            m_RichTextsOriginalColors[i] = text->color();
            m_RichTextsOutlineOriginalColors[i] = text->outlineColor();
        }
        text->SetColor(m_RichTextsOriginalColors[i] * tint);
        text->SetOutlineColor(m_RichTextsOutlineOriginalColors[i] * tint);
    }
    m_CurrState = i_State;
}

void ExtendedButton::SetOriginalImage(vx::Image* i_Image)
{
    m_OriginalImage = vx::Handle<vx::Image>(i_Image);
}

void ExtendedButton::SetCanvasGroup(vx::CanvasGroup* i_Group)
{
    m_CanvasGroup = vx::Handle<vx::CanvasGroup>(i_Group);
}

void ExtendedButton::AddImage(vx::Image* i_Image)
{
    m_Images.emplace_back(i_Image);
}

void ExtendedButton::AddText(vx::Text* i_Text)
{
    m_Texts.emplace_back(i_Text);
}

// Add modules before first-time set-up if they should take over the button's material or colours.
// One added later still follows the state changes.
void ExtendedButton::AddModule(ExtendedButtonModuleBehaviour* i_Module)
{
    m_Modules.emplace_back(i_Module);
}

// ---- fading button ------------------------------------------------------------------------

namespace
{
// Fade ids live in a band of their own, clear of the small ids the game reserves.
constexpr int k_FadeIdBase = 1 << 24;
} // namespace

std::string ExtendedButton_FadeAnim::FadeDelayID() const
{
    return std::to_string(gameObject()->SlotIndex());
}

// Slot 12 gives "1212". Tweens are not found by this text; they use the integer ids below.
std::string ExtendedButton_FadeAnim::FadeAnimID() const
{
    return FadeDelayID() + FadeDelayID();
}

// Each object owns two neighbouring ids, so buttons in different slots never stop each other's
// tweens. Slot 5 gives 16777216 + 10 = 16777226 for the delay and 16777227 for the fade.
int ExtendedButton_FadeAnim::DelayTweenId() const
{
    return k_FadeIdBase + 2 * static_cast<int>(gameObject()->SlotIndex());
}

int ExtendedButton_FadeAnim::FadeTweenId() const
{
    return DelayTweenId() + 1;
}

// Sets the button up unseen and non-interactable, then starts two tweens with the same delay. With
// Delay 2 and Duration 0.5 it becomes tappable at 2, as the fade begins, and is fully visible at
// 2.5.
void ExtendedButton_FadeAnim::Setup(const TweenData& i_TweenData, ButtonAction i_OnClick,
                                    PointerAction i_OnDown, PointerAction i_OnUp, PointerAction i_OnBeginDrag,
                                    PointerAction i_OnDrag, PointerAction i_OnEndDrag,
                                    InteractivityAction i_OnInteractivityChanged)
{
    if (m_IsSetupFlag)
        return;
    Setm_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDown), std::move(i_OnUp), std::move(i_OnBeginDrag),
              std::move(i_OnDrag), std::move(i_OnEndDrag), std::move(i_OnInteractivityChanged));
    // Directly: no look change and no callback while it waits unseen.
    SetInteractableRaw(false);
    // The fade starts from the alpha it finds, so without this a button left visible would have
    // nothing to fade in.
    SetGraphicsVisibility(false);
    ExtendedButton_FadeAnim* self = this;
    vx::Tweens::DelayedCall(
        i_TweenData.Delay, [self] { self->OnFadeAnimDelayCallback(); }, true)
        .SetId(DelayTweenId())
        .SetTarget(this);
    FadeButton(true, i_TweenData, nullptr);
}

// Goes through SetInteractable, so the normal look is applied and the interactivity callback hears
// true with Manual, which Setup held back.
void ExtendedButton_FadeAnim::OnFadeAnimDelayCallback()
{
    SetInteractable(true);
}

// Fades the canvas group to 1 or 0 from its present alpha, after the delay. A fade still running
// on this button is killed first, and its completion is not called.
void ExtendedButton_FadeAnim::FadeButton(bool i_Enable, const TweenData& i_TweenData,
                                         std::function<void()> i_OnComplete)
{
    vx::Tweens::KillById(FadeTweenId());
    vx::CanvasGroup* group = m_CanvasGroup.Get();
    // With nothing to fade the completion is called at once, before this method returns, so
    // callers must be ready for that.
    if (!group)
    {
        if (i_OnComplete)
            i_OnComplete();
        return;
    }
    vx::Tween fade =
        vx::Tweens::Float([group] { return group->alpha(); }, [group](float i_A) { group->SetAlpha(i_A); },
                          i_Enable ? 1.0f : 0.0f, i_TweenData.Duration)
            .SetEase(i_TweenData.Ease)
            .SetDelay(i_TweenData.Delay)
            .SetId(FadeTweenId())
            .SetTarget(group);
    if (i_TweenData.LoopCount > 1)
        fade.SetLoops(i_TweenData.LoopCount);
    if (i_OnComplete)
    {
        // The completion is kept by the button: a tween callback holds only a small capture.
        m_FadeComplete = std::move(i_OnComplete);
        ExtendedButton_FadeAnim* self = this;
        fade.OnComplete(
            [self]
            {
                // Moved out and cleared before the call, because the completion may start another
                // fade that stores its own completion in the same member.
                std::function<void()> done = std::move(self->m_FadeComplete);
                self->m_FadeComplete = nullptr;
                if (done)
                    done();
            });
    }
}

void ExtendedButton_FadeAnim::ResetState()
{
    // The pending steps finish now: interactable, then fully faded; the base reset follows.
    vx::Tweens::CompleteById(DelayTweenId());
    vx::Tweens::CompleteById(FadeTweenId());
    // Comes last because it clears the handlers: a delay completed above can still report the
    // button as interactable to its listener, and this then turns it off.
    ExtendedButton::ResetState();
}

} // namespace TavroGamesSDKSlim
