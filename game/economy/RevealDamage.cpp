#include "game/economy/RevealDamage.h"

namespace Voxloop
{

bool RevealDamageStep(float& io_Health, float& io_Damage)
{
    const float h = io_Health;
    if (io_Damage < h)
    {
        io_Health = h - io_Damage;
        io_Damage = 0.0f;
        return false;
    }
    io_Health = 1.0f;
    // A partly paid slot still costs a whole unit of what is left.
    io_Damage = io_Damage == h ? 0.0f : io_Damage - 1.0f;
    return true;
}

std::int64_t RevealArrivalsToComplete(std::int64_t i_Slots, float i_Damage, std::int64_t i_Limit)
{
    if (!(i_Damage > 0.0f))
        return i_Limit + 1;
    float health = 1.0f;
    std::int64_t filled = 0;
    std::int64_t arrivals = 0;
    while (filled < i_Slots)
    {
        if (arrivals == i_Limit)
            return i_Limit + 1;
        ++arrivals;
        const float before = health;
        float damage = i_Damage;
        bool any = false;
        while (damage > 0.0f && filled < i_Slots)
            if (RevealDamageStep(health, damage))
            {
                ++filled;
                any = true;
            }
        // Too small to change the unpaid part: no number of voxels will ever fill the slot.
        if (!any && health == before)
            return i_Limit + 1;
    }
    return arrivals;
}

} // namespace Voxloop
