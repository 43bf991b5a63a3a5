// The game's tappable control: the plain button (colour block, click listeners) plus press
// feedback (a scale punch or scale in/out and a haptic), raw press/release/drag callbacks, a
// set-up per showing that a reset undoes, an interactivity callback that says why, and a
// disabled look that tints or swaps its graphics (directly or through modules).
// Depends on: platform/ui (Button, Image, Text, CanvasGroup), sdk/core (GameConfig types, the
// sound and haptic managers).
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/core/EaseType.h"
#include "sdk/core/HapticKind.h"
#include "sdk/core/TweenData.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx
{
class Transform;
class UiMaterial;
} // namespace vx

namespace TavroGamesSDKSlim
{

// The look last applied, which is not the same as interactivity: after a reset a button can be
// non-interactable and still look normal.
enum class eButtonState : int
{
    Normal = 0,
    Disabled = 1,
};

// Chooses where the press scale comes from: the menu settings or the button's CustomScale.
enum class eButtonScaleSizeType : int
{
    Default = 0,
    CustomScale = 1,
};

// Tells listeners why interactivity changed. The one-argument SetInteractable passes Manual.
// Reset, passed by ResetState, also keeps SetInteractable from touching the look.
enum class eButtonInteractivityChangeReason : int
{
    Manual = 0,
    Reset = 1,
    RV_Availability = 2,
};

// ColorMultiply tints the recorded original colours, ColorSet writes the block's normal or
// disabled colour over them, and SpriteSwap changes the image's sprite and leaves colours alone.
enum class eExtendedButtonModuleType : int
{
    ColorMultiply = 0,
    ColorSet = 1,
    SpriteSwap = 2,
};

// Both name lists follow the enum values in order, entry 0 naming value 0. A new enumerator needs
// its name at the same position.
inline constexpr std::array<const char*, 2> k_ButtonScaleSizeTypeNames{"Default", "CustomScale"};
inline constexpr std::array<const char*, 3> k_ExtendedButtonModuleTypeNames{"ColorMultiply", "ColorSet",
                                                                            "SpriteSwap"};

using ButtonAction = std::function<void()>;
using PointerAction = std::function<void(const vx::PointerEventData&)>;
using InteractivityAction = std::function<void(bool, eButtonInteractivityChangeReason)>;

// A child graphic's own disabled look: multiplied or set colours, or a swapped sprite.
class ExtendedButtonModuleBehaviour : public vx::ComponentT<ExtendedButtonModuleBehaviour>
{
public:
    friend void RemapFields(ExtendedButtonModuleBehaviour&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Type", m_Type, vx::Enum(k_ExtendedButtonModuleTypeNames));
        v("m_CopyColorStatesFromParent", m_CopyColorStatesFromParent);
        // Only these two colours of the block are read as fields. If m_CopyColorStatesFromParent
        // is on, the parent's whole block replaces them at its first-time set-up.
        v("normalColor", m_ColorStates.normalColor);
        v("disabledColor", m_ColorStates.disabledColor);
        v("disabledSprite", m_DisabledSprite);
        v("m_CopyImageMaterialFromParent", m_CopyImageMaterialFromParent);
        v("m_Image", m_Image);
        v("m_Text", m_Text);
        v("m_RichTexts", m_RichTexts);
    }

    void Awake() override; // the original sprite is the scene's
    // Called by the parent button on each of its look changes; it may be repeated with the same
    // state.
    virtual void SetState(eButtonState i_State);

    eButtonState CurrState() const { return m_CurrState; }
    eExtendedButtonModuleType Type() const { return m_Type; }
    void SetType(eExtendedButtonModuleType i_Type) { m_Type = i_Type; }
    bool CopyColorStatesFromParent() const { return m_CopyColorStatesFromParent; }
    bool CopyImageMaterialFromParent() const { return m_CopyImageMaterialFromParent; }
    const vx::ColorBlock& ColorStates() const { return m_ColorStates; }
    void SetColorStates(const vx::ColorBlock& i_Block) { m_ColorStates = i_Block; }
    void SetDisabledSprite(std::string i_Sprite) { m_DisabledSprite = std::move(i_Sprite); }
    vx::Image* image() const { return m_Image.Get(); }
    void SetImage(vx::Image* i_Image);
    void SetText(vx::Text* i_Text);

private:
    // Besides naming the look, this guards the originals below: they are recorded only while it is
    // Normal.
    eButtonState m_CurrState = eButtonState::Normal;
    eExtendedButtonModuleType m_Type = eExtendedButtonModuleType::ColorMultiply;
    // On by default, so a module with colours of its own must switch this off or lose them.
    bool m_CopyColorStatesFromParent = true;
    vx::ColorBlock m_ColorStates;
    std::string m_DisabledSprite;
    // Applies only if the module has an image and the parent has a MaterialOverride.
    bool m_CopyImageMaterialFromParent = true;
    vx::Handle<vx::Image> m_Image;
    glm::vec4 m_ImageOriginalColor{1.0f};
    std::string m_ImageOriginalSprite;
    // Tells "no sprite recorded yet" apart from an image whose sprite name is empty.
    bool m_HasOriginalSprite = false;
    vx::Handle<vx::Text> m_Text;
    glm::vec4 m_TextOriginalColor{1.0f};
    vx::Handle<vx::Text> m_RichTexts;
    glm::vec4 m_RichTextsOriginalColor{1.0f};
    glm::vec4 m_RichTextsOutlineOriginalColor{0.0f};
};

class ExtendedButton : public vx::ComponentT<ExtendedButton, vx::Button>
{
public:
    friend void RemapFields(ExtendedButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ExtendedButtonFields(v);
    }

    // Has effect only while the matching switch in the menu settings is on too; CanDoHaptics works
    // the same way.
    bool CanDoScaleAnim = true;
    eButtonScaleSizeType ScaleSizeType = eButtonScaleSizeType::Default;
    // Read only with the CustomScale size type. It is an offset for a punch but the final size for
    // a scale tween, so 1.1 suits the tween and 0.1 the punch.
    glm::vec3 CustomScale{1.0f};
    bool CanDoHaptics = true;
    HapticKind HapticType = HapticKind::Selection;
    // When off, handlers survive hiding the button, and a later Setup is ignored until someone
    // calls ResetState.
    bool ResetOnDisable = true;
    // Replaced by a private copy at first-time set-up; "_Desaturate" is 1 while disabled.
    std::shared_ptr<vx::UiMaterial> MaterialOverride;

    // These two run after OnDownEvent and OnUpEvent. SetEvents and ClearHandlers do not touch
    // them, so they stay across resets.
    ButtonAction onDown;
    ButtonAction onUp;
    PointerAction OnDownEvent;
    PointerAction OnUpEvent;
    PointerAction OnBeginDragEvent;
    PointerAction OnDragEvent;
    PointerAction OnEndDragEvent;
    // Raised only on a real change of the value, after the new look is in place. SetEvents clears
    // it first, so listeners added earlier are lost then.
    vx::Event<bool, eButtonInteractivityChangeReason> OnInteractivityChanged;

    // ---- lifecycle and pointer ---------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const vx::PointerEventData& i_Event) override;
    void OnPointerUp(const vx::PointerEventData& i_Event) override;
    // A click that reaches the listeners plays the interface click first.
    void OnPointerClick(const vx::PointerEventData& i_Event) override;
    void OnBeginDrag(const vx::PointerEventData& i_Event) override;
    void OnDrag(const vx::PointerEventData& i_Event) override;
    void OnEndDrag(const vx::PointerEventData& i_Event) override;

    // ---- set-up per showing ------------------------------------------------------------
    // Nothing when already set up: the first handlers stay until ResetState.
    void Setup(ButtonAction i_OnClick = {}, PointerAction i_OnDown = {}, PointerAction i_OnUp = {},
               PointerAction i_OnBeginDrag = {}, PointerAction i_OnDrag = {}, PointerAction i_OnEndDrag = {},
               InteractivityAction i_OnInteractivityChanged = {});
    // Adds the click handler to those already there and replaces all the others. Setup guards
    // against stacking clicks; a direct caller has to clear them itself.
    void SetEvents(ButtonAction i_OnClick, PointerAction i_OnDown, PointerAction i_OnUp,
                   PointerAction i_OnBeginDrag, PointerAction i_OnDrag, PointerAction i_OnEndDrag,
                   InteractivityAction i_OnInteractivityChanged);
    virtual void firstTimeSetup();
    // Handlers off, non-interactable, the look left as it is.
    virtual void ResetState();
    virtual void SetInteractable(bool i_Value);
    // Both overloads are virtual, and the one above forwards here, so overriding this one catches
    // every change except those made with SetInteractableRaw.
    virtual void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason);
    virtual void SetGraphicsVisibility(bool i_Visible);
    // Changes the look only. Interactivity and its event belong to SetInteractable.
    virtual void SetAssetsState(eButtonState i_State);

    bool m_IsSetup() const { return m_IsSetupFlag; }
    void Setm_IsSetup(bool i_Value);
    eButtonState CurrState() const { return m_CurrState; }
    const glm::vec3& OriginalScale() const { return m_OriginalScale; }
    // The transform that press feedback scales: the assigned scaler, or the button's own when none
    // is set. ResetState kills tweens on this same target.
    vx::Transform* ScaleTarget() const;
    vx::CanvasGroup* ButtonCanvasGroup() const { return m_CanvasGroup.Get(); }
    vx::Image* OriginalImage() const { return m_OriginalImage.Get(); }
    void SetOriginalImage(vx::Image* i_Image);
    void SetCanvasGroup(vx::CanvasGroup* i_Group);
    void SetScalerTransform(vx::Transform* i_Transform) { m_ScalerTransform = i_Transform; }
    void AddImage(vx::Image* i_Image);
    void AddText(vx::Text* i_Text);
    void AddModule(ExtendedButtonModuleBehaviour* i_Module);

protected:
    // Kept apart from Fields so that a derived button can list the same fields from its own
    // Fields, as the fading button does. A field added here reaches both.
    template <class V>
    void ExtendedButtonFields(V& v)
    {
        ButtonFields(v);
        v("CanDoScaleAnim", CanDoScaleAnim);
        v("ScaleSizeType", ScaleSizeType, vx::Enum(k_ButtonScaleSizeTypeNames));
        v("CustomScale", CustomScale);
        v("CanDoHaptics", CanDoHaptics);
        v("HapticType", HapticType, vx::Enum(k_HapticKindNames));
        v("ResetOnDisable", ResetOnDisable);
        v("MaterialOverride", m_MaterialOverrideName); // a material of that name
        v("m_Modules", m_Modules);
        v("m_ScalerTransform", m_ScalerTransform);
        v("m_CanvasGroup", m_CanvasGroup);
        v("m_OriginalImage", m_OriginalImage);
        v("m_Images", m_Images);
        v("m_Texts", m_Texts);
        v("m_RichTexts", m_RichTexts);
    }

    void DoInputFeedback(bool i_Down);
    void ClearHandlers();

    // Set once and kept across resets. Awake lowers it for a moment when the named material
    // arrives after set-up.
    bool m_OneTimeSetup = false;
    // Marks one showing: raised by Setup, lowered by ResetState. While it is raised, further Setup
    // calls do nothing.
    bool m_IsSetupFlag = false;
    eButtonState m_CurrState = eButtonState::Normal;
    glm::vec3 m_OriginalScale{1.0f};
    // Read in Awake to build MaterialOverride, and ignored if one was supplied before.
    std::string m_MaterialOverrideName;
    std::vector<vx::Handle<ExtendedButtonModuleBehaviour>> m_Modules;
    vx::Transform* m_ScalerTransform = nullptr;
    vx::Handle<vx::CanvasGroup> m_CanvasGroup;
    vx::Handle<vx::Image> m_OriginalImage;
    std::vector<vx::Handle<vx::Image>> m_Images;
    std::vector<vx::Handle<vx::Text>> m_Texts;
    std::vector<vx::Handle<vx::Text>> m_RichTexts;
    // This list and the three below match their graphics by index, so those lists may grow at the
    // end but must not be reordered or have entries removed.
    std::vector<glm::vec4> m_ImagesOriginalColors;
    std::vector<glm::vec4> m_TextsOriginalColors;
    std::vector<glm::vec4> m_RichTextsOriginalColors;
    std::vector<glm::vec4> m_RichTextsOutlineOriginalColors;

private:
    // The haptic a press plays.
    void PlayPressHaptic();
};

// An extended button that waits, then fades in and becomes tappable (the no-thanks buttons).
class ExtendedButton_FadeAnim : public vx::ComponentT<ExtendedButton_FadeAnim, ExtendedButton>
{
public:
    friend void RemapFields(ExtendedButton_FadeAnim&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ExtendedButtonFields(v);
    }

    using ExtendedButton::Setup;
    // The using line keeps the plain Setup callable, which this overload would otherwise hide. The
    // plain one makes the button tappable at once, with no delay or fade. Both share the set-up
    // flag, so whichever comes first wins.
    void Setup(const TweenData& i_TweenData, ButtonAction i_OnClick = {}, PointerAction i_OnDown = {},
               PointerAction i_OnUp = {}, PointerAction i_OnBeginDrag = {}, PointerAction i_OnDrag = {},
               PointerAction i_OnEndDrag = {}, InteractivityAction i_OnInteractivityChanged = {});
    virtual void OnFadeAnimDelayCallback();
    // Can also fade the button out, with i_Enable false. It changes the alpha alone, so the caller
    // handles interactivity.
    virtual void FadeButton(bool i_Enable, const TweenData& i_TweenData, std::function<void()> i_OnComplete);
    void ResetState() override;

    // The object's engine-wide instance number as text, and that text twice.
    std::string FadeDelayID() const;
    std::string FadeAnimID() const;

private:
    // Always even, as the fade id is this plus one; the pair belongs to this object's slot.
    int DelayTweenId() const;
    int FadeTweenId() const;

    // Holds the completion of the latest fade that was given one, and is emptied just before that
    // completion runs.
    std::function<void()> m_FadeComplete;
};

} // namespace TavroGamesSDKSlim
