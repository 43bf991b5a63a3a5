/*
 * Spreads a 64-bit seed over four 32-bit words of state and draws numbers from them. Each draw
 * advances the state once, so results depend on the seed and on the order of calls.
 */
#include "platform/core/Random.h"

namespace vx
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& io_X)
{
    std::uint64_t z = (io_X += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Needs k from 1 to 31, because shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::Seed(std::uint64_t i_Seed)
{
    std::uint64_t x = i_Seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    m_S[0] = static_cast<std::uint32_t>(a);
    m_S[1] = static_cast<std::uint32_t>(a >> 32);
    m_S[2] = static_cast<std::uint32_t>(b);
    m_S[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero and yield 0 on each draw.
    if ((m_S[0] | m_S[1] | m_S[2] | m_S[3]) == 0)
        m_S[0] = 1;
}

std::uint32_t Random::NextU32()
{
    const std::uint32_t result = Rotl(m_S[1] * 5, 7) * 9;
    const std::uint32_t t = m_S[1] << 9;
    m_S[2] ^= m_S[0];
    m_S[3] ^= m_S[1];
    m_S[1] ^= m_S[2];
    m_S[0] ^= m_S[3];
    m_S[2] ^= t;
    m_S[3] = Rotl(m_S[3], 11);
    return result;
}

float Random::Value()
{
    // A float holds 24 bits exactly, so the largest result is 16777215/16777216, just below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float i_Min, float i_Max)
{
    // Dividing by 16777215 lets u reach 1, so i_Max can be drawn.
    const float u = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    return i_Min + (i_Max - i_Min) * u;
}

int Random::Range(int i_Min, int i_MaxExclusive)
{
    // An empty range returns without using up a draw.
    if (i_MaxExclusive <= i_Min)
        return i_Min;
    // Range(2, 5) has span 3: the remainder 0 to 2 gives 2, 3 or 4.
    const std::uint32_t span = static_cast<std::uint32_t>(i_MaxExclusive - i_Min);
    return i_Min + static_cast<int>(NextU32() % span);
}

} // namespace vx
