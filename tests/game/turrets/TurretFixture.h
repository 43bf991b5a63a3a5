// A small scene for turret tests: a configuration with known values, pools for the falling
// voxels and the hit effect, figures made of a row of voxels, and turrets with one visual
// per configured level (two muzzles, two barrels, three bullets each).
#pragma once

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
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Voxloop::TurretTests
{

using TavroGamesSDKSlim::ePoolType;
using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::PoolConfig;
using TavroGamesSDKSlim::PoolManager;

// Fixed step, so times turn into frame counts: 0.25 s is 15 frames, 0.1 s is 6.
inline constexpr float k_Frame = 1.0f / 60.0f;

// gtest constructs a new fixture for each TEST_F, so a test starts with its own world and with the
// settings below written afresh. A test that needs another value sets it in its body; one that
// matters at activation, such as TurretSize, has to be set before MakeTurret, which activates the
// turret by default.
struct TurretFixture : ::testing::Test
{
    vx::World world;
    PoolManager* pools = nullptr;

    TurretFixture()
    {
        auto& play = GameConfig::Instance()->GamePlay;
        // The first number of an entry is its shots per second: level 0 fires every 0.25 s, level
        // 4 every 0.1 s. The entry count also decides how many visuals MakeTurret builds, so the
        // five entries give levels 0 to 4.
        play.TurretLevels = {{4.0f, 0}, {5.0f, 1}, {6.0f, 2}, {8.0f, 3}, {10.0f, 4}};
        play.TurretRange = 3.0f;
        play.TurretSize = 1.0f;
        play.FireRateDecreaseSpeed = 0.0f;
        play.MaxFireRateIncreaseByPlayer = 0.5f;
        play.IncreaseTurretSizeWithPlayerInteraction = false;
        play.FireCountNeededForTurretVFXActivation = 6;
        play.MaxHeightForAiming = 1.5f;
        play.TurretRotationDurationOnContinuousAttack = 0.1f;
        play.TurretRotationDurationOnFirstContact = 0.3f;
        play.BulletColorNormal = glm::vec4(1, 0, 0, 1);
        play.BulletColorMedium = glm::vec4(0, 1, 0, 1);
        play.BulletColorStrong = glm::vec4(0, 0, 1, 1);
        play.UpgradePunchScale = 0.3f;
        play.UpgradeTime = 0.4f;
        play.UpgradeVibrato = 8;

        vx::GameObject* go = world.CreateObject("PoolManager");
        // The object stays inactive until both pools are defined, so PoolManager is not switched
        // on with an empty definition list.
        go->SetActive(false);
        pools = go->AddComponent<PoolManager>();
        pools->PoolItemsDefinition.Set(ePoolType::VoxelDropper, Single(world.CreateTemplate("Dropper"), 0));
        pools->PoolItemsDefinition.Set(ePoolType::HitVFX, Single(world.CreateTemplate("Hit"), 0));
        go->SetActive(true);
    }

    // Describes a pool with one template. Both pools start with a quantity of 0, so none of their
    // objects is requested up front.
    static PoolConfig Single(vx::GameObject* i_Template, int i_Count)
    {
        PoolConfig c;
        c.Template.Reset(i_Template);
        c.InitialQuantity = i_Count;
        return c;
    }

    // Number of objects of this type now listed as active. A type without a list yet counts as 0.
    // Tests compare the value before and after a frame: if it grew, that frame took an effect from
    // the pool.
    std::size_t HandedOut(ePoolType i_Type)
    {
        auto* list = pools->ActiveObjects.Find(i_Type);
        return list ? list->List.size() : 0;
    }

    // Advances the world by simulated time only, independent of how long the test takes to run;
    // Frames(60) is one second.
    void Frames(int i_Count)
    {
        for (int i = 0; i < i_Count; ++i)
            world.Frame(k_Frame);
    }

    // A row of i_Count voxels along +x from i_Position, each its own only neighbour, so a hit
    // takes exactly one voxel; with a probe when asked.
    Target* MakeFigure(const std::string& i_Name, const glm::vec3& i_Position, int i_Count,
                       bool i_WithProbe = false)
    {
        vx::GameObject* go = world.CreateObject(i_Name);
        // Wired while inactive, so the voxel root, neighbours and probe links are in place when
        // SetActive(true) starts the figure; Setup comes after that.
        go->SetActive(false);
        go->transform()->SetLocalPosition(i_Position);
        auto* target = go->AddComponent<Target>();
        vx::GameObject* root = world.CreateObject("Voxels", go->transform());
        target->VoxelsRoot = root->transform();
        for (int i = 0; i < i_Count; ++i)
        {
            vx::GameObject* v = world.CreateObject("V" + std::to_string(i), root->transform());
            // Voxels stand 0.1 apart and 0.5 above the figure's position. A row of 40 therefore
            // spans 3.9 along x, and a figure placed at y = -3 has its voxels at -2.5, the height
            // the aim test expects.
            v->transform()->SetLocalPosition(glm::vec3(static_cast<float>(i) * 0.1f, 0.5f, 0.0f));
            auto* voxel = v->AddComponent<Voxel>();
            voxel->isInTheOuterShell = true;
            voxel->neighbours.push_back(voxel);
        }
        // Without a probe the figure has no trigger of its own, and the test reports arrivals
        // itself through TargetEnteredRange and TargetExitedRange. With one, the turret's range
        // volume has something to detect as the figure moves.
        if (i_WithProbe)
        {
            vx::GameObject* p = world.CreateObject("Probe", go->transform());
            auto* probe = p->AddComponent<vx::TriggerProbe>();
            probe->SetRadius(0.1f);
            auto* activator = p->AddComponent<TurretActivator>();
            // FieldOf reaches a member by its name and exact type, here to make the links a
            // template would otherwise hold. The figure and its activator refer to each other, so
            // both directions are set.
            vx::FieldOf<vx::Handle<vx::TriggerProbe>>(*activator, "m_Collider").Reset(probe);
            vx::FieldOf<vx::Handle<Target>>(*activator, "m_Target").Reset(target);
            target->turretActivator.Reset(activator);
        }
        go->SetActive(true);
        target->Setup(nullptr, nullptr, false);
        return target;
    }

    // Fallen voxels stay in Voxels with isDead set, so the count only grows as a figure is shot,
    // and the difference between two readings is the number of voxels lost in between.
    static int DeadCount(const Target* i_Target)
    {
        int n = 0;
        for (const Voxel* v : i_Target->Voxels)
            n += v->isDead ? 1 : 0;
        return n;
    }

    // Builds the visual for one level under the rotation centre, so its guns turn with the aim.
    // The two passes of the loop mirror each other at x = -0.2 and x = 0.2.
    TurretVisual* MakeVisual(vx::Transform* i_Parent, int i_Level)
    {
        vx::GameObject* go = world.CreateObject("Visual" + std::to_string(i_Level), i_Parent);
        auto* visual = go->AddComponent<TurretVisual>();
        for (int b = 0; b < 2; ++b)
        {
            const float x = b == 0 ? -0.2f : 0.2f;
            vx::GameObject* barrel = world.CreateObject("Barrel" + std::to_string(b), go->transform());
            barrel->transform()->SetLocalPosition(glm::vec3(x, 0.5f, 0.3f));
            vx::GameObject* recoil = world.CreateObject("Recoil" + std::to_string(b), go->transform());
            // 0.2 behind the barrel on the same line, so the recoil runs straight back along z.
            recoil->transform()->SetLocalPosition(glm::vec3(x, 0.5f, 0.1f));
            auto* tb = barrel->AddComponent<TurretBarrel>();
            vx::FieldOf<vx::Transform*>(*tb, "m_RecoilPosition") = recoil->transform();
            vx::FieldOf<std::vector<vx::Handle<TurretBarrel>>>(*visual, "m_Barrels").emplace_back(tb);

            vx::GameObject* muzzle = world.CreateObject("Muzzle" + std::to_string(b), go->transform());
            muzzle->transform()->SetLocalPosition(glm::vec3(x, 0.5f, 0.8f));
            // Must stay the first child of the muzzle, because that is the child taken as the
            // bullet's starting point.
            world.CreateObject("BulletStart", muzzle->transform());
            vx::FieldOf<std::vector<vx::Handle<vx::GameObject>>>(*visual, "m_Muzzles").emplace_back(muzzle);
        }
        for (int i = 0; i < 3; ++i)
        {
            vx::GameObject* b = world.CreateObject("Bullet" + std::to_string(i), go->transform());
            auto* bullet = b->AddComponent<Bullet>();
            // The bullet's list of renderers is not filled by adding the component, so the
            // renderer is put in by hand.
            bullet->renderers.emplace_back(b->AddComponent<vx::MeshRenderer>());
            vx::FieldOf<std::vector<vx::Handle<Bullet>>>(*visual, "m_Bullets").emplace_back(bullet);
        }
        return visual;
    }

    // A turret at i_Position facing -z (towards figures passing in front of it), switched on.
    Turret* MakeTurret(const glm::vec3& i_Position, bool i_Activate = true, vx::Transform* i_Parent = nullptr)
    {
        vx::GameObject* go = world.CreateObject("Turret", i_Parent);
        // Inactive until the rotation centre, range and visuals are set, as the turret needs them
        // once it is switched on.
        go->SetActive(false);
        go->transform()->SetLocalPosition(i_Position);
        auto* turret = go->AddComponent<Turret>();
        vx::GameObject* center = world.CreateObject("Center", go->transform());
        center->transform()->SetLocalPosition(glm::vec3(0, 0.5f, 0));
        // Half a turn about y makes the centre's forward direction -z, towards figures placed at z
        // = -1.
        center->transform()->SetLocalEuler(glm::vec3(0, 180, 0));
        vx::FieldOf<vx::Transform*>(*turret, "m_TurretRotationCenter") = center->transform();
        vx::GameObject* range = world.CreateObject("Range", go->transform());
        auto* volume = range->AddComponent<vx::TriggerVolume>();
        volume->SetBox(glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 1.0f));
        // Takes the transform of the range object, not the volume on it: the configured range is
        // applied as a scale on this transform.
        vx::FieldOf<vx::Transform*>(*turret, "m_Collider") = range->transform();
        // One visual per configured level, added in level order, so the index in m_TurretVisuals
        // equals the level. The parent is the rotation centre and not the turret itself.
        for (std::size_t i = 0; i < GameConfig::Instance()->GamePlay.TurretLevels.size(); ++i)
            vx::FieldOf<std::vector<vx::Handle<TurretVisual>>>(*turret, "m_TurretVisuals")
                .emplace_back(MakeVisual(center->transform(), static_cast<int>(i)));
        go->SetActive(true);
        // Activating the object and activating the turret are separate steps. With i_Activate
        // false the object is shown while the turret stays off, which is how an empty spot looks
        // to the level.
        if (i_Activate)
            turret->Activate();
        else
            turret->Deactivate();
        return turret;
    }
};

} // namespace Voxloop::TurretTests
