// The built-in player meets the rate-us popup in real play: offered by the state machine's
// level completions through analytics, answered by presses through the pointer path, and
// remembered across a relaunch.
#include "tests/game/flow/GameplayViewFixture.h"

#include "app/lib/Autoplay.h"
#include "platform/core/GameObject.h"
#include "platform/device/SystemOpener.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/GameSettings.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/services/AnalyticsManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;

namespace
{

class RateUsAutoplayTest : public GameplayViewFixture
{
protected:
    // Launches with the popup at i_Levels when a level is won, and a player with i_Answers.
    void LaunchPlayer(std::vector<int> i_Levels,
                      const std::vector<std::pair<int, Voxloop::RateUsAnswer>>& i_Answers)
    {
        LaunchAt(k_Width, k_Height,
                 [&]
                 {
                     GameSettings::Instance()->RateUs.RateUsLevels = i_Levels;
                     GameSettings::Instance()->RateUs.RateUsPopupMode = ePopupMode::LevelComplete;
                 });
        m_Player = m_World->CreateObject("Player")->AddComponent<Voxloop::Autoplay>();
        for (const auto& [level, answer] : i_Answers)
            m_Player->SetRateUsAnswer(level, answer);
    }
    // Plays until i_Levels more levels are won (at most ten game minutes each).
    void Play(int i_Levels)
    {
        int won = 0;
        const std::uint32_t token = GameManagerBase::OnLevelCompleted.AddFn([&] { ++won; });
        for (int frame = 0; frame < i_Levels * 600 * 60 && won < i_Levels; ++frame)
            Step(1);
        GameManagerBase::OnLevelCompleted.RemoveFn(token);
        ASSERT_EQ(won, i_Levels) << "the player got stuck";
        // Lets the last completion's screens and popup be answered.
        StepSeconds(5.0f);
    }
    std::vector<int> OfferedLevelsSeen() const
    {
        std::vector<int> out;
        for (const Voxloop::RateUsSeen& seen : m_Player->RateUsShowings())
            out.push_back(seen.offeredLevel);
        return out;
    }
    static std::size_t Count(const std::string& i_Event)
    {
        const std::vector<std::string>& all = AnalyticsManager::Instance()->Reported();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), i_Event));
    }
    static vx::PrefsStore& Prefs() { return vx::PrefsService::Current(); }

    Voxloop::Autoplay* m_Player = nullptr;
};

TEST_F(RateUsAutoplayTest, LaterAtTheFirstListedLevelBringsThePopupBackAtTheNext)
{
    LaunchPlayer({2, 3}, {});
    Play(4);
    EXPECT_EQ(OfferedLevelsSeen(), (std::vector<int>{2, 3}));
    // Offered as its level was won: answered once the win has raised the stored level.
    const int zeroBased = AnalyticsManager::Instance()->IsCurrentLevelZeroBased ? 1 : 0;
    for (const Voxloop::RateUsSeen& seen : m_Player->RateUsShowings())
        EXPECT_EQ(seen.storedLevel, seen.offeredLevel - zeroBased + 1);
    EXPECT_EQ(Count("RateUs:Later:None"), 2u);
    EXPECT_EQ(Prefs().GetString(StorageKeys::k_RateUsLevelsBlackList, ""), "_2__3_");
    EXPECT_EQ(Prefs().GetInt(StorageKeys::k_IsAllowedToShow, 1), 1);
    EXPECT_TRUE(vx::SystemOpener::Current().Requests().empty());
}

TEST_F(RateUsAutoplayTest, NoEndsTheOffersForGoodAcrossARelaunch)
{
    LaunchPlayer({2, 3, 4}, {{2, {Voxloop::eRateUsAnswer::No, 0}}});
    Play(1);
    EXPECT_EQ(OfferedLevelsSeen(), std::vector<int>{2});
    EXPECT_EQ(Count("RateUs:No:None"), 1u);

    LaunchPlayer({2, 3, 4}, {});
    Play(2);
    EXPECT_TRUE(m_Player->RateUsShowings().empty()) << "levels 3 and 4 are listed but never offered";
    EXPECT_EQ(Prefs().GetInt(StorageKeys::k_IsAllowedToShow, 1), 0);
    EXPECT_EQ(Prefs().GetString(StorageKeys::k_RateUsLevelsBlackList, ""), "_2_");
}

TEST_F(RateUsAutoplayTest, OnlyAFiveStarYesOpensTheStorePage)
{
    LaunchPlayer({2, 3}, {{2, {Voxloop::eRateUsAnswer::Yes, 4}}});
    Play(1);
    EXPECT_EQ(Count("RateUs:Yes:None:4"), 1u);
    EXPECT_TRUE(vx::SystemOpener::Current().Requests().empty()) << "four stars open nothing";

    // A fresh install rated five stars.
    m_World.reset();
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    LaunchPlayer({2, 3}, {{2, {Voxloop::eRateUsAnswer::Yes, 5}}});
    Play(2);
    EXPECT_EQ(OfferedLevelsSeen(), std::vector<int>{2}) << "Yes ends the offers as well";
    EXPECT_EQ(Count("RateUs:Yes:None:5"), 1u);
    EXPECT_EQ(vx::SystemOpener::Current().Requests(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.voxloop.game"});
}

} // namespace
