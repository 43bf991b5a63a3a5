// SHA-256 and HMAC-SHA-256 (FIPS 180-4, RFC 2104), small and dependency-free: enough to derive
// an application-specific identifier from the machine's without exposing the latter.
// Depends on: the standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx
{

class Sha256
{
public:
    using Digest = std::array<std::uint8_t, 32>;

    void Update(const void* i_Data, std::size_t i_Size);
    Digest Finish();

    static Digest Hash(std::string_view i_Data);
    static Digest Hmac(std::string_view i_Key, std::string_view i_Message);

private:
    void Block(const std::uint8_t* i_Block);

    std::uint32_t m_State[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t m_Buffer[64] = {};
    std::size_t m_Buffered = 0;
    std::uint64_t m_Length = 0;
};

} // namespace vx
