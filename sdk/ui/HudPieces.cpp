// Sections:
//   progress bar      open, close, fill
//   tap marker        the pop and fade of one marker
//   confetti          strips thrown and falling
#include "sdk/ui/HudPieces.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "sdk/core/StorageManager.h"

#include <glm/common.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace TavroGamesSDKSlim
{

// ---- progress bar ---------------------------------------------------------------------------

void ProgressBar::Open()
{
    gameObject()->SetActive(true);
}

void ProgressBar::Close()
{
    gameObject()->SetActive(false);
}

void ProgressBar::SetProgress(float i_Progress)
{
    // The value is passed on without clamping, so callers should give 0 to 1. Inverted, a progress
    // of 0.25 fills 0.75 of the image.
    if (vx::Image* image = ProgressBarImage.Get())
        image->SetFillAmount(InvertProgress ? 1.0f - i_Progress : i_Progress);
}

// ---- tap marker -------------------------------------------------------------------------------

void TapMarker::Show(glm::vec2 i_AnchoredPosition)
{
    vx::Image* image = m_Image.Get();
    // A negative value means not read yet. The image's alpha is taken just once, because Step
    // overwrites it: reading it again during a fade would make the next marker start fainter.
    if (image && m_StartAlpha < 0.0f)
        m_StartAlpha = image->color().a;
    if (auto* rect = gameObject()->GetComponent<vx::RectTransform>())
        rect->SetAnchoredPosition(i_AnchoredPosition);
    gameObject()->SetActive(true);
    // The old run must end before the new one starts, or its completion would hide the marker
    // midway through the new showing.
    m_Tween.Kill();
    Step(0.0f);
    TapMarker* self = this;
    m_Tween = vx::Tweens::Float(0.0f, 1.0f, m_Duration, [self](float i_T) { self->Step(i_T); })
                  .SetEase(vx::EaseType::Linear)
                  .SetRealtime(true)
                  .SetTarget(this)
                  .OnComplete([self] { self->gameObject()->SetActive(false); });
}

void TapMarker::Step(float i_T)
{
    // A quick pop to full size, then a slower grow and fade.
    const float pop = glm::min(i_T / 0.2f, 1.0f);
    const float out = glm::max((i_T - 0.2f) / 0.8f, 0.0f);
    // With m_EndScale 1.8 the scale runs from 0.5 at the start to 1 at i_T 0.2, 1.4 at 0.6, where
    // half the alpha is gone, and 1.8 at the end, fully transparent.
    const float scale = 0.5f + 0.5f * pop + (m_EndScale - 1.0f) * out;
    transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    if (vx::Image* image = m_Image.Get())
    {
        glm::vec4 color = image->color();
        color.a = m_StartAlpha * (1.0f - out);
        image->SetColor(color);
    }
}

// ---- confetti ---------------------------------------------------------------------------------

namespace
{
// The burst's own generator: confetti must not move the game's random sequence.
struct Lcg
{
    std::uint32_t state = 0x9E3779B9u;
    float Next() // 0..1
    {
        // The unsigned product wraps at 32 bits, which is the generator's modulus. The top 24 bits
        // fit a float exactly, so the result can be 0 but stays below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float i_Min, float i_Max) { return i_Min + (i_Max - i_Min) * Next(); }
};
constexpr float k_Gravity = -1400.0f; // canvas units per second squared
} // namespace

void ConfettiBurst::Awake()
{
    // The screen's enable step may have played the burst before it woke.
    if (!IsPlaying())
    {
        Collect();
        HideAll();
    }
}

void ConfettiBurst::Collect()
{
    // Step moves and fades the strips, so a second pass would take positions and alphas from
    // mid-flight as the starting ones.
    if (m_Collected)
        return;
    m_Collected = true;
    // Starts from the same state for each burst, so the same children in the same order get the
    // same throws. An extra draw in the loop would shift the later ones.
    Lcg random;
    vx::Transform* own = transform();
    for (std::size_t i = 0; i < own->ChildCount(); ++i)
    {
        vx::GameObject* child = own->Child(i)->gameObject();
        if (!child->GetComponent<vx::Image>())
            continue;
        Piece piece;
        piece.object = vx::Handle<vx::GameObject>(child);
        if (auto* rect = child->GetComponent<vx::RectTransform>())
            piece.start = rect->anchoredPosition();
        piece.velocity = {random.Range(-260.0f, 260.0f), random.Range(200.0f, 700.0f)};
        piece.spin = random.Range(-540.0f, 540.0f);
        piece.sway = random.Range(0.0f, 6.28f);
        piece.alpha = child->GetComponent<vx::Image>()->color().a;
        m_Pieces.push_back(piece);
    }
}

void ConfettiBurst::OnDisable()
{
    m_Tween.Kill();
    HideAll();
}

void ConfettiBurst::HideAll()
{
    for (const Piece& piece : m_Pieces)
        if (vx::GameObject* go = piece.object.Get())
            go->SetActive(false);
}

void ConfettiBurst::Play()
{
    Collect();
    m_Tween.Kill();
    for (const Piece& piece : m_Pieces)
        if (vx::GameObject* go = piece.object.Get())
            go->SetActive(true);
    // Puts the strips back at the start of their paths with full alpha, so the end of the last
    // burst does not flash up.
    Step(0.0f);
    ConfettiBurst* self = this;
    m_Tween = vx::Tweens::Float(0.0f, 1.0f, m_Duration, [self](float i_T) { self->Step(i_T); })
                  .SetEase(vx::EaseType::Linear)
                  .SetRealtime(true)
                  .SetTarget(this)
                  .OnComplete([self] { self->HideAll(); });
}

void ConfettiBurst::Step(float i_T)
{
    const float t = i_T * m_Duration;
    // Full alpha until three quarters of the run, then a straight fall to 0: at i_T 0.875 it is
    // 0.5.
    const float fade = glm::clamp((1.0f - i_T) / 0.25f, 0.0f, 1.0f);
    for (const Piece& piece : m_Pieces)
    {
        vx::GameObject* go = piece.object.Get();
        if (!go)
            continue;
        // Worked out from the start position and elapsed seconds alone, so uneven frames add up no
        // error. A strip thrown upward at 700 peaks after 0.5 s, 175 units up, then falls. The
        // sine shifts it sideways by up to 40 units, already at t 0.
        const glm::vec2 p = piece.start + piece.velocity * t +
                            glm::vec2(40.0f * std::sin(piece.sway + 5.0f * t), 0.5f * k_Gravity * t * t);
        if (auto* rect = go->GetComponent<vx::RectTransform>())
            rect->SetAnchoredPosition(p);
        go->transform()->SetLocalEuler({0.0f, 0.0f, piece.spin * t});
        if (auto* image = go->GetComponent<vx::Image>())
        {
            glm::vec4 color = image->color();
            color.a = piece.alpha * fade;
            image->SetColor(color);
        }
    }
}

} // namespace TavroGamesSDKSlim
