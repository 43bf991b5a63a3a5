// Real turrets on the level's segments: new turrets fill the spots front to back, the turret
// upgrade picks the lowest-levelled shown turret with the third segment's first turret winning
// ties, and the size factor does not grow with every enabling.
#include "TurretFixture.h"

#include "game/flow/Level.h"
#include "game/track/LoopPart.h"

#include <utility>
#include <vector>

namespace Voxloop::TurretTests
{
namespace
{

// spots[p][s] is the turret on spot s of segment p, in the order BuildTrack creates them. The
// world owns the turrets; the pointers here are valid only as long as the level they belong to.
struct TurretSpots : TurretFixture
{
    Level* level = nullptr;
    std::vector<std::vector<Turret*>> spots;

    // Three segments of two spots each; segments 0..i_Active - 1 switched on, no turret on yet.
    void BuildTrack(int i_Active)
    {
        vx::GameObject* go = world.CreateObject("Level");
        level = go->AddComponent<Level>();
        vx::GameObject* root = world.CreateObject("LoopParts", go->transform());
        level->m_LoopPartsRoot = root->transform();
        for (int p = 0; p < 3; ++p)
        {
            vx::GameObject* seg = world.CreateObject("Segment_" + std::to_string(p), root->transform());
            // Inactive while its fields are set, so the segment does not start without its ends
            // and turret root.
            seg->SetActive(false);
            auto* part = seg->AddComponent<LoopPart>();
            // No turrets of its own at activation, so the turrets that are on later come from the
            // test alone.
            vx::FieldOf<int>(*part, "m_InitialTurrets") = 0;
            part->End = world.CreateObject("End", seg->transform())->transform();
            vx::FieldOf<vx::Transform*>(*part, "m_Start") =
                world.CreateObject("Start", seg->transform())->transform();
            vx::GameObject* turrets = world.CreateObject("Turrets", seg->transform());
            vx::FieldOf<vx::Transform*>(*part, "m_TurretsRoot") = turrets->transform();
            seg->SetActive(true);
            spots.emplace_back();
            // Spots stand shown and switched off, as in a level template.
            for (int s = 0; s < 2; ++s)
                spots.back().push_back(
                    MakeTurret(glm::vec3(static_cast<float>(s) * 3.0f, 0, static_cast<float>(p) * 3.0f),
                               false, turrets->transform()));
        }
        for (auto& part : spots)
            for (Turret* t : part)
                t->gameObject()->SetActive(true);
        // Run once the three segments and their turrets exist, and before LoopParts() is indexed
        // below.
        level->ConnectLoopParts();
        for (int p = 0; p < i_Active; ++p)
            level->LoopParts()[static_cast<std::size_t>(p)]->Activate("");
    }

    // Goes through segments first and spots second, so the pairs come out front to back whatever
    // order the turrets were switched on in.
    std::vector<std::pair<int, int>> OnSpots() const
    {
        std::vector<std::pair<int, int>> out;
        for (std::size_t p = 0; p < spots.size(); ++p)
            for (std::size_t s = 0; s < spots[p].size(); ++s)
                if (spots[p][s]->IsActive())
                    out.emplace_back(static_cast<int>(p), static_cast<int>(s));
        return out;
    }

    // Activation starts a turret at level 0 and each Upgrade adds one, so level 3 takes three
    // calls. It can only raise a level. i_Level must not exceed the last configured level: Upgrade
    // changes nothing there and the loop would not end.
    void SetLevel(Turret* i_Turret, int i_Level)
    {
        if (!i_Turret->IsActive())
            i_Turret->Activate();
        while (i_Turret->Level() < i_Level)
            i_Turret->Upgrade();
    }
};

TEST_F(TurretSpots, NewTurretsFillTheFirstActiveSegmentBeforeTheNext)
{
    BuildTrack(2);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // true carries the addition out, while false only asks whether it is possible.
        ASSERT_TRUE(level->TryAddingANewTurret(true));
        const auto on = OnSpots();
        // With the size at i + 1 and the earlier spots already checked, exactly the first i + 1
        // expected spots are on.
        ASSERT_EQ(on.size(), i + 1);
        EXPECT_TRUE(
            spots[static_cast<std::size_t>(expected[i].first)][static_cast<std::size_t>(expected[i].second)]
                ->IsActive())
            << "turret " << i;
    }
    // The four spots of the two active segments are taken, so the answer is no although segment 2
    // still has two empty spots.
    EXPECT_FALSE(level->TryAddingANewTurret(false));
    EXPECT_FALSE(spots[2][0]->IsActive()) << "an inactive segment gets no turret";
}

struct UpgradeCase
{
    const char* name;
    int levels[3][2]; // -1: spot empty; [2][0] is the reference turret
    bool possible;
    // Position of the turret that should be upgraded and its level afterwards; -1 where no upgrade
    // is possible, which matches no spot in the check below.
    int part, spot, after;
};

TEST_F(TurretSpots, LowestRankedTurretIsUpgradedAndTheReferenceWinsTies)
{
    const UpgradeCase cases[] = {
        {"everything at the last level", {{4, 4}, {4, -1}, {4, 4}}, false, -1, -1, -1},
        {"reference at 4, another at 2", {{4, -1}, {2, 4}, {4, -1}}, true, 1, 0, 3},
        {"reference at 1 ties another at 1", {{1, -1}, {1, -1}, {1, 3}}, true, 2, 0, 2},
        {"a lower one in the first segment", {{3, 0}, {2, -1}, {1, -1}}, true, 0, 1, 1},
    };
    for (const UpgradeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // BuildTrack appends, and the pointers left from the previous case belong to a destroyed
        // level.
        spots.clear();
        BuildTrack(3);
        for (int p = 0; p < 3; ++p)
            for (int s = 0; s < 2; ++s)
                if (c.levels[p][s] >= 0)
                    SetLevel(spots[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)], c.levels[p][s]);

        // Asked first without upgrading. If this call changed anything, the level check below
        // would show it: in the second case the turret at 2 would end at 4 and not at 3.
        EXPECT_EQ(level->TryUpgradeTheLowestRankedTurret(false), c.possible);
        ASSERT_EQ(level->TryUpgradeTheLowestRankedTurret(true), c.possible);
        for (int p = 0; p < 3; ++p)
            for (int s = 0; s < 2; ++s)
            {
                if (c.levels[p][s] < 0)
                    continue;
                const bool chosen = p == c.part && s == c.spot;
                EXPECT_EQ(spots[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]->Level(),
                          chosen ? c.after : c.levels[p][s])
                    << "segment " << p << " spot " << s;
            }
        // Destroy alone leaves the removal pending; the flush completes it before the next case
        // builds its track in the same world.
        world.Destroy(level->gameObject());
        world.FlushDestroyed();
    }
}

TEST_F(TurretFixture, SizeFactorIsAppliedToTheAuthoredScaleWhateverTheEnableCount)
{
    GameConfig::Instance()->GamePlay.TurretSize = 1.5f;
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    // Five activations in total, counting the one in MakeTurret. A factor multiplied onto the
    // current scale each time would give 1.5 to the fifth power, about 7.59, where 1.5 is
    // expected.
    for (int i = 0; i < 4; ++i)
    {
        turret->Deactivate();
        turret->Activate();
    }
    EXPECT_FLOAT_EQ(turret->TurretRotationCenter()->LocalScale().x, 1.5f);
}

} // namespace
} // namespace Voxloop::TurretTests
