// The flights both money families share: placing an icon on the layer where icons fly, the
// linear and burst flights to a counter (each one tween sequence) and a counter's receive
// burst. Icons are children of a canvas root anchored at its bottom-left corner, so an
// icon's anchored position is a point of that canvas.
// Depends on: sdk/core/CollectableAnimationData (records), platform/ui, platform/tween.
#pragma once

#include "platform/tween/Tween.h"

#include <glm/vec2.hpp>

namespace vx
{
class Image;
class RectTransform;
class Random;
} // namespace vx

namespace TavroGamesSDKSlim
{

struct LinearFlightData;
struct BurstFlightData;
struct ReceiveBurstData;

namespace CollectableFlight
{

// Where icons near i_Point fly: the collectable manager's layer when there is one (above every
// screen), else the root of the canvas i_Point is on.
vx::RectTransform* IconLayerFor(const vx::RectTransform& i_Point);
// The centre and size of i_Point as last laid out, in the units of i_Layer's canvas; false
// when either is on no canvas.
bool PointOnLayer(const vx::RectTransform& i_Layer, const vx::RectTransform& i_Point, glm::vec2& o_Centre,
                  glm::vec2& o_Size);
// Puts the icon on the layer at the point: anchored bottom-left, pivot in the middle, shown,
// unrotated, at scale 1 and full opacity.
void PlaceIcon(vx::RectTransform& io_Icon, vx::Image* io_Image, vx::RectTransform& i_Layer,
               glm::vec2 i_Centre, glm::vec2 i_Size);

// Grow and drift, shrink, then fly to i_Target taking its size; i_OnArrive at the end.
vx::Tween Linear(vx::RectTransform& io_Icon, const LinearFlightData& i_Data, glm::vec2 i_Target,
                 glm::vec2 i_TargetSize, vx::TweenCallback i_OnArrive);
// Scatter to a random point of the ring, settle, then fly to i_Target; i_OnArrive at the end.
vx::Tween Burst(vx::RectTransform& io_Icon, const BurstFlightData& i_Data, vx::Random& io_Random,
                glm::vec2 i_Target, glm::vec2 i_TargetSize, vx::TweenCallback i_OnArrive);
// Scatter from where the icon is, turning, shrinking and fading as the data enables;
// i_OnDone at the end.
vx::Tween Receive(vx::RectTransform& io_Icon, vx::Image* io_Image, const ReceiveBurstData& i_Data,
                  vx::Random& io_Random, vx::TweenCallback i_OnDone);

} // namespace CollectableFlight

} // namespace TavroGamesSDKSlim
