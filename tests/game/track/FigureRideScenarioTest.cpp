// Figures on the shipped default level: riding segment to segment, leaving by the end
// slide, and being eaten from either end of their baked voxel order.
#include "../flow/LevelScenarioFixture.h"

#include "game/track/EndSlide.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "sdk/core/PoolManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>

namespace
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::PoolManager;
using Voxloop::LoopPart;
using Voxloop::Target;
using Voxloop::Voxel;
using VoxloopTest::LevelScenario;

using FigureRideScenario = LevelScenario;

// Finds the object by address in the pool's list of available objects of one kind. A kind that has
// no list yet counts as not idle.
bool IsIdleInPool(ePoolType i_Kind, const vx::GameObject* i_Object)
{
    const TavroGamesSDKSlim::ObjectList* idle = PoolManager::Instance()->AvailableObjects.Find(i_Kind);
    if (!idle)
        return false;
    for (const auto& o : idle->List)
        if (o.Get() == i_Object)
            return true;
    return false;
}

// Follows the first figure through three stages: the ride, the moment the end is reached, and the
// slide out. The count of its kind is read at the last two, because the figure leaves the live
// list before it leaves the count.
TEST_F(FigureRideScenario, RidesEverySegmentInOrderThenLeavesByTheEndSlideIntoItsPool)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    GM()->StartGame();
    ASSERT_EQ(level->LiveTargets().size(), 1u);
    Target* figure = level->LiveTargets()[0].Get();
    vx::Handle<Target> handle(figure);
    const std::vector<LoopPart*> parts = Segments();

    // Seeded with the segment the figure starts on, so back() is valid at the first comparison and
    // only a change of segment adds an entry.
    std::vector<LoopPart*> ridden{figure->CurrentLoopPart()};
    Target* reachedEnd = nullptr;
    // The event reports whichever figure reached the end, so the wait below compares it with this
    // one and does not stop for another.
    Target::TargetReachedEndEvent.AddFn([&](Target* i_Target) { reachedEnd = i_Target; });
    const bool ended = StepUntil(
        [&]
        {
            if (figure->CurrentLoopPart() != ridden.back())
                ridden.push_back(figure->CurrentLoopPart());
            return reachedEnd == figure;
        },
        60.0f);
    ASSERT_TRUE(ended);
    // The seed plus two changes: a segment skipped, visited twice or taken out of order makes the
    // lists differ.
    EXPECT_EQ(ridden, (std::vector<LoopPart*>{parts[0], parts[1], parts[2]}));
    EXPECT_LT(glm::distance(figure->transform()->Position(), parts[2]->End->Position()), 0.05f)
        << "the end of the last active segment";
    for (const auto& live : level->LiveTargets())
        EXPECT_NE(live.Get(), figure) << "taken off the level's list";
    // Compared with the size of the live list and not a fixed number, since more figures may have
    // joined during the ride. With two still live, the count has to be 3 here and 2 once this one
    // is pooled.
    EXPECT_EQ(level->TargetTypeCounts[ePoolType::Burger], static_cast<int>(level->LiveTargets().size()) + 1)
        << "still counted while it leaves";

    // 0.75 s to the exit point, then 0.5 s shrinking and turning, then back to its pool.
    const glm::vec3 exit = level->EndSlide->ExitPosition->Position();
    // At 60 steps a second 0.75 s is 45 steps and 0.5 s is 30, so 47 and 32 leave two spare each.
    // The shrinking may have begun by step 47, but it does not move the figure off the exit point.
    Step(47);
    EXPECT_LT(glm::distance(figure->transform()->Position(), exit), 1e-3f);
    Step(32);
    EXPECT_FALSE(figure->gameObject()->ActiveSelf());
    // Being inactive does not prove the return, so the pool's own list is checked as well.
    EXPECT_TRUE(IsIdleInPool(ePoolType::Burger, figure->gameObject()));
    EXPECT_EQ(level->TargetTypeCounts[ePoolType::Burger], static_cast<int>(level->LiveTargets().size()));
}

// The segment change spreads over five frames:
//   frame 0  the old spline's end is reached: probe off, still on the old spline
//   frame 1  on the new segment's spline, at its start
//   frame 4  probe on again
TEST_F(FigureRideScenario, SegmentChangeTakesTheNewSplineOneFrameLaterAndProbesAgainAfterFour)
{
    Launch();
    GM()->StartGame();
    Target* figure = CurrentLevel()->LiveTargets()[0].Get();
    const std::vector<LoopPart*> parts = Segments();
    // CurrentLoopPart already names the new segment on frame 0 while the follower is still on the
    // old spline. The wait therefore stops on frame 0, and the steps below count from there.
    ASSERT_TRUE(StepUntil([&] { return figure->CurrentLoopPart() == parts[1]; }, 30.0f));
    const vx::SplineFollower* follower = figure->Follower();
    const Voxloop::TurretActivator* probe = figure->turretActivator.Get();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->IsProbing());
    EXPECT_EQ(follower->GetSpline(), parts[0]->splineComputer.Get());
    Step(1);
    EXPECT_EQ(follower->GetSpline(), parts[1]->splineComputer.Get());
    // The distance must restart with the new spline; one carried over from the old spline would
    // place the figure far along the new segment.
    EXPECT_LT(follower->Distance(), 0.1f);
    EXPECT_FALSE(probe->IsProbing());
    // Frame 1 plus two steps is frame 3, the last with the probe off; one more step reaches frame
    // 4.
    Step(2);
    EXPECT_FALSE(probe->IsProbing());
    Step(1);
    EXPECT_TRUE(probe->IsProbing());
}

// One near-end and one far-end turret take turns on a real figure: each side returns voxels
// in its own direction of the baked order, skipping those knocked off as neighbours.
TEST_F(FigureRideScenario, EatenFromBothEndsReturnsVoxelsInOrderUntilEmpty)
{
    struct Case
    {
        int neighbours;
    };
    for (const Case c : {Case{0}, Case{3}})
    {
        SCOPED_TRACE("neighbour count " + std::to_string(c.neighbours));
        // Each case needs a new launch, since the one before has emptied its figure.
        Launch();
        Voxloop::Level* level = CurrentLevel();
        GM()->StartGame();
        Target* figure = level->LiveTargets()[0].Get();
        const std::size_t n = figure->Voxels.size();
        ASSERT_GT(n, 100u);
        auto indexOf = [&](const Voxel* i_Voxel)
        {
            return static_cast<int>(std::find(figure->Voxels.begin(), figure->Voxels.end(), i_Voxel) -
                                    figure->Voxels.begin());
        };

        int emptied = 0;
        Target::TargetDestroyedEvent.AddFn([&](Target* i_Target) { emptied += i_Target == figure ? 1 : 0; });
        std::vector<int> near;
        std::vector<int> far;
        // The cap only keeps a figure that never empties from looping forever. Either a null voxel
        // or the destroyed event ends the loop earlier.
        for (int shot = 0; shot < 2000 && emptied == 0; ++shot)
        {
            // Even shots take the near end and odd shots the far end. Shot 0 takes voxel 0, which
            // the far side never returns, so nothing is left over at the end.
            const bool opposite = shot % 2 == 1;
            Voxel* v = figure->GetClosestVoxel(opposite);
            if (!v)
                break;
            ASSERT_FALSE(v->isDead);
            ASSERT_TRUE(v->IsShown()) << "the voxel a turret aims at is shown";
            (opposite ? far : near).push_back(indexOf(v));
            v->Drop(true, glm::vec3(0.0f, 0.0f, -1.0f), c.neighbours, false);
        }
        EXPECT_EQ(emptied, 1);
        ASSERT_FALSE(near.empty());
        ASSERT_FALSE(far.empty());
        EXPECT_EQ(near.front(), 0);
        EXPECT_EQ(far.front(), static_cast<int>(n) - 1);
        // is_sorted accepts equal neighbours, so adjacent_find is needed beside it to prove that
        // the indices strictly rise, or fall for the far side.
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end(), std::less<>()));
        EXPECT_TRUE(std::adjacent_find(near.begin(), near.end()) == near.end());
        EXPECT_TRUE(std::is_sorted(far.begin(), far.end(), std::greater<>()));
        EXPECT_TRUE(std::adjacent_find(far.begin(), far.end()) == far.end());
        // Each list is free of repeats by now; merging and sorting them exposes a voxel that both
        // ends returned.
        std::vector<int> all = near;
        all.insert(all.end(), far.begin(), far.end());
        std::sort(all.begin(), all.end());
        EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end())
            << "no voxel is handed out twice";
        EXPECT_EQ(figure->LiveVoxelCount(), 0u);
        if (c.neighbours == 0)
            EXPECT_EQ(near.size() + far.size(), n) << "one voxel per shot";
        else
            EXPECT_LT(near.size() + far.size(), n) << "neighbours fall with each hit";
        // The emptied figure stops counting against its kind at once, and only once.
        EXPECT_EQ(level->TargetTypeCounts[ePoolType::Burger], 0);
        // Asking an emptied figure again must not take it off the count a second time, which would
        // leave -1.
        EXPECT_EQ(figure->GetClosestVoxel(false), nullptr);
        EXPECT_EQ(level->TargetTypeCounts[ePoolType::Burger], 0);
    }
}

} // namespace
