/*
 * Turns a point on the interface into a spot on the icon layer, puts an icon there and builds the
 * tween sequence that moves it. A flight picks its layer with IconLayerFor, measures start and
 * target with PointOnLayer, resets the icon with PlaceIcon and then starts Linear or Burst;
 * Receive plays a scatter from where the icon already is. No state is kept here: the tweens hold
 * raw pointers to the icon and carry it as their target, which is how PlaceIcon ends an earlier
 * flight.
 */
#include "sdk/ui/CollectableFlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/CollectableAnimationData.h"
#include "sdk/ui/CollectableManager.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace TavroGamesSDKSlim::CollectableFlight
{

namespace
{

// Starts at the object itself and climbs, so the nearest canvas wins, not the root one; null when
// no ancestor has one.
vx::Canvas* CanvasAbove(const vx::GameObject& i_Object)
{
    for (const vx::Transform* t = i_Object.transform(); t; t = t->Parent())
        if (vx::Canvas* canvas = t->gameObject()->GetComponent<vx::Canvas>())
            return canvas;
    return nullptr;
}

// The lambdas keep the bare pointer, so the rect must outlive the tween or the tween must be
// killed first.
vx::Tween Size(vx::RectTransform* i_Rect, glm::vec2 i_To, float i_Duration, vx::EaseType i_Ease)
{
    return vx::Tweens::Vector2([i_Rect] { return i_Rect->sizeDelta(); },
                               [i_Rect](glm::vec2 i_V) { i_Rect->SetSizeDelta(i_V); }, i_To, i_Duration)
        .SetEase(i_Ease)
        .SetTarget(i_Rect);
}

// With i_Relative, i_To is an offset from where the icon stands: from (100, 50), an i_To of (0,
// 30) ends at (100, 80). Without it, i_To is the end point itself.
vx::Tween Move(vx::RectTransform* i_Rect, glm::vec2 i_To, float i_Duration, vx::EaseType i_Ease,
               bool i_Relative)
{
    return vx::Tweens::Vector2([i_Rect] { return i_Rect->anchoredPosition(); },
                               [i_Rect](glm::vec2 i_V) { i_Rect->SetAnchoredPosition(i_V); }, i_To,
                               i_Duration)
        .SetEase(i_Ease)
        .SetRelative(i_Relative)
        .SetTarget(i_Rect);
}

// A point of the ring: angle in the limits (or all round), radius in the ring's thickness.
glm::vec2 RingPoint(vx::Random& io_Random, float i_Radius, float i_Thickness, bool i_IsLimitAngle,
                    float i_Min, float i_Max, glm::vec2 i_Offset)
{
    const float degrees = i_IsLimitAngle ? io_Random.Range(i_Min, i_Max) : io_Random.Range(0.0f, 360.0f);
    // Thickness is the share of the radius that is filled, counted inwards from the rim: radius
    // 200 with thickness 0.25 gives 150 to 200, thickness 1 reaches the centre and 0 stays on the
    // rim.
    const float r = io_Random.Range(i_Radius * (1.0f - i_Thickness), i_Radius);
    const float theta = glm::radians(degrees);
    // Angle 0 points right and 90 up. The offset is added last, so it shifts the whole ring
    // without bending the angle limits.
    return glm::vec2(r * std::cos(theta), r * std::sin(theta)) + i_Offset;
}

} // namespace

vx::RectTransform* IconLayerFor(const vx::RectTransform& i_Point)
{
    // A manager without a layer falls through to the canvas search, and the result can still be
    // null when i_Point is on no canvas.
    if (CollectableManager* manager = CollectableManager::InstanceOrNull())
        if (vx::RectTransform* layer = manager->IconLayer())
            return layer;
    vx::Canvas* canvas = CanvasAbove(*i_Point.gameObject());
    return canvas ? canvas->gameObject()->GetComponent<vx::RectTransform>() : nullptr;
}

bool PointOnLayer(const vx::RectTransform& i_Layer, const vx::RectTransform& i_Point, glm::vec2& o_Centre,
                  glm::vec2& o_Size)
{
    const vx::Canvas* from = CanvasAbove(*i_Point.gameObject());
    const vx::Canvas* to = CanvasAbove(*i_Layer.gameObject());
    if (!from || !to)
        return false;
    // The two rects may be on canvases with different scales, so window pixels serve as the common
    // ground between them. On failure above, both outputs are left as they were.
    const vx::CanvasSystem& canvases = vx::CanvasSystem::Current();
    const vx::RectF window = canvases.ToWindow(*from, i_Point.CanvasRect());
    // Window pixels run downwards, canvas units upwards: the corners swap.
    const glm::vec2 low = canvases.ToCanvas(*to, {window.x, window.y + window.height});
    // For a window rect with y 100 and height 40, low comes from y 140 and high from y 100, so
    // high - low is positive.
    const glm::vec2 high = canvases.ToCanvas(*to, {window.x + window.width, window.y});
    // Makes the centre relative to the layer's bottom-left corner, where PlaceIcon anchors. If the
    // layer's rect starts at (-540, -960), canvas point (0, 0) becomes (540, 960).
    const glm::vec2 origin(i_Layer.CanvasRect().x, i_Layer.CanvasRect().y);
    o_Centre = (low + high) * 0.5f - origin;
    o_Size = high - low;
    return true;
}

void PlaceIcon(vx::RectTransform& io_Icon, vx::Image* io_Image, vx::RectTransform& i_Layer,
               glm::vec2 i_Centre, glm::vec2 i_Size)
{
    // A reused icon may still be in flight; its old sequence would go on overwriting the position
    // and size set below.
    vx::Tweens::KillByTarget(&io_Icon);
    vx::Transform* t = io_Icon.transform();
    if (t->Parent() != i_Layer.transform())
        t->SetParent(i_Layer.transform(), false);
    // With both anchors on one corner, the size delta is the icon's real size and the anchored
    // position is the distance from that corner to the pivot, here the middle.
    io_Icon.SetAnchorMin({0.0f, 0.0f});
    io_Icon.SetAnchorMax({0.0f, 0.0f});
    io_Icon.SetPivot({0.5f, 0.5f});
    io_Icon.SetAnchoredPosition(i_Centre);
    io_Icon.SetSizeDelta(i_Size);
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
    if (io_Image)
    {
        // The fade in Receive targets the image, not the rect, so the kill above does not name it.
        // Only alpha is restored; the tint stays.
        vx::Tweens::KillByTarget(io_Image);
        glm::vec4 colour = io_Image->color();
        colour.a = 1.0f;
        io_Image->SetColor(colour);
    }
    // Shown last, so the icon never appears at its previous place or size.
    io_Icon.gameObject()->SetActive(true);
}

vx::Tween Linear(vx::RectTransform& io_Icon, const LinearFlightData& i_Data, glm::vec2 i_Target,
                 glm::vec2 i_TargetSize, vx::TweenCallback i_OnArrive)
{
    vx::RectTransform* rect = &io_Icon;
    const float grow = i_Data.InitialSizeDeltaAmount;
    const float shrink = i_Data.FinalSizeDeltaAmount;
    const float fly = i_Data.FinalAnimData.Duration;
    vx::Tween seq = vx::Tweens::Sequence().SetTarget(rect);
    // Append starts a new step and Join runs beside the step just appended. With 0.2 s to grow,
    // 0.1 s to shrink and 0.5 s to fly, the callback comes at 0.8 s. The drift is relative, the
    // final move absolute; its target is fixed at this call, so a counter that moves meanwhile is
    // not followed.
    seq.Append(Size(rect, {grow, grow}, i_Data.InitialSizeDeltaDuration, i_Data.InitialSizeDeltaEase))
        .Join(Move(rect, glm::vec2(i_Data.InitialMoveOffset), i_Data.InitialSizeDeltaDuration,
                   i_Data.InitialMoveEase, true))
        .Append(Size(rect, {shrink, shrink}, i_Data.FinalSizeDeltaDuration, i_Data.FinalSizeDeltaEase))
        .Append(Size(rect, i_TargetSize, fly, i_Data.FinalAnimData.Ease))
        .Join(Move(rect, i_Target, fly, i_Data.FinalAnimData.Ease, false))
        .AppendCallback(std::move(i_OnArrive));
    return seq;
}

vx::Tween Burst(vx::RectTransform& io_Icon, const BurstFlightData& i_Data, vx::Random& io_Random,
                glm::vec2 i_Target, glm::vec2 i_TargetSize, vx::TweenCallback i_OnArrive)
{
    vx::RectTransform* rect = &io_Icon;
    // Drawn once per icon, before the sequence is built, so icons sharing one random source spread
    // out instead of stacking.
    const glm::vec2 scatter =
        RingPoint(io_Random, i_Data.BurstRadius, i_Data.RadiusThickness, i_Data.IsLimitAngle,
                  i_Data.AngleLimitMin, i_Data.AngleLimitMax, i_Data.BurstOffset);
    const float burst = i_Data.BurstSizeDeltaAmount;
    const float wait = i_Data.WaitSizeDeltaAmount;
    const float fly = i_Data.FinalAnimData.Duration;
    vx::Tween seq = vx::Tweens::Sequence().SetTarget(rect);
    // The scatter is relative to the spot PlaceIcon gave. The middle step only changes the size,
    // so its duration is also how long the icon rests at its scatter point.
    seq.Append(Size(rect, {burst, burst}, i_Data.BurstDuration, i_Data.BurstSizeDeltaEase))
        .Join(Move(rect, scatter, i_Data.BurstDuration, i_Data.BurstMoveEase, true))
        .Append(Size(rect, {wait, wait}, i_Data.WaitSizeDeltaDuration, i_Data.WaitSizeDeltaEase))
        .Append(Size(rect, i_TargetSize, fly, i_Data.FinalAnimData.Ease))
        .Join(Move(rect, i_Target, fly, i_Data.FinalAnimData.Ease, false))
        .AppendCallback(std::move(i_OnArrive));
    return seq;
}

vx::Tween Receive(vx::RectTransform& io_Icon, vx::Image* io_Image, const ReceiveBurstData& i_Data,
                  vx::Random& io_Random, vx::TweenCallback i_OnDone)
{
    vx::RectTransform* rect = &io_Icon;
    vx::Transform* t = io_Icon.transform();
    const glm::vec2 scatter =
        RingPoint(io_Random, i_Data.BurstRadius, i_Data.RadiusThickness, i_Data.IsLimitAngle,
                  i_Data.AngleLimitMin, i_Data.AngleLimitMax, i_Data.BurstOffset);
    const float d = i_Data.MoveDuration;
    vx::Tween seq = vx::Tweens::Sequence().SetTarget(rect);
    // The move is the base step and the enabled effects join it with the same duration, so the
    // whole burst lasts exactly MoveDuration whichever of them are on.
    seq.Append(Move(rect, scatter, d, i_Data.MoveEase, true));
    if (i_Data.IsScale)
        seq.Join(vx::Tweens::Scale(t, glm::vec3(i_Data.FinalScale, i_Data.FinalScale, 1.0f), d)
                     .SetEase(i_Data.ScaleEase));
    if (i_Data.IsFade && io_Image)
    {
        vx::Image* image = io_Image;
        seq.Join(vx::Tweens::Float([image] { return image->color().a; },
                                   [image](float i_A)
                                   {
                                       glm::vec4 c = image->color();
                                       c.a = i_A;
                                       image->SetColor(c);
                                   },
                                   i_Data.FinalFadeValue, d)
                     .SetEase(i_Data.FadeEase)
                     .SetTarget(image));
    }
    if (i_Data.IsRotate)
    {
        // The sign is random too, so icons turn either way. The turn is relative and may pass a
        // full circle: 540 degrees is one and a half turns.
        const float turn = io_Random.Range(-i_Data.RotateOffsetMax, i_Data.RotateOffsetMax);
        seq.Join(vx::Tweens::LocalRotate(t, glm::vec3(0.0f, 0.0f, turn), d, vx::eRotateMode::Beyond360)
                     .SetRelative(true)
                     .SetEase(i_Data.RotateEase));
    }
    // Scale, turn and alpha stay at their final values here; PlaceIcon restores them on the icon's
    // next use.
    seq.AppendCallback(std::move(i_OnDone));
    return seq;
}

} // namespace TavroGamesSDKSlim::CollectableFlight
