// The small pieces around a shot: muzzles alternating with bullets leaving from the muzzle
// that flashed, bullets restarted when their turn comes round, barrel recoil, the tap marker
// that also goes during a pause, and hit effects going back to their pool.
#include "TurretFixture.h"

#include "game/turrets/DisableTapVFX.h"
#include "game/turrets/HitParticle.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleEmitter.h"

namespace Voxloop::TurretTests
{
namespace
{

TEST_F(TurretFixture, MuzzlesAlternateAndEachBulletLeavesFromTheMuzzleThatFlashed)
{
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    TurretVisual* visual = turret->TurretVisuals()[0].Get();
    const glm::vec3 target(0.0f, 0.5f, -3.0f);
    Frames(30); // the appearance punch is over
    for (int shot = 0; shot < 4; ++shot)
    {
        const int muzzle = shot % 2;
        visual->Fire(target, glm::vec4(1.0f));
        EXPECT_EQ(visual->BulletStart(), visual->Muzzles()[muzzle]->transform()->Child(0)) << "shot " << shot;
        Bullet* bullet = visual->Bullets()[static_cast<std::size_t>(shot % 3)].Get();
        const glm::vec3 start = visual->BulletStart()->Position();
        const glm::vec3 at = bullet->transform()->Position();
        EXPECT_NEAR(at.x, start.x, 1e-4f);
        EXPECT_NEAR(at.z, start.z, 1e-4f);
        EXPECT_EQ(visual->Muzzles()[muzzle]->transform()->LocalScale(), glm::vec3(1.0f));
        // The barrel jumped to its recoil point.
        const glm::vec3 recoil = visual->Barrels()[muzzle]->RecoilPosition()->Position();
        EXPECT_NEAR(glm::distance(visual->Barrels()[muzzle]->transform()->Position(), recoil), 0.0f, 1e-4f);
        world.Frame(k_Frame);
    }
    EXPECT_EQ(visual->Bullets()[0]->FlightCount(), 2) << "the fourth shot restarts the first bullet";

    // Left alone, a bullet reaches the voxel, shrinks to 0 and stays shown; the barrel is back.
    Frames(40);
    Bullet* last = visual->Bullets()[0].Get();
    EXPECT_NEAR(glm::distance(last->transform()->Position(), target), 0.0f, 1e-4f);
    EXPECT_EQ(last->transform()->LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(last->gameObject()->ActiveSelf());
    EXPECT_EQ(visual->Barrels()[0]->transform()->LocalPosition(), visual->Barrels()[0]->NormalPosition());
}

TEST_F(TurretFixture, TapMarkerShownDuringAPauseStillGoesAfterHalfASecond)
{
    vx::GameObject* marker = world.CreateObject("TapMarker");
    marker->SetActive(false);
    marker->AddComponent<DisableTapVFX>();
    vx::Time::SetTimeScale(0.0f);
    marker->SetActive(true);
    Frames(29);
    EXPECT_TRUE(marker->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(TurretFixture, HitEffectGoesBackToItsPoolWhenItsParticlesStop)
{
    vx::GameObject* hit = world.CreateTemplate("HitEffect");
    auto* emitter = hit->AddComponent<vx::ParticleEmitter>();
    emitter->SetPlayOnEnable(true);
    emitter->Settings().count = 4;
    emitter->Settings().lifetimeMin = emitter->Settings().lifetimeMax = 0.1f;
    vx::FieldOf<ePoolType>(*hit->AddComponent<HitParticle>(), "m_PoolType") = ePoolType::RevealSmokeVFX;
    pools->PoolItemsDefinition.Set(ePoolType::RevealSmokeVFX, Single(hit, 1));
    pools->CreateTransformsForNewObjects();

    vx::GameObject* effect = pools->Dequeue(ePoolType::RevealSmokeVFX, glm::vec3(1, 2, 3));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(HandedOut(ePoolType::RevealSmokeVFX), 1u);
    Frames(10);
    EXPECT_EQ(HandedOut(ePoolType::RevealSmokeVFX), 0u);
    EXPECT_FALSE(effect->ActiveSelf());
    // Handed out again, it plays and returns again.
    EXPECT_EQ(pools->Dequeue(ePoolType::RevealSmokeVFX), effect);
    Frames(10);
    EXPECT_EQ(HandedOut(ePoolType::RevealSmokeVFX), 0u);
}

} // namespace
} // namespace Voxloop::TurretTests
