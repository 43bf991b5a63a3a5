// Reading the header of a RIFF/WAVE file: enough to tell a playable PCM clip from anything
// else and to know its length without decoding it. The null device checks clips with it, so a
// broken sound file fails headless runs and tests the same way it fails a window.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <string>

namespace vx
{

struct WavInfo
{
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    float Seconds() const
    {
        const int frameBytes = channels * bitsPerSample / 8;
        return frameBytes > 0 && sampleRate > 0 ? static_cast<float>(dataBytes / frameBytes) / sampleRate
                                                : 0.0f;
    }
};

// False with o_Error naming the file and what was expected (uncompressed PCM of 8 or 16 bits,
// 1 or 2 channels, a non-empty data chunk that the file really holds).
bool ReadWavInfo(const std::string& i_Path, WavInfo& o_Info, std::string& o_Error);

} // namespace vx
