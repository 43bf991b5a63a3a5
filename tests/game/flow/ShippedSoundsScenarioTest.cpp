// The game's sounds where they happen: a level played on the shipped assets sounds its shots,
// hits and coins; a finished reveal figure, the level's end and the new-item offer sound theirs. Heard on the
// null device, which counts what it was asked to play.
#include "LevelScenarioFixture.h"

#include "game/economy/ConstructionTarget.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "sdk/core/SoundManager.h"

namespace
{

using TavroGamesSDKSlim::eGameSound;
using TavroGamesSDKSlim::SoundManager;
using VoxloopTest::LevelScenario;

std::uint64_t Plays(eGameSound i_Sound)
{
    const auto& device = static_cast<vx::NullAudioDevice&>(vx::AudioService::Current().Device());
    return device.PlayCount(SoundManager::Instance()->ClipOf(i_Sound).id);
}

using ShippedSounds = LevelScenario;

TEST_F(ShippedSounds, PlaySoundsItsShotsHitsAndCoins)
{
    Launch();
    EXPECT_TRUE(SoundManager::Instance()->MusicSource->IsPlaying());
    GM()->StartGame();
    for (eGameSound sound : {eGameSound::Shot, eGameSound::VoxelHit, eGameSound::Coin})
    {
        SCOPED_TRACE(static_cast<int>(sound));
        EXPECT_TRUE(StepUntil([&] { return Plays(sound) > 0; }, 150.0f));
    }
    // Volleys are spaced out: never more shots than frames played.
    EXPECT_LE(Plays(eGameSound::Shot), static_cast<std::uint64_t>(RealTime() / k_Frame) + 1);
    // The music plays on through a game reset and the next level.
    GM()->ResetGame();
    Step(3);
    EXPECT_TRUE(SoundManager::Instance()->MusicSource->IsPlaying());
}

TEST_F(ShippedSounds, AFinishedFigureTheLevelsEndAndTheNewItemOfferSoundTheirs)
{
    Launch();
    GM()->StartGame();
    Step(2);
    Voxloop::ConstructionTarget* figure = CurrentLevel()->CurrentRevealFigure();
    ASSERT_NE(figure, nullptr);
    // Enough damage to build every voxel and more: the completion sounds once.
    for (int i = 0; i < 5000 && !figure->IsConstructionCompleted(); ++i)
        figure->ApplyDamage(1000.0f);
    ASSERT_TRUE(figure->IsConstructionCompleted());
    figure->ApplyDamage(1000.0f);
    EXPECT_EQ(Plays(eGameSound::RevealComplete), 1u);
    CurrentLevel()->UnlockVoxelTarget();
    EXPECT_EQ(Plays(eGameSound::Unlock), 1u);
    GM()->LevelCompleted();
    EXPECT_EQ(Plays(eGameSound::LevelComplete), 1u);
}

} // namespace
