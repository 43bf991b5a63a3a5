// Small pieces the HUD and the play screens are built from: the play area's button, a press blocker, the
// HUD's progress bar, the tap marker that shows at a press
// and fades out by itself, and a burst of confetti strips. Depends on: platform/ui (Image, Text,
// RectTransform), platform/tween (Tween), sdk/ui (ExtendedButton).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "sdk/ui/ExtendedButton.h"

#include <glm/vec2.hpp>

#include <vector>

namespace vx
{
class Transform;
}

namespace TavroGamesSDKSlim
{

// Takes every press on its rect and does nothing with it: the shade behind a modal panel, so
// that a press beside the panel is no tap on the play area below.
class PressBlocker : public vx::ComponentT<PressBlocker>, public vx::IPointerHandler
{
public:
    friend void RemapFields(PressBlocker&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        (void)v;
    }
};

// The HUD's full-window "Input" button: an extended button whose click stays silent, since a
// press on the play area is a tap of the game (the gameplay screen sounds it), not a button.
class PlayAreaButton : public vx::ComponentT<PlayAreaButton, ExtendedButton>
{
public:
    friend void RemapFields(PlayAreaButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ExtendedButtonFields(v);
    }

    void OnPointerClick(const vx::PointerEventData& i_Event) override { vx::Button::OnPointerClick(i_Event); }
};

// A horizontal bar: shown and hidden by Open/Close, filled by SetProgress (from the other end
// with InvertProgress).
class ProgressBar : public vx::ComponentT<ProgressBar>
{
public:
    friend void RemapFields(ProgressBar&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("InvertProgress", InvertProgress);
        v("ProgressBarImage", ProgressBarImage);
    }

    bool InvertProgress = false;
    vx::Handle<vx::Image> ProgressBarImage;

    virtual void Open();
    virtual void Close();
    virtual void SetProgress(float i_Progress);
};

// A marker at a press on the play area: Show pops it in at its place and fades and grows it
// out over m_Duration seconds of real time, then hides it.
class TapMarker : public vx::ComponentT<TapMarker>
{
public:
    friend void RemapFields(TapMarker&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Image", m_Image);
        v("m_Duration", m_Duration, vx::k_Positive);
        v("m_EndScale", m_EndScale, vx::k_Positive);
    }

    void Show(glm::vec2 i_AnchoredPosition);
    bool IsShowing() const { return m_Tween.IsActive(); }

private:
    void Step(float i_T);

    vx::Handle<vx::Image> m_Image;
    float m_Duration = 0.45f;
    float m_EndScale = 1.8f;
    float m_StartAlpha = -1.0f;
    vx::Tween m_Tween;
};

// Confetti: every Image child is a strip that Play throws from the top of the screen, falling,
// swaying and spinning, fading out at the end; seeded by the world, so replays match.
class ConfettiBurst : public vx::ComponentT<ConfettiBurst>
{
public:
    friend void RemapFields(ConfettiBurst&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Duration", m_Duration, vx::k_Positive);
    }

    void Awake() override;
    void OnDisable() override;
    void Play();
    bool IsPlaying() const { return m_Tween.IsActive(); }

private:
    struct Piece
    {
        vx::Handle<vx::GameObject> object;
        glm::vec2 start{0.0f};
        glm::vec2 velocity{0.0f};
        float spin = 0.0f;
        float sway = 0.0f;
        float alpha = 1.0f;
    };
    void Collect();
    void Step(float i_T);
    void HideAll();

    float m_Duration = 2.2f;
    bool m_Collected = false;
    std::vector<Piece> m_Pieces;
    vx::Tween m_Tween;
};

} // namespace TavroGamesSDKSlim
