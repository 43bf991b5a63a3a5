// The arithmetic of filling a reveal figure's slots with the damage each arriving voxel brings:
// one step of it (the figure applies damage with it) and the number of arriving voxels that
// complete a figure, which the start-up check uses to refuse a damage too small to finish.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace Voxloop
{

// One step of spending i_Damage on the current slot, whose unpaid part is io_Health (1 for a
// fresh slot): either the damage is used up on it, or the slot is filled (true) and io_Health
// starts again at 1, the damage reduced by a whole unit. Repeat while io_Damage is above 0.
bool RevealDamageStep(float& io_Health, float& io_Damage);

// Arriving voxels, each bringing i_Damage, that fill i_Slots fresh slots; i_Limit + 1 when it
// would take more than i_Limit (a damage that no longer changes the health counts as never).
std::int64_t RevealArrivalsToComplete(std::int64_t i_Slots, float i_Damage, std::int64_t i_Limit);

} // namespace Voxloop
