// A busy frame of combat: 30 turrets (at levels 0-4, two muzzles and three bullets each)
// locked on 40 figures of 300 voxels, firing every few frames, with their range volumes and
// the figures' probes stepped by the trigger system, and 1500 falling voxels jumping on tweens.
// Knocked-off voxels and hit effects go back to their pools at the end of each frame, as they
// do at the end of the tube; emptied figures are set up again.
// Counters: shots (per frame), allocs_per_frame (operator new calls per frame after warm-up,
// expected 0).
#include "game/track/Target.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "game/turrets/Bullet.h"
#include "game/turrets/Turret.h"
#include "game/turrets/TurretBarrel.h"
#include "game/turrets/TurretVisual.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"

#include "bench/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

using namespace Voxloop;
using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolConfig;
using TavroGamesSDKSlim::PoolManager;

constexpr int k_Turrets = 30;
// More figures than turrets: with 40 over 30, turrets 0 to 9 get two figures and the others one.
constexpr int k_Figures = 40;
constexpr int k_VoxelsPerFigure = 300;
constexpr int k_FallingVoxels = 1500;
constexpr float k_Frame = 1.0f / 60.0f;

// Builds the scene by hand in dependency order: pools, turrets, figures placed relative to the
// turrets, then the falling voxels. Each Step runs a frame and then recycles, which keeps the load
// level however many iterations the benchmark asks for. The turret and figure pointers refer to
// objects created in the world, so they are of use only while it lives.
struct CombatScene
{
    // Declared first, so it is destroyed last, after the handles in scratch.
    vx::World world;
    PoolManager* pools = nullptr;
    std::vector<Turret*> turrets;
    std::vector<Target*> figures;
    std::vector<vx::Handle<vx::GameObject>> scratch;

    CombatScene()
    {
        auto& play = GameConfig::Instance()->GamePlay;
        // Written to the shared configuration before the first turret is built, so all of them
        // start from the same size.
        play.TurretSize = 1.0f;
        vx::GameObject* go = world.CreateObject("PoolManager");
        // The object stays inactive until both pool definitions are set, so the manager has them
        // when it is activated.
        go->SetActive(false);
        pools = go->AddComponent<PoolManager>();
        pools->PoolItemsDefinition.Set(ePoolType::VoxelDropper, Pool(world.CreateTemplate("Dropper"), 600));
        pools->PoolItemsDefinition.Set(ePoolType::HitVFX, Pool(world.CreateTemplate("Hit"), 120));
        go->SetActive(true);
        // Recycle copies one active list at a time into this buffer. Room for 1024 handles is more
        // than the 600 droppers or 120 effects prebuilt, so the copy does not allocate in a
        // measured frame unless a list outgrows it.
        scratch.reserve(1024);

        // Six columns by five rows, 10 units apart: turret 8 stands at x = 20, z = 10.
        for (int i = 0; i < k_Turrets; ++i)
            turrets.push_back(MakeTurret(
                glm::vec3(static_cast<float>(i % 6) * 10.0f, 0.0f, static_cast<float>(i / 6) * 10.0f)));
        // The index modulo 5 gives the number of upgrades, so the 30 turrets split evenly, six for
        // each count from 0 to 4. Turret 13, for example, is upgraded three times.
        for (std::size_t i = 0; i < turrets.size(); ++i)
            for (std::size_t u = 0; u < i % 5; ++u)
                turrets[i]->Upgrade();
        for (int i = 0; i < k_Figures; ++i)
        {
            // Figures go round the turrets in order, and a second round sits 0.2 further out.
            // Figure 4 is 1.0 in front of turret 4 along negative z, and figure 34 is 1.2 in front
            // of the same turret.
            const glm::vec3 at = turrets[static_cast<std::size_t>(i % k_Turrets)]->transform()->Position();
            figures.push_back(
                MakeFigure(at + glm::vec3(0.0f, 0.0f, -1.0f - 0.2f * static_cast<float>(i / k_Turrets))));
        }
        for (int i = 0; i < k_FallingVoxels; ++i)
        {
            vx::GameObject* v = world.CreateObject("Falling");
            v->AddComponent<vx::MeshRenderer>();
            const float x = static_cast<float>(i % 50);
            const float z = static_cast<float>(i / 50);
            v->transform()->SetLocalPosition(glm::vec3(x, 10.0f, z));
            // The jumps last one second and loop without end, back and forth, so the number of
            // running tweens stays the same. Start delays from 0 to 59/60 s spread the voxels over
            // different phases of the jump.
            vx::Tweens::Jump(v->transform(), glm::vec3(x, 0.0f, z + 1.0f), 2.25f, 1, 1.0f)
                .SetLoops(-1, vx::eLoopType::Yoyo)
                .SetDelay(static_cast<float>(i % 60) / 60.0f);
        }
    }

    static PoolConfig Pool(vx::GameObject* i_Template, int i_Count)
    {
        PoolConfig c;
        c.Template.Reset(i_Template);
        c.InitialQuantity = i_Count;
        return c;
    }

    // The figure is wired while inactive and set up only after activation, when its voxels,
    // neighbours and probe are all in place. Recycle later repeats the same Setup call to refill
    // it.
    Target* MakeFigure(const glm::vec3& i_Position)
    {
        vx::GameObject* go = world.CreateObject("Figure");
        go->SetActive(false);
        go->transform()->SetLocalPosition(i_Position);
        auto* target = go->AddComponent<Target>();
        vx::GameObject* root = world.CreateObject("Voxels", go->transform());
        target->VoxelsRoot = root->transform();
        std::vector<Voxel*> made;
        for (int i = 0; i < k_VoxelsPerFigure; ++i)
        {
            vx::GameObject* v = world.CreateObject("V", root->transform());
            // Fills layers of 6 by 6 from the bottom up, 0.1 apart. Voxel 100 lands at x = 0.4, y
            // = 0.2, z = 0.4; 300 voxels make eight full layers and 12 more in a ninth.
            v->transform()->SetLocalPosition(glm::vec3(static_cast<float>(i % 6) * 0.1f,
                                                       static_cast<float>(i / 36) * 0.1f,
                                                       static_cast<float>((i / 6) % 6) * 0.1f));
            auto* voxel = v->AddComponent<Voxel>();
            voxel->isInTheOuterShell = true;
            made.push_back(voxel);
        }
        // Row neighbours, so every hit takes a few voxels along.
        for (std::size_t i = 0; i < made.size(); ++i)
            for (std::size_t j = i > 0 ? i - 1 : 0; j < made.size() && j <= i + 1; ++j)
                made[i]->neighbours.push_back(made[j]);
        vx::GameObject* p = world.CreateObject("Probe", go->transform());
        auto* probe = p->AddComponent<vx::TriggerProbe>();
        auto* activator = p->AddComponent<TurretActivator>();
        // No asset fills these fields here, so they are bound by name; the type given must be that
        // of the field. The later FieldOf calls do the same.
        vx::FieldOf<vx::Handle<vx::TriggerProbe>>(*activator, "m_Collider").Reset(probe);
        vx::FieldOf<vx::Handle<Target>>(*activator, "m_Target").Reset(target);
        target->turretActivator.Reset(activator);
        go->SetActive(true);
        target->Setup(nullptr, nullptr, false);
        return target;
    }

    // Builds one level's look: two barrels at x = -0.2 and 0.2, each with a recoil point 0.2
    // behind it and a muzzle, and three bullets that both barrels share.
    TurretVisual* MakeVisual(vx::Transform* i_Parent)
    {
        vx::GameObject* go = world.CreateObject("Visual", i_Parent);
        auto* visual = go->AddComponent<TurretVisual>();
        for (int b = 0; b < 2; ++b)
        {
            const float x = b == 0 ? -0.2f : 0.2f;
            vx::GameObject* barrel = world.CreateObject("Barrel", go->transform());
            barrel->transform()->SetLocalPosition(glm::vec3(x, 0.5f, 0.3f));
            vx::GameObject* recoil = world.CreateObject("Recoil", go->transform());
            recoil->transform()->SetLocalPosition(glm::vec3(x, 0.5f, 0.1f));
            auto* tb = barrel->AddComponent<TurretBarrel>();
            vx::FieldOf<vx::Transform*>(*tb, "m_RecoilPosition") = recoil->transform();
            vx::FieldOf<std::vector<vx::Handle<TurretBarrel>>>(*visual, "m_Barrels").emplace_back(tb);
            vx::GameObject* muzzle = world.CreateObject("Muzzle", go->transform());
            muzzle->AddComponent<vx::MeshRenderer>();
            world.CreateObject("BulletStart", muzzle->transform());
            vx::FieldOf<std::vector<vx::Handle<vx::GameObject>>>(*visual, "m_Muzzles").emplace_back(muzzle);
        }
        for (int i = 0; i < 3; ++i)
        {
            vx::GameObject* b = world.CreateObject("Bullet", go->transform());
            auto* bullet = b->AddComponent<Bullet>();
            bullet->renderers.emplace_back(b->AddComponent<vx::MeshRenderer>());
            vx::FieldOf<std::vector<vx::Handle<Bullet>>>(*visual, "m_Bullets").emplace_back(bullet);
        }
        return visual;
    }

    Turret* MakeTurret(const glm::vec3& i_Position)
    {
        vx::GameObject* go = world.CreateObject("Turret");
        go->SetActive(false);
        go->transform()->SetLocalPosition(i_Position);
        auto* turret = go->AddComponent<Turret>();
        vx::GameObject* center = world.CreateObject("Center", go->transform());
        center->transform()->SetLocalPosition(glm::vec3(0, 0.5f, 0));
        vx::FieldOf<vx::Transform*>(*turret, "m_TurretRotationCenter") = center->transform();
        vx::GameObject* range = world.CreateObject("Range", go->transform());
        range->AddComponent<vx::TriggerVolume>()->SetBox(glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 1.0f));
        vx::FieldOf<vx::Transform*>(*turret, "m_Collider") = range->transform();
        // One visual per configured level, each with its own barrels and bullets, all under the
        // rotation centre. A longer level table therefore makes every turret's object tree larger.
        for (std::size_t i = 0; i < GameConfig::Instance()->GamePlay.TurretLevels.size(); ++i)
            vx::FieldOf<std::vector<vx::Handle<TurretVisual>>>(*turret, "m_TurretVisuals")
                .emplace_back(MakeVisual(center->transform()));
        go->SetActive(true);
        turret->Activate();
        return turret;
    }

    // What the end of the tube and the level do in steady play: falling voxels and effects
    // go back to their pools, emptied figures come round again.
    void Recycle()
    {
        for (ePoolType type : {ePoolType::VoxelDropper, ePoolType::HitVFX})
        {
            auto* list = pools->ActiveObjects.Find(type);
            if (!list)
                continue;
            // The handles are copied first, so that returning objects to the pool cannot disturb
            // the list being walked. A handle whose object is gone gives null and is skipped.
            scratch.assign(list->List.begin(), list->List.end());
            for (auto& handle : scratch)
                if (vx::GameObject* o = handle.Get())
                    pools->Queue(type, o);
        }
        for (Target* f : figures)
            if (f->LiveVoxelCount() < 30)
                f->Setup(nullptr, nullptr, false);
    }

    // Adds up the flights of the bullets in all visuals of a turret, not just those of its present
    // level. The benchmark uses the difference between two such totals.
    long Shots() const
    {
        long n = 0;
        for (const Turret* t : turrets)
            for (const auto& v : t->TurretVisuals())
                for (const auto& b : v->Bullets())
                    n += b->FlightCount();
        return n;
    }

    // Recycling runs inside the step, so its cost is part of the measured frame.
    void Step()
    {
        world.Frame(k_Frame);
        Recycle();
    }
};

void BM_TurretsBusyFrame(benchmark::State& io_State)
{
    CombatScene scene;
    // Warm-up: lock-on turns end, pools and tween slots reach their steady size.
    for (int i = 0; i < 600; ++i)
        scene.Step();
    // Both baselines are read after the warm-up, so its shots and allocations are left out of the
    // averages.
    const long shots0 = scene.Shots();
    const long news0 = bench::NewCount();
    long frames = 0;
    for (auto _ : io_State)
    {
        scene.Step();
        ++frames;
    }
    // The right side of an assignment is evaluated first since C++17, so the count is read before
    // the counter map allocates a node for the new key. Dividing by at least 1 covers a run with
    // no iterations.
    io_State.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::NewCount() - news0) / static_cast<double>(frames ? frames : 1));
    io_State.counters["shots"] = benchmark::Counter(static_cast<double>(scene.Shots() - shots0) /
                                                    static_cast<double>(frames ? frames : 1));
    io_State.counters["locked"] = 0;
    int locked = 0;
    // A snapshot after the last frame, between 0 and 30, not an average over the run.
    for (const Turret* t : scene.turrets)
        locked += t->IsTargetLocked() ? 1 : 0;
    io_State.counters["locked"] = locked;
}
BENCHMARK(BM_TurretsBusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
