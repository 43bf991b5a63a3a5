/*
 * Computes SHA-256 over data that arrives in pieces, and HMAC on top of it. Update collects bytes
 * in a 64-byte buffer and hands each full one to Block, which mixes it into the running state.
 * Finish pads through the same path and reads the digest out of that state without resetting it,
 * so each message needs a fresh object, as Hash and Hmac use.
 */
#include "platform/device/Sha256.h"

#include <algorithm>
#include <cstring>

namespace vx
{

namespace
{

constexpr std::uint32_t k_Round[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t Rotr(std::uint32_t i_X, int i_N)
{
    // i_N must stay within 1 to 31: at 0 the left shift would be by 32, which is undefined for a
    // 32-bit value.
    return (i_X >> i_N) | (i_X << (32 - i_N));
}

} // namespace

void Sha256::Block(const std::uint8_t* i_Block)
{
    std::uint32_t w[64];
    // Words are read high byte first whatever the host's byte order: 01 02 03 04 gives 0x01020304.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t{i_Block[4 * i]} << 24) | (std::uint32_t{i_Block[4 * i + 1]} << 16) |
               (std::uint32_t{i_Block[4 * i + 2]} << 8) | std::uint32_t{i_Block[4 * i + 3]};
    // Each later word depends on words 2, 7, 15 and 16 places back, so the schedule must be filled
    // in ascending order. Sums wrap modulo 2^32, as the algorithm requires.
    for (int i = 16; i < 64; ++i)
    {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
    std::uint32_t e = m_State[4], f = m_State[5], g = m_State[6], h = m_State[7];
    for (int i = 0; i < 64; ++i)
    {
        const std::uint32_t t1 =
            h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k_Round[i] + w[i];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The variables shift down one place from the end, so each is copied before it is
        // overwritten; t1 and t2 already hold what the old values contributed.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the previous state, not replacing it, chains this block to those before it.
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
    m_State[4] += e;
    m_State[5] += f;
    m_State[6] += g;
    m_State[7] += h;
}

void Sha256::Update(const void* i_Data, std::size_t i_Size)
{
    const auto* p = static_cast<const std::uint8_t*>(i_Data);
    m_Length += i_Size;
    while (i_Size > 0)
    {
        // Takes no more than the buffer has room for. From an empty buffer, 70 bytes go as 64,
        // which are hashed at once, and 6, which wait for more.
        const std::size_t take = std::min(i_Size, sizeof m_Buffer - m_Buffered);
        std::memcpy(m_Buffer + m_Buffered, p, take);
        m_Buffered += take;
        p += take;
        i_Size -= take;
        if (m_Buffered == sizeof m_Buffer)
        {
            Block(m_Buffer);
            m_Buffered = 0;
        }
    }
}

Sha256::Digest Sha256::Finish()
{
    // Taken before padding, because the Update calls below add to m_Length as well.
    const std::uint64_t bits = m_Length * 8;
    const std::uint8_t one = 0x80;
    Update(&one, 1);
    const std::uint8_t zero = 0;
    // Leaves exactly 8 bytes for the length. A 3-byte message has 4 bytes after the marker and
    // gets 52 zeros; a 60-byte one has 61, so 3 zeros complete that block and 56 more go into the
    // next.
    while (m_Buffered != 56)
        Update(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes fill the buffer, so Update runs the last Block before the state is read.
    Update(length, 8);
    Digest out{};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = static_cast<std::uint8_t>(m_State[i] >> (24 - 8 * k));
    return out;
}

Sha256::Digest Sha256::Hash(std::string_view i_Data)
{
    Sha256 h;
    h.Update(i_Data.data(), i_Data.size());
    return h.Finish();
}

Sha256::Digest Sha256::Hmac(std::string_view i_Key, std::string_view i_Message)
{
    std::uint8_t key[64] = {};
    // A key longer than one block is replaced by its 32-byte digest; a shorter one keeps the zeros
    // after it.
    if (i_Key.size() > sizeof key)
    {
        const Digest d = Hash(i_Key);
        std::memcpy(key, d.data(), d.size());
    }
    else
    {
        std::memcpy(key, i_Key.data(), i_Key.size());
    }
    std::uint8_t pad[64];
    for (std::size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x36;
    Sha256 inner;
    inner.Update(pad, sizeof pad);
    inner.Update(i_Message.data(), i_Message.size());
    const Digest innerDigest = inner.Finish();
    for (std::size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x5c;
    Sha256 outer;
    outer.Update(pad, sizeof pad);
    outer.Update(innerDigest.data(), innerDigest.size());
    return outer.Finish();
}

} // namespace vx
