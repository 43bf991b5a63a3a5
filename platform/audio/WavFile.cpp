/*
 * Walks the chunks of a RIFF/WAVE file just far enough to describe its sound. After the 12-byte
 * file header, each chunk is a 4-byte tag and a 4-byte size followed by its body. The fmt chunk is
 * checked and kept, unknown chunks are skipped, and the first data chunk ends the walk. Samples
 * are not read, only measured against the size of the file.
 */
#include "platform/audio/WavFile.h"

#include <cstdio>
#include <cstring>

namespace vx
{

namespace
{
// Builds the value byte by byte, so the host's byte order does not matter: 44 AC 00 00 (hex) gives
// 44100. Widening before the shift keeps the top byte out of a signed int's sign bit.
std::uint32_t Le32(const unsigned char* i_Bytes)
{
    return static_cast<std::uint32_t>(i_Bytes[0]) | static_cast<std::uint32_t>(i_Bytes[1]) << 8 |
           static_cast<std::uint32_t>(i_Bytes[2]) << 16 | static_cast<std::uint32_t>(i_Bytes[3]) << 24;
}
std::uint16_t Le16(const unsigned char* i_Bytes)
{
    return static_cast<std::uint16_t>(i_Bytes[0] | i_Bytes[1] << 8);
}

// Closes the file on every return path of ReadWavInfo.
struct File
{
    std::FILE* f;
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};
} // namespace

bool ReadWavInfo(const std::string& i_Path, WavInfo& o_Info, std::string& o_Error)
{
    File file{std::fopen(i_Path.c_str(), "rb")};
    if (!file.f)
    {
        o_Error = i_Path + ": cannot open the sound file";
        return false;
    }
    auto fail = [&](const char* i_What)
    {
        o_Error = i_Path + ": " + i_What;
        return false;
    };
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, file.f) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("expected a RIFF/WAVE file");

    WavInfo info;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, file.f) == sizeof chunk)
    {
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            unsigned char fmt[16];
            // The size test also protects the subtraction in the seek below, which is unsigned and
            // would wrap for a size under 16.
            if (size < sizeof fmt || std::fread(fmt, 1, sizeof fmt, file.f) != sizeof fmt)
                return fail("fmt chunk: expected at least 16 bytes");
            if (Le16(fmt) != 1)
                return fail("fmt chunk: expected uncompressed PCM (format 1)");
            info.channels = Le16(fmt + 2);
            info.sampleRate = static_cast<int>(Le32(fmt + 4));
            info.bitsPerSample = Le16(fmt + 14);
            if (info.channels < 1 || info.channels > 2)
                return fail("fmt chunk: expected 1 or 2 channels");
            if (info.bitsPerSample != 8 && info.bitsPerSample != 16)
                return fail("fmt chunk: expected 8 or 16 bits per sample");
            if (info.sampleRate < 8000 || info.sampleRate > 192000)
                return fail("fmt chunk: expected a sample rate from 8000 to 192000");
            haveFormat = true;
            // Skips any format bytes beyond the 16 read, plus the pad byte that follows an
            // odd-sized chunk: size 18 skips 2, and size 17 skips 1 + 1.
            if (std::fseek(file.f, static_cast<long>(size - sizeof fmt + (size & 1u)), SEEK_CUR) != 0)
                return fail("fmt chunk: the file ends inside it");
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The data chunk returns at once, so a format found later would be missed.
            if (!haveFormat)
                return fail("expected the fmt chunk before the data chunk");
            if (size == 0)
                return fail("data chunk: expected samples, found none");
            // The position is now at the first sample, so the distance to the end is what the file
            // really holds: a chunk claiming 1000 bytes with 600 left fails.
            const long start = std::ftell(file.f);
            if (std::fseek(file.f, 0, SEEK_END) != 0 || std::ftell(file.f) - start < static_cast<long>(size))
                return fail("data chunk: the file is shorter than the chunk says");
            info.dataBytes = size;
            // Copied only on success; a failed read leaves the caller's struct as it was.
            o_Info = info;
            return true;
        }
        else if (std::fseek(file.f, static_cast<long>(size + (size & 1u)), SEEK_CUR) != 0)
        {
            return fail("the file ends inside a chunk");
        }
    }
    return fail("expected a data chunk, found none");
}

} // namespace vx
