/*
 * Drives a level's construction figures through filling, the completion turn, the move out and the
 * arrival of the next figure, stepping game time to points just before and just after each change.
 * The first tests cover the plain sequence and the choice of pool template. The UnlockTest cases
 * cover a figure tied to a locked kind, where the sequence halts on an offer and goes on only
 * through a rewarded video or a direct MoveOut call.
 */
#include "RevealFixture.h"

#include "platform/prefs/PrefsService.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/RewardVideoPlacementIDs.h"

#include <gtest/gtest.h>

namespace Voxloop
{
namespace
{

using namespace RevealTest;
using TavroGamesSDKSlim::AdsManagerBase;
using TavroGamesSDKSlim::MenuManager;
using TavroGamesSDKSlim::MenuManagerBase;
using TavroGamesSDKSlim::RewardVideoEvents;

// One call of ApplyDamage counts as one voxel, so passing the voxel count given to the figure's
// template completes it exactly.
void Fill(ConstructionTarget* i_Figure, int i_Voxels)
{
    for (int i = 0; i < i_Voxels; ++i)
        i_Figure->ApplyDamage(1.0f);
}

// Timeline with the fixture's configuration: the completion turn takes 0.5 s, the move
// starts 0.25 s later and lasts 1 s, the next figure comes 0.5 s after the move starts.
TEST(LevelReveal, CompletesOnTheLastExitNotTheLastCompletion)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    const std::vector<ePoolType> kinds = {ePoolType::BurgerConstructionTarget,
                                          ePoolType::CoffeeConstructionTarget,
                                          ePoolType::DonutConstructionTarget};
    for (ePoolType k : kinds)
        scene.AddRevealTemplate(k, 3);
    Level* level = scene.CreateLevel(kinds);
    ASSERT_NE(level->CurrentRevealFigure(), nullptr) << "the first figure waits before the start";
    EXPECT_EQ(level->CurrentRevealFigure()->poolType, kinds[0]);
    EXPECT_FALSE(level->IsConstructing);
    scene.Start();
    EXPECT_TRUE(level->IsConstructing);

    // Recorded inside the event, because by the time the test can look, the gameplay screen has
    // already closed.
    bool gameplayOpenWhenCompleted = false;
    TavroGamesSDKSlim::GameManagerBase::OnLevelCompleted.AddFn(
        [&]() {
            gameplayOpenWhenCompleted =
                MenuManager::Instance()->IsScreenOpened(MenuManagerBase::k_ScreenGameplay);
        });

    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        SCOPED_TRACE(i);
        ConstructionTarget* figure = level->CurrentRevealFigure();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->poolType, kinds[i]);
        Fill(figure, 3);
        EXPECT_TRUE(figure->IsConstructionCompleted());
        EXPECT_FALSE(level->IsConstructing) << "voxels arriving now go back to the pool";
        // Times from the last voxel: the turn ends at 0.5 s, the move starts at 0.75 s, the next
        // figure is due at 1.25 s and the move ends at 1.75 s. The three steps stop at 1.15 s,
        // 1.35 s and 1.85 s, so the first and second fall on either side of the swap and the
        // second and third on either side of the exit.
        scene.Step(0.5f + 0.25f + 0.4f);
        EXPECT_EQ(level->CurrentRevealFigure(), figure) << "the next one waits for the delay";
        scene.Step(0.2f);
        // The last figure has no successor, so only the exit count is checked for it.
        if (i + 1 < kinds.size())
        {
            EXPECT_NE(level->CurrentRevealFigure(), figure);
            EXPECT_TRUE(level->IsConstructing);
        }
        // A figure counts when its move ends, not when it is filled or replaced, so the count lags
        // behind the current figure by up to half a second.
        EXPECT_EQ(level->ConstructedTargetCount(), static_cast<int>(i)) << "still moving out";
        EXPECT_FALSE(level->IsLevelCompleted);
        scene.Step(0.5f);
        EXPECT_EQ(level->ConstructedTargetCount(), static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(level->IsLevelCompleted);
    EXPECT_TRUE(gameplayOpenWhenCompleted) << "the completed screen opens before the gameplay screen closes";
    EXPECT_TRUE(MenuManager::Instance()->IsScreenOpened(MenuManagerBase::k_ScreenLevelCompleted));
    EXPECT_FALSE(MenuManager::Instance()->IsScreenOpened(MenuManagerBase::k_ScreenGameplay));
    EXPECT_EQ(GameManager::Instance()->GameState, TavroGamesSDKSlim::eGameState::Finished);

    // After the last creation a completion event changes nothing.
    const int index = level->CurrentConstructionTargetIndex();
    level->HandleConstructionCompleted(nullptr);
    EXPECT_EQ(level->CurrentConstructionTargetIndex(), index);
}

TEST(LevelReveal, AKindThePoolsDefineIsNotLoadedAgain)
{
    vx::World world;
    UseTestConfig();
    Scene scene(world);
    vx::GameObject* own = scene.AddRevealTemplate(ePoolType::SnowmanConstrcutionTarget, 2);
    // No "RevealModels/SnowmanConstrcutionTarget" is asked of the assets: the pools' own
    // template is used.
    Level* level = scene.CreateLevel({ePoolType::SnowmanConstrcutionTarget});
    ASSERT_NE(level->CurrentRevealFigure(), nullptr);
    // Comparing the template's address shows that the definition still points to the object
    // registered above, not to an equal one loaded in its place.
    EXPECT_EQ(TavroGamesSDKSlim::PoolManager::Instance()
                  ->PoolItemsDefinition.Find(ePoolType::SnowmanConstrcutionTarget)
                  ->Template.Get(),
              own);
}

// Starts each case at the moment the offer is open: the first figure unlocks the locked kind
// Huggy, has been filled and has finished its turn. The second figure unlocks nothing and serves
// to show when the sequence moves on.
class UnlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lock has to be in the configuration before the scene and the level are built from
        // it.
        UseTestConfig().LockedTargets = {ePoolType::Huggy};
        m_Scene = std::make_unique<Scene>(m_World);
        m_Scene->AddRevealTemplate(ePoolType::BurgerConstructionTarget, 2, ePoolType::Huggy);
        m_Scene->AddRevealTemplate(ePoolType::CoffeeConstructionTarget, 2);
        m_Level =
            m_Scene->CreateLevel({ePoolType::BurgerConstructionTarget, ePoolType::CoffeeConstructionTarget});
        m_Scene->Start();
        m_Figure = m_Level->CurrentRevealFigure();
        Fill(m_Figure, 2);
        // 0.55 s lies past the end of the turn at 0.5 s but before 0.75 s, when a figure without
        // an offer would start to move.
        m_Scene->Step(0.55f); // the completion turn
    }

    // Plays the unlock video through a hub armed from the global events, which is how the level
    // hears of it. Success is raised before the close, and the close carries the same result, so
    // both signals agree.
    void CloseVideo(bool i_Rewarded)
    {
        RewardVideoEvents hub;
        hub.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {},
                           TavroGamesSDKSlim::RewardVideoPlacementIDs::UnlockNewVoxelTarget);
        hub.OnOpened();
        if (i_Rewarded)
            hub.OnSuccess();
        hub.OnClosed(i_Rewarded);
    }

    // Members are destroyed in reverse order, so the scene goes before the world it was built on.
    vx::World m_World;
    std::unique_ptr<Scene> m_Scene;
    Level* m_Level = nullptr;
    ConstructionTarget* m_Figure = nullptr;
};

TEST_F(UnlockTest, TheOfferOpensTheScreenAndPauses)
{
    EXPECT_TRUE(MenuManager::Instance()->IsScreenOpened(MenuManagerBase::k_ScreenNewItemUnlocked));
    EXPECT_TRUE(m_Level->IsGamePaused);
    const glm::vec3 at = m_Figure->transform()->Position();
    // Longer than the whole 1.75 s sequence, so any timer still running would show.
    m_Scene->Step(3.0f);
    EXPECT_EQ(m_Figure->transform()->Position(), at) << "nothing happens while the offer is open";
    EXPECT_EQ(m_Level->CurrentRevealFigure(), m_Figure);
}

TEST_F(UnlockTest, AWatchedVideoSendsTheFigureOutAtOnce)
{
    const glm::vec3 at = m_Figure->transform()->Position();
    CloseVideo(true);
    EXPECT_FALSE(m_Level->IsGamePaused);
    // Two frames are far less than the usual 0.25 s wait before the move, so movement here means
    // the wait was skipped.
    m_Scene->Step(2.0f / 60.0f);
    EXPECT_NE(m_Figure->transform()->Position(), at) << "no completion delay";
    // The next figure is due 0.5 s after the move starts: about 0.48 s have now passed, and the
    // step after this brings it to about 0.58 s.
    m_Scene->Step(0.45f);
    EXPECT_EQ(m_Level->CurrentRevealFigure(), m_Figure);
    m_Scene->Step(0.1f);
    ASSERT_NE(m_Level->CurrentRevealFigure(), m_Figure) << "the next follows the delay between figures";
    EXPECT_EQ(m_Level->CurrentRevealFigure()->poolType, ePoolType::CoffeeConstructionTarget);
}

TEST_F(UnlockTest, ADeclinedVideoLeavesTheFigureUntilTheScreenSendsItOut)
{
    const glm::vec3 at = m_Figure->transform()->Position();
    CloseVideo(false);
    EXPECT_FALSE(m_Level->IsGamePaused);
    m_Scene->Step(2.0f);
    EXPECT_EQ(m_Figure->transform()->Position(), at);
    EXPECT_EQ(m_Level->ConstructedTargetCount(), 0);
    // What the screen does when the player declines.
    m_Figure->MoveOut(false);
    // The move lasts 1 s and the next figure comes after 0.5 s, so 1.1 s covers both the count and
    // the replacement.
    m_Scene->Step(1.1f);
    EXPECT_EQ(m_Level->ConstructedTargetCount(), 1);
    EXPECT_EQ(m_Level->CurrentRevealFigure()->poolType, ePoolType::CoffeeConstructionTarget);
}

} // namespace
} // namespace Voxloop
