// The audio layer: clip files as both devices read them, sources' buses, gains and mutes as the
// null device records them, and the clip cache of the world's audio service.
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// ---- clip files ----------------------------------------------------------------------------

std::vector<fs::path> ShippedSounds()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(VOXLOOP_ASSETS_DIR) / "sounds"))
        if (entry.path().extension() == ".wav")
            files.push_back(entry.path());
    return files;
}

TEST(AudioClips, EveryShippedSoundLoadsOnBothDevices)
{
    const std::vector<fs::path> files = ShippedSounds();
    // An empty folder would let the loop below pass without checking a single file.
    ASSERT_FALSE(files.empty());
    // SDL's dummy driver mixes without a sound card (CTest sets it; so does a run by hand).
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Runs both devices over the same files because the later tests listen only through the null
    // device: it must accept what SDL accepts and report the same lengths.
    vx::SdlAudioDevice sdl;
    std::string error;
    ASSERT_TRUE(sdl.Open(error)) << error;
    vx::NullAudioDevice null;
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        vx::WavInfo info;
        ASSERT_TRUE(vx::ReadWavInfo(file.string(), info, error)) << error;
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.bitsPerSample, 16);
        EXPECT_TRUE(info.sampleRate == 44100 || info.sampleRate == 22050);
        const vx::AudioClipId nullClip = null.LoadClip(file.string(), error);
        const vx::AudioClipId sdlClip = sdl.LoadClip(file.string(), error);
        ASSERT_NE(nullClip, vx::k_NoClip);
        ASSERT_NE(sdlClip, vx::k_NoClip) << error;
        // The tolerance of 0.01 s is 441 samples at 44100 Hz, or about 220 at 22050 Hz.
        EXPECT_NEAR(null.ClipSeconds(nullClip), sdl.ClipSeconds(sdlClip), 0.01f);
    }
}

// The stream is a temporary that dies at the end of the statement, so the bytes are flushed and
// the file is closed before a caller hands the path to a device.
void WriteBytes(const fs::path& i_Path, const std::vector<std::uint8_t>& i_Bytes)
{
    std::ofstream(i_Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(i_Bytes.data()), static_cast<std::streamsize>(i_Bytes.size()));
}

// A 16-bit mono PCM file of i_Samples samples whose data chunk claims i_Claimed bytes.
std::vector<std::uint8_t> Wav(std::uint16_t i_Format, std::uint32_t i_Claimed, std::uint32_t i_Samples)
{
    // Appends the low n bytes of v, lowest first, as RIFF stores numbers: 22050 is 0x5622, so four
    // bytes come out as 22 56 00 00.
    auto le = [](std::vector<std::uint8_t>& o, std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 of format chunk (8
    // header, 16 body) and 8 of data header make 36, plus the claimed samples.
    le(b, 36 + i_Claimed, 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<std::uint8_t>(c));
    le(b, 16, 4);
    le(b, i_Format, 2);
    le(b, 1, 2);
    le(b, 22050, 4);
    // Bytes per second must agree with the fields around it: 22050 samples of 1 channel and 2
    // bytes each give 44100. The next field, bytes per sample frame, is 2.
    le(b, 44100, 4);
    le(b, 2, 2);
    le(b, 16, 2);
    for (char c : std::string("data"))
        b.push_back(static_cast<std::uint8_t>(c));
    le(b, i_Claimed, 4);
    // The sample bytes depend on i_Samples alone, so header and contents can disagree: Wav(1,
    // 2000, 100) claims 2000 bytes and carries 200.
    b.resize(b.size() + 2 * i_Samples, 0x10);
    return b;
}

TEST(AudioClips, BrokenFilesAreRefusedNamingTheFileAndWhatWasExpected)
{
    vx::test::TempDir dir;
    // Each case breaks something else: no RIFF header, a format tag other than 1 (PCM), a data
    // chunk longer than the file, and a well-formed file without samples.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "expected a RIFF/WAVE file"},
        {"compressed", Wav(2, 200, 100), "expected uncompressed PCM"},
        {"truncated", Wav(1, 2000, 100), "shorter than the chunk says"},
        {"empty", Wav(1, 0, 0), "expected samples, found none"},
    };
    vx::NullAudioDevice device;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = fs::path(dir.Path()) / (std::string(c.name) + ".wav");
        WriteBytes(path, c.bytes);
        std::string error;
        EXPECT_EQ(device.LoadClip(path.string(), error), vx::k_NoClip);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The same device has just refused four files, so this also shows that a failure leaves it
    // usable. 200 bytes hold 100 two-byte samples, which last 100 / 22050, about 0.0045 s.
    WriteBytes(fs::path(dir.Path()) / "good.wav", Wav(1, 200, 100));
    std::string error;
    const vx::AudioClipId good = device.LoadClip((fs::path(dir.Path()) / "good.wav").string(), error);
    ASSERT_NE(good, vx::k_NoClip) << error;
    EXPECT_NEAR(device.ClipSeconds(good), 100.0f / 22050.0f, 1e-6f);
}

// ---- sources on the null device ----------------------------------------------------------

class AudioSourceTest : public ::testing::Test
{
protected:
    vx::NullAudioDevice& Device()
    {
        // The cast is unchecked and holds only while the world's service runs on the null device;
        // with another device it would be undefined behaviour.
        return static_cast<vx::NullAudioDevice&>(vx::AudioService::Current().Device());
    }
    vx::AudioSource* MakeSource(const char* i_Name)
    {
        return m_World.CreateObject(i_Name)->AddComponent<vx::AudioSource>();
    }
    // Must stay above the clips: members are built in declaration order, and the audio service
    // belongs to the live world when the clips are fetched from it.
    vx::World m_World;
    vx::AudioClip m_Coin = vx::AudioService::Current().Clip("sounds/Coin");
    vx::AudioClip m_Music = vx::AudioService::Current().Clip("sounds/Music");
};

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysWithoutStoppingItAndUnmuteRestoresTheVolume)
{
    vx::AudioSource* music = MakeSource("Music");
    music->SetVolume(0.6f);
    music->SetClip(m_Music);
    music->SetLoop(true);
    music->Play();
    ASSERT_TRUE(music->IsPlaying());

    music->SetMute(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Device().BusGain(music->Bus()), 0.0f);
    music->PlayOneShot(m_Coin);
    // The loop started by Play() is not among the recent plays, so the one-shot is the only entry.
    ASSERT_EQ(Device().RecentPlays().size(), 1u);
    EXPECT_EQ(Device().RecentPlays().back().busGain, 0.0f); // a muted one-shot sounds silently

    music->SetMute(false);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(Device().BusGain(music->Bus()), 0.6f);
    EXPECT_EQ(Device().LoopClip(music->Bus()), m_Music.id);
}

TEST_F(AudioSourceTest, MutingEverythingKeepsEachSourcesOwnMuteForTheUnmute)
{
    vx::AudioSource* music = MakeSource("Music");
    music->SetVolume(0.6f);
    vx::AudioSource* sfx = MakeSource("SFX");
    sfx->SetMute(true); // the player's switch
    vx::AudioService& audio = vx::AudioService::Current();
    audio.SetAllMuted(true);
    EXPECT_EQ(Device().BusGain(music->Bus()), 0.0f);
    // A change while everything is muted is kept for later, not heard now.
    music->SetVolume(0.8f);
    // A source made during the global mute must start silent too, then come up at the default
    // volume of 1 once the mute ends.
    vx::AudioSource* late = MakeSource("Late");
    EXPECT_EQ(Device().BusGain(music->Bus()), 0.0f);
    EXPECT_EQ(Device().BusGain(late->Bus()), 0.0f);
    audio.SetAllMuted(false);
    EXPECT_FLOAT_EQ(Device().BusGain(music->Bus()), 0.8f);
    EXPECT_FLOAT_EQ(Device().BusGain(late->Bus()), 1.0f);
    // Own and global mute are separate states: lifting the global one leaves this source silent
    // because its own switch is still on.
    EXPECT_EQ(Device().BusGain(sfx->Bus()), 0.0f);
    EXPECT_TRUE(sfx->IsMuted());
}

TEST_F(AudioSourceTest, OneShotsNeedAClipAPositiveScaleAndAnEnabledSource)
{
    vx::AudioSource* sfx = MakeSource("SFX");
    sfx->PlayOneShot(m_Coin, 0.0f);
    sfx->PlayOneShot(m_Coin, -1.0f);
    sfx->PlayOneShot(vx::AudioClip{}, 1.0f);
    EXPECT_EQ(Device().PlayCount(), 0u);
    sfx->PlayOneShot(m_Coin, 0.5f);
    ASSERT_EQ(Device().PlayCount(m_Coin.id), 1u);
    EXPECT_FLOAT_EQ(Device().RecentPlays().back().volume, 0.5f);
    sfx->SetEnabled(false);
    sfx->PlayOneShot(m_Coin, 0.5f);
    EXPECT_EQ(Device().PlayCount(m_Coin.id), 1u);
}

TEST_F(AudioSourceTest, EachSourceHasItsOwnBusAndGivesItBackWhenDestroyed)
{
    vx::AudioSource* a = MakeSource("A");
    vx::AudioSource* b = MakeSource("B");
    ASSERT_GE(a->Bus(), 0);
    ASSERT_GE(b->Bus(), 0);
    EXPECT_NE(a->Bus(), b->Bus());
    a->SetClip(m_Music);
    a->SetLoop(true);
    a->Play();
    // Taken now because the source must not be touched once the frame below has freed it.
    const int bus = a->Bus();
    m_World.Destroy(a->gameObject());
    m_World.Frame(1.0f / 60.0f);
    EXPECT_FALSE(Device().IsLoopPlaying(bus)); // a destroyed source falls silent
    vx::AudioSource* c = MakeSource("C");
    // The second source still holds its bus, so the number the destroyed one gave back is handed
    // out again.
    EXPECT_EQ(c->Bus(), bus);
    EXPECT_EQ(Device().BusGain(bus), 1.0f); // the new owner does not inherit the old gain
}

TEST_F(AudioSourceTest, PlayOnStartBeginsTheLoopAtTheFirstFrame)
{
    vx::AudioSource* music = MakeSource("Music");
    music->SetClip(m_Music);
    music->SetLoop(true);
    music->SetPlayOnStart(true);
    // Setting the flag starts nothing by itself; the loop waits for the first frame.
    EXPECT_FALSE(music->IsPlaying());
    m_World.Frame(1.0f / 60.0f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST(AudioService, AMissingClipIsSaidOnceAndPlaysNothing)
{
    vx::World world;
    vx::AudioService& audio = vx::AudioService::Current();
    testing::internal::CaptureStderr();
    const vx::AudioClip missing = audio.Clip("sounds/NoSuchSound");
    const vx::AudioClip again = audio.Clip("sounds/NoSuchSound");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(again.IsValid());
    EXPECT_NE(said.find("sounds/NoSuchSound.wav"), std::string::npos) << said;
    // Equal first and last positions mean the prefix was not printed a second time, so the failed
    // lookup is remembered as well.
    EXPECT_EQ(said.find("audio:"), said.rfind("audio:")) << said;
    EXPECT_FALSE(audio.Clip("../escape").IsValid());
    // A clip is loaded once: the same id every time it is asked for.
    EXPECT_EQ(audio.Clip("sounds/Tap"), audio.Clip("sounds/Tap"));
}

} // namespace
