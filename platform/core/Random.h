// The one seeded random generator of a world. Every random draw of the game goes
// through it, so a seed fixes a whole run. xoshiro128** : small, fast, portable.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace vx
{

class Random
{
public:
    explicit Random(std::uint64_t i_Seed = 1) { Seed(i_Seed); }
    void Seed(std::uint64_t i_Seed);

    std::uint32_t NextU32();
    // [0, 1)
    float Value();
    // [i_Min, i_Max] for floats, like a designer's slider
    float Range(float i_Min, float i_Max);
    // [i_Min, i_MaxExclusive) for ints; returns i_Min when the range is empty
    int Range(int i_Min, int i_MaxExclusive);

private:
    std::uint32_t m_S[4];
};

} // namespace vx
