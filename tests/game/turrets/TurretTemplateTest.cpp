// The shipped turret templates: one visual per turret level, each with muzzles (bullet start
// first) and recoiling barrels, a range volume that takes the configured range, and the pooled
// bullet and hit effect. Renders the five levels side by side into test-output/turrets.png.
#include "game/track/Target.h"
#include "game/track/TurretActivator.h"
#include "game/turrets/Bullet.h"
#include "game/turrets/HitParticle.h"
#include "game/turrets/Turret.h"
#include "game/turrets/TurretBarrel.h"
#include "game/turrets/TurretComponents.h"
#include "game/turrets/TurretVisual.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "sdk/core/GameConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace Voxloop
{
namespace
{

using TavroGamesSDKSlim::GameConfig;

// The turret components are registered in the constructor, ahead of any Instantiate call, so the
// templates can be built with them.
struct TurretTemplates : ::testing::Test
{
    vx::World world;
    TurretTemplates() { RegisterTurretComponents(); }
};

TEST_F(TurretTemplates, EveryTurretLevelHasItsOwnVisualWithMuzzlesAndBarrels)
{
    // Read from the configuration, so adding a level there without a matching visual in both
    // templates fails the test.
    const std::size_t levels = GameConfig::Instance()->GamePlay.TurretLevels.size();
    ASSERT_GE(levels, 4u);
    for (const char* name : {"TurretTemplates/Turret", "TurretTemplates/TurretOpposite"})
    {
        vx::GameObject* go = vx::PrefabLibrary::Current().Instantiate(name);
        auto* turret = go->GetComponent<Turret>();
        ASSERT_NE(turret, nullptr) << name;
        ASSERT_GE(turret->TurretVisuals().size(), levels) << name;
        // One value per visual. A set keeps equal values once, so two visuals that look alike make
        // it smaller than the list of visuals.
        std::set<std::size_t> voxelCounts;
        for (std::size_t i = 0; i < turret->TurretVisuals().size(); ++i)
        {
            TurretVisual* v = turret->TurretVisuals()[i].Get();
            ASSERT_NE(v, nullptr);
            // ActiveSelf is the visual's own flag, so the result does not depend on whether its
            // parents are active.
            EXPECT_EQ(v->gameObject()->ActiveSelf(), i == 0) << "only level 0 shows at first";
            ASSERT_FALSE(v->Muzzles().empty());
            EXPECT_GE(v->Barrels().size(), v->Muzzles().size());
            EXPECT_FALSE(v->Bullets().empty());
            for (auto& m : v->Muzzles())
                EXPECT_GT(m->transform()->ChildCount(), 0u) << "a muzzle's first child is the bullet start";
            std::vector<vx::VoxelBatchRenderer*> batches;
            // true includes inactive objects; without it the visuals above level 0, which are
            // switched off here, would add no voxels.
            v->gameObject()->GetComponentsInChildren(batches, true);
            std::size_t voxels = 0;
            for (auto* b : batches)
                voxels += b->VisibleCount();
            // Combines voxel count and muzzle count in one number: 300 voxels give 1300 with one
            // muzzle and 2300 with two, so levels of equal size still differ by their guns.
            voxelCounts.insert(voxels + 1000 * v->Muzzles().size());
        }
        EXPECT_EQ(voxelCounts.size(), turret->TurretVisuals().size()) << "every level looks different";
        // The range takes the configured range across, not in height.
        const float range = GameConfig::Instance()->GamePlay.TurretRange;
        // Checked on a turret that was instantiated but not activated, so the range has to be
        // applied by then. Height keeps its scale of 1.
        EXPECT_FLOAT_EQ(turret->Collider()->LocalScale().x, range);
        EXPECT_FLOAT_EQ(turret->Collider()->LocalScale().y, 1.0f);
        // The volume has to sit on the very object that is scaled, or the range would not reach
        // it.
        EXPECT_NE(turret->Collider()->gameObject()->GetComponent<vx::TriggerVolume>(), nullptr);
    }
}

TEST_F(TurretTemplates, PooledBulletAndHitEffectCarryTheirComponents)
{
    vx::GameObject* bullet = vx::PrefabLibrary::Current().Instantiate("PoolTemplates/Bullet");
    ASSERT_NE(bullet->GetComponent<Bullet>(), nullptr);
    EXPECT_EQ(bullet->GetComponent<Bullet>()->renderers.size(), 1u);
    vx::GameObject* hit = vx::PrefabLibrary::Current().Instantiate("PoolTemplates/HitVFX");
    ASSERT_NE(hit->GetComponent<HitParticle>(), nullptr);
    // The type names the pool the effect belongs to, so it has to agree with the pool its template
    // is used for.
    EXPECT_EQ(hit->GetComponent<HitParticle>()->PoolType(), TavroGamesSDKSlim::ePoolType::HitVFX);
}

TEST_F(TurretTemplates, FiveLevelsRenderSideBySide)
{
    // The last argument 0 keeps a driver already chosen in the environment. It has to come before
    // Init, where the video driver is picked.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    vx::GlRenderer renderer;
    vx::RendererConfig config;
    config.width = 960;
    config.height = 420;
    config.hidden = true;
    config.resizable = false;
    std::string error;
    // A machine that cannot create the context skips the test and does not fail it; the reason is
    // in error.
    if (!renderer.Init(config, error))
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;

    vx::RenderScene& scene = world.Service<vx::RenderScene>();
    scene.Environment().ambient.mode = vx::eAmbientMode::Trilight;
    scene.Environment().ambient.skyColor = glm::vec4(0.62f, 0.66f, 0.74f, 1.0f);
    scene.Environment().ambient.equatorColor = glm::vec4(0.48f, 0.46f, 0.48f, 1.0f);
    scene.Environment().ambient.groundColor = glm::vec4(0.30f, 0.28f, 0.28f, 1.0f);
    vx::GameObject* cam = world.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<vx::Camera>();
    camera->Settings().fieldOfView = 30.0f;
    camera->Settings().backgroundTop = glm::vec4(0.80f, 0.86f, 0.93f, 1.0f);
    camera->Settings().backgroundBottom = glm::vec4(0.95f, 0.93f, 0.88f, 1.0f);
    // x = 3 is the middle of the row, whose turrets stand at 0, 1.5, 3, 4.5 and 6, so the view is
    // symmetric.
    cam->transform()->SetPosition(glm::vec3(3.0f, 3.0f, -5.6f));
    cam->transform()->LookAt(glm::vec3(3.0f, 0.45f, 0.0f));
    vx::GameObject* sun = world.CreateObject("Sun");
    auto* light = sun->AddComponent<vx::Light>();
    light->SetIntensity(0.85f);
    sun->transform()->SetEuler(glm::vec3(50.0f, -30.0f, 0.0f));

    for (int level = 0; level < 5; ++level)
    {
        vx::GameObject* go = vx::PrefabLibrary::Current().Instantiate("TurretTemplates/Turret");
        go->transform()->SetPosition(glm::vec3(1.5f * static_cast<float>(level), 0.0f, 0.0f));
        // Turned a little towards the camera so the guns show.
        go->transform()->SetEuler(glm::vec3(0.0f, 215.0f, 0.0f));
        auto* turret = go->GetComponent<Turret>();
        // Activation sets level 0, so it has to precede the upgrades. The turret then gets as many
        // upgrades as its index: none for the first, four for the last.
        turret->Activate();
        for (int u = 0; u < level; ++u)
            turret->Upgrade();
    }
    vx::RenderSystem system(world, &renderer);
    world.AddSystem(&system);
    // 1.5 s of frames, enough for the visuals retired by the upgrades to shrink away; they take
    // 0.25 s. An earlier picture could show two levels on one turret.
    for (int i = 0; i < 90; ++i)
        world.Frame(1.0f / 60.0f);
    const std::filesystem::path out =
        std::filesystem::path(VOXLOOP_BINARY_DIR) / "test-output" / "turrets.png";
    // Does nothing if the directory is already there.
    std::filesystem::create_directories(out.parent_path());
    // Checks only that the picture was written; its content is not compared, so a change in looks
    // has to be judged by eye.
    ASSERT_TRUE(renderer.Screenshot(out.string(), error)) << error;
    world.RemoveSystem(&system);
}

} // namespace
} // namespace Voxloop
