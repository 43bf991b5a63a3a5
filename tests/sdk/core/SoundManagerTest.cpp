// The sound manager over its three sources: the stored mute switches applied at wake-up and at
// once on change, the click and effects on their own sources, and the named game sounds with
// their minimum gaps.
#include "sdk/core/SoundManager.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/core/StorageManager.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace TavroGamesSDKSlim;

constexpr float k_Frame = 1.0f / 60.0f;

// The scene's shape: the manager over three named sources it finds as it wakes.
SoundManager* BuildSoundManager(vx::World& io_World)
{
    vx::GameObject* go = io_World.CreateObject("SoundManager");
    for (const char* name : {"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"})
        io_World.CreateObject(name, go->transform())->AddComponent<vx::AudioSource>();
    // Music is set to loop here because this test scene builds its sources in code.
    go->FindChild("MusicSource")->GetComponent<vx::AudioSource>()->SetLoop(true);
    // The manager is added last: it looks up its sources by name while waking, so the three
    // children must already exist.
    return go->AddComponent<SoundManager>();
}

// The cast is unchecked, so these tests rely on the audio service running on the null device,
// which records plays instead of sounding them.
vx::NullAudioDevice& Device()
{
    return static_cast<vx::NullAudioDevice&>(vx::AudioService::Current().Device());
}

// A source can be silenced by its own mute flag or by a zero gain on its bus. Checking both keeps
// the tests independent of which one the manager uses.
bool Audible(const vx::Handle<vx::AudioSource>& i_Source)
{
    return !i_Source->IsMuted() && Device().BusGain(i_Source->Bus()) > 0.0f;
}

class SoundManagerTest : public ::testing::Test
{
protected:
    // The world is a member and so already exists when SetUp builds the manager. The manager
    // belongs to that world, and m_Sound is only a plain pointer to it.
    void SetUp() override { m_Sound = BuildSoundManager(m_World); }
    vx::World m_World;
    SoundManager* m_Sound = nullptr;
};

TEST_F(SoundManagerTest, AFreshInstallHearsMusicAndEffects)
{
    ASSERT_TRUE(m_Sound->MusicSource.Get());
    ASSERT_TRUE(m_Sound->SFXGameAudioSource.Get());
    ASSERT_TRUE(m_Sound->SFXUIAudioSource.Get());
    EXPECT_FALSE(m_Sound->IsMusicMuted());
    EXPECT_FALSE(m_Sound->IsSFXMuted());
    m_Sound->PlayMusic();
    EXPECT_TRUE(m_Sound->MusicSource->IsPlaying());
    EXPECT_EQ(m_Sound->MusicSource->Clip(), vx::AudioService::Current().Clip(SoundManager::k_MusicClip));
    for (const auto* source :
         {&m_Sound->MusicSource, &m_Sound->SFXGameAudioSource, &m_Sound->SFXUIAudioSource})
        EXPECT_TRUE(Audible(*source));
}

TEST_F(SoundManagerTest, SwitchesApplyAtOnceAndAreStored)
{
    m_Sound->PlayMusic();
    m_Sound->SetSFXMute(true);
    EXPECT_FALSE(Audible(m_Sound->SFXGameAudioSource));
    EXPECT_FALSE(Audible(m_Sound->SFXUIAudioSource));
    EXPECT_TRUE(Audible(m_Sound->MusicSource));
    // The fallback is 0, so reading 1 proves that the switch was written to the store.
    EXPECT_EQ(vx::PrefsService::Current().GetInt(StorageKeys::k_IsSFXMuted, 0), 1);

    m_Sound->ToggleMusicMute();
    EXPECT_TRUE(m_Sound->IsMusicMuted());
    EXPECT_FALSE(Audible(m_Sound->MusicSource));
    EXPECT_TRUE(m_Sound->MusicSource->IsPlaying()); // muted music keeps its place in the loop

    m_Sound->ToggleMusicMute();
    // Effects were muted by SetSFXMute above, so one toggle turns them back on. The music has been
    // toggled twice and is also back to its start.
    m_Sound->ToggleSFXMute();
    for (const auto* source :
         {&m_Sound->MusicSource, &m_Sound->SFXGameAudioSource, &m_Sound->SFXUIAudioSource})
        EXPECT_TRUE(Audible(*source));
}

TEST_F(SoundManagerTest, WritingTheStoredSwitchAloneLeavesTheSourcesAsTheyAre)
{
    // SetIsSFXMuted writes only the stored value, while SetSFXMute also applies it to the sources.
    // Code that wants to be heard at once needs the second.
    m_Sound->SetIsSFXMuted(true);
    EXPECT_TRUE(m_Sound->IsSFXMuted());
    EXPECT_TRUE(Audible(m_Sound->SFXGameAudioSource));
}

TEST_F(SoundManagerTest, ClickAndEffectsPlayOnTheirOwnSourcesAndScaleZeroPlaysNothing)
{
    m_Sound->PlayUIClickSound();
    // This assertion stops the test if nothing was played, since back() on an empty list is
    // undefined.
    ASSERT_EQ(Device().PlayCount(), 1u);
    EXPECT_EQ(Device().RecentPlays().back().bus, m_Sound->SFXUIAudioSource->Bus());
    EXPECT_EQ(Device().RecentPlays().back().clip, m_Sound->UIClickSFX.id);

    const vx::AudioClip shot = m_Sound->ClipOf(eGameSound::Shot);
    // Zero and negative scales are dropped before reaching the device, so the total stays at the
    // one click played above.
    m_Sound->PlaySFX(shot, 0.0f);
    m_Sound->PlaySFX(shot, -0.5f);
    EXPECT_EQ(Device().PlayCount(), 1u);
    m_Sound->PlaySFX(shot, 0.7f);
    // Counting by clip id leaves the earlier click out of the result.
    ASSERT_EQ(Device().PlayCount(shot.id), 1u);
    EXPECT_EQ(Device().RecentPlays().back().bus, m_Sound->SFXGameAudioSource->Bus());
    EXPECT_FLOAT_EQ(Device().RecentPlays().back().volume, 0.7f);
}

TEST_F(SoundManagerTest, EveryNamedSoundHasAClipAndFrequentOnesAreSpacedOut)
{
    // Count is the end marker of the enum, so a newly added sound without a clip fails here and
    // its number is printed.
    for (int i = 0; i < static_cast<int>(eGameSound::Count); ++i)
        EXPECT_TRUE(m_Sound->ClipOf(static_cast<eGameSound>(i)).IsValid()) << i;

    const vx::AudioClip coin = m_Sound->ClipOf(eGameSound::Coin);
    // Forty coins in one frame, then one a frame for half a second: a steady patter, not forty.
    for (int i = 0; i < 40; ++i)
        SoundManager::Play(eGameSound::Coin);
    // No frame runs during the loop, so time stands still and the minimum gap blocks the other 39
    // requests.
    EXPECT_EQ(Device().PlayCount(coin.id), 1u);
    for (int frame = 0; frame < 30; ++frame)
    {
        m_World.Frame(k_Frame);
        SoundManager::Play(eGameSound::Coin);
    }
    // Thirty frames of 1/60 s make half a second. Four to eight plays, including the first one,
    // leave three to seven in that time, so the gap may be tuned within this range without
    // breaking the test.
    EXPECT_GE(Device().PlayCount(coin.id), 4u);
    EXPECT_LE(Device().PlayCount(coin.id), 8u);
    // Another sound has a gap of its own.
    SoundManager::Play(eGameSound::Shot);
    // The shot comes in the same frame as the last coin request and still plays, so the gaps are
    // tracked per sound.
    EXPECT_EQ(Device().PlayCount(m_Sound->ClipOf(eGameSound::Shot).id), 1u);
    // The button press is an interface sound.
    SoundManager::Play(eGameSound::ButtonPress);
    EXPECT_EQ(Device().RecentPlays().back().bus, m_Sound->SFXUIAudioSource->Bus());
}

TEST(SoundManagerScene, NamedSoundsWithoutAManagerDoNothingAndBuildNothing)
{
    vx::World world;
    // The static Play has to check for a manager without calling Instance, which would create one
    // as a side effect.
    SoundManager::Play(eGameSound::Coin);
    EXPECT_TRUE(SoundManager::IsInstanceNull());
    EXPECT_EQ(world.Find("[Singleton] TavroGamesSDKSlim::SoundManager"), nullptr);
}

TEST(SoundManagerRuns, TheNextRunStartsWithTheStoredSwitches)
{
    vx::test::TempDir dir;
    {
        // The inner scope ends the first world before the second opens the same folder, as a
        // restart of the game would.
        vx::World world;
        // The store is installed before the manager is built, because the manager reads the mute
        // switches as it wakes.
        world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
        SoundManager* sound = BuildSoundManager(world);
        sound->SetSFXMute(true);
        sound->SetMusicMute(true);
        world.Frame(k_Frame);
    }
    vx::World world;
    world.SetService(std::make_unique<vx::PrefsService>(dir.Path()));
    SoundManager* sound = BuildSoundManager(world);
    // No setter is called in this run, so the silence can only come from the values stored by the
    // first one.
    EXPECT_FALSE(Audible(sound->MusicSource));
    EXPECT_FALSE(Audible(sound->SFXGameAudioSource));
    EXPECT_FALSE(Audible(sound->SFXUIAudioSource));
}

} // namespace
