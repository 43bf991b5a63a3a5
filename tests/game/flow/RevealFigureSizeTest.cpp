// The shipped reveal figures, built at the grinder, read as the figures they become: their
// voxels and the voxels flying onto them are about the size of a riding figure's voxels, and
// a whole figure about the size of a riding one.
#include "LevelScenarioFixture.h"

#include "game/economy/ConstructionTarget.h"
#include "game/economy/Grinder.h"
#include "game/track/Target.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Voxloop::ConstructionTarget;
using Voxloop::Voxel;
using Voxloop::VoxelDropper;
using VoxloopTest::LevelScenario;

struct WorldSize
{
    float pitch = 0.0f;  // distance between neighbouring voxels: one voxel's edge
    float extent = 0.0f; // the largest side of the box around every voxel
};

WorldSize Measure(const std::vector<Voxel*>& i_Voxels)
{
    WorldSize size;
    size.pitch = std::numeric_limits<float>::max();
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    std::vector<glm::vec3> points;
    for (const Voxel* v : i_Voxels)
        points.push_back(v->transform()->Position());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        low = glm::min(low, points[i]);
        high = glm::max(high, points[i]);
        for (std::size_t j = i + 1; j < points.size(); ++j)
            size.pitch = std::min(size.pitch, glm::distance(points[i], points[j]));
    }
    const glm::vec3 box = high - low;
    // The box runs between voxel centres: one edge more covers the outer halves.
    size.extent = std::max({box.x, box.y, box.z}) + size.pitch;
    return size;
}

// The riding figure's template: a figure rides at its template's size.
WorldSize RidingSize(const char* i_Template)
{
    vx::GameObject* figure = vx::PrefabLibrary::Current().Template(i_Template);
    return Measure(figure->GetComponent<Voxloop::Target>()->Voxels);
}

using RevealFigureSize = LevelScenario;

TEST_F(RevealFigureSize, EachRevealFigureIsBuiltAtAboutItsRidingFiguresSize)
{
    Launch();
    vx::Transform* creation = CurrentLevel()->Grinder->ConstructionTargetCreationPosition;
    ASSERT_NE(creation, nullptr);
    struct Case
    {
        const char* reveal;
        const char* riding;
    };
    for (const Case& c : {Case{"BurgerConstructionTarget", "PoolTemplates/Burger"},
                          Case{"CoffeeConstructionTarget", "PoolTemplates/Coffee"},
                          Case{"DonutConstructionTarget", "PoolTemplates/Donut"},
                          Case{"HotDogConstructionTarget", "PoolTemplates/Hotdog"},
                          Case{"SnowmanConstrcutionTarget", "PoolTemplates/Snowman"},
                          Case{"ChristmasDeerRevealTarget", "PoolTemplates/ChristmasDeer"},
                          Case{"ChrismnasGingerManRevealTarget", "PoolTemplates/ChrismnasGingerMan"},
                          Case{"ChristmasSantaRevealTarget", "PoolTemplates/ChristmasSanta"},
                          Case{"ChristmasTreeRevealTarget", "PoolTemplates/ChristmasTree"},
                          Case{"ChristmasGiftboxRevealTarget", "PoolTemplates/ChristmasGiftbox"}})
    {
        SCOPED_TRACE(c.reveal);
        const WorldSize riding = RidingSize(c.riding);
        ASSERT_GT(riding.pitch, 0.0f);
        vx::GameObject* copy =
            vx::PrefabLibrary::Current().Instantiate(std::string("RevealModels/") + c.reveal);
        auto* figure = copy->GetComponent<ConstructionTarget>();
        figure->Setup(creation);
        const WorldSize built = Measure(figure->Voxels);
        EXPECT_GE(built.pitch, 0.9f * riding.pitch);
        EXPECT_LE(built.pitch, 1.6f * riding.pitch);
        EXPECT_GE(built.extent, 0.9f * riding.extent);
        EXPECT_LE(built.extent, 1.3f * riding.extent);
        // What flies onto the figure (Scale x 1.5 at the coin node) is the size it builds.
        EXPECT_NEAR(figure->Scale() * 1.5f, built.pitch, 0.2f * built.pitch);
        m_World->Destroy(copy);
    }
}

TEST_F(RevealFigureSize, AVoxelFlyingOntoTheFigureHasTheSizeOfItsBuiltVoxels)
{
    Launch();
    Voxloop::Level* level = CurrentLevel();
    GM()->StartGame();
    auto* figure = dynamic_cast<ConstructionTarget*>(level->CurrentConstructionTarget.Get());
    ASSERT_NE(figure, nullptr);
    const WorldSize built = Measure(figure->Voxels);

    float flying = 0.0f;
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.AddFn([&](VoxelDropper* i_Voxel)
                                                     { flying = i_Voxel->transform()->LossyScale().x; });
    ASSERT_TRUE(StepUntil([&] { return flying > 0.0f; }, 30.0f));
    EXPECT_NEAR(flying, built.pitch, 0.2f * built.pitch);
}

} // namespace
