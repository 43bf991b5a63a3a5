// What a window session really sends to the audio device, captured with SDL's "disk" driver
// (the mixed stream written to a file): music and effects while the switches are on, nothing at
// all with both off.
#include "platform/prefs/PrefsService.h"
#include "sdk/core/StorageKeys.h"
#include "tests/app/RunProcess.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace VoxloopTest;
namespace Keys = TavroGamesSDKSlim::StorageKeys;

struct Stream
{
    std::size_t samples = 0;
    int peak = 0;
};

// The mixer opens 16-bit samples, which the disk driver writes as they are.
Stream ReadStream(const std::string& i_Path)
{
    std::ifstream in(i_Path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Stream s;
    s.samples = bytes.size() / 2;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        s.peak = std::max(s.peak, std::abs(static_cast<int>(v)));
    }
    return s;
}

// Sets a variable for the runs of one test and puts back what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* i_Name, const std::string& i_Value) : m_Name(i_Name)
    {
        if (const char* before = std::getenv(i_Name))
            m_Before = before, m_Had = true;
        ::setenv(i_Name, i_Value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            ::setenv(m_Name, m_Before.c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Before;
    bool m_Had = false;
};

// A two-second window session on the offscreen video driver with the disk audio driver.
ProcessResult RunWindowSession(const std::string& i_DataDir, const std::string& i_StreamPath,
                               const char* i_Seconds = "2", const char* i_AudioDriver = "disk")
{
    const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnv audio("SDL_AUDIODRIVER", i_AudioDriver);
    const ScopedEnv file("SDL_DISKAUDIOFILE", i_StreamPath);
    return RunVoxloop({"--data-dir", i_DataDir, "--max-seconds", i_Seconds});
}

TEST(SoundOutput, AWindowSessionIsHeardAndSilentWithBothSwitchesOff)
{
    vx::test::TempDir dir;
    const std::string loud = dir.Path() + "/loud.raw";
    {
        vx::test::TempDir data;
        const ProcessResult r = RunWindowSession(data.Path(), loud);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("without sound"), std::string::npos) << r.err;
    }
    const Stream heard = ReadStream(loud);
    // At least a second of 44.1 kHz stereo reached the device, and it was not silence.
    EXPECT_GT(heard.samples, 88200u);
    EXPECT_GT(heard.peak, 1000);

    const std::string quiet = dir.Path() + "/quiet.raw";
    vx::test::TempDir data;
    {
        vx::PrefsService store(data.Path());
        store.Store().SetInt(Keys::k_IsMusicMuted, 1);
        store.Store().SetInt(Keys::k_IsSFXMuted, 1);
    }
    const ProcessResult r = RunWindowSession(data.Path(), quiet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Stream silent = ReadStream(quiet);
    EXPECT_GT(silent.samples, 88200u);
    EXPECT_EQ(silent.peak, 0);
}

TEST(SoundOutput, AWindowWithoutAnAudioDeviceSaysSoOnceAndPlaysOn)
{
    vx::test::TempDir data;
    const ProcessResult r =
        RunWindowSession(data.Path(), data.Path() + "/unused.raw", "0.5", "no-such-driver");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::size_t said = r.err.find("voxloop: playing without sound: no audio device");
    EXPECT_NE(said, std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("without sound"), r.err.find("without sound")) << r.err;
}

} // namespace
