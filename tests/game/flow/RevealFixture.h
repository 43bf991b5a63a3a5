// A small hand-built level for the upgrade, power-up and reveal tests: a chain of loop
// segments carrying stand-in turrets, a grinder with the reveal figures' creation and exit
// points, reveal templates of a few voxels registered with the pools, and a state machine
// that is never started (so no level is loaded from assets) but pauses and completes.
#pragma once

#include "game/economy/ConstructionTarget.h"
#include "game/economy/Grinder.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/track/LoopPart.h"
#include "game/track/TurretSpot.h"
#include "game/track/Voxel.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/PoolManager.h"
#include "sdk/ui/MenuManagerBase.h"
#include "tests/sdk/ui/ScreenKit.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Voxloop::RevealTest
{

using TavroGamesSDKSlim::ePoolType;

// A turret spot that records what the level asks of it.
class FakeTurret : public vx::ComponentT<FakeTurret, TurretSpot>
{
public:
    bool on = false;
    int level = 0;
    int upgradeCalls = 0;

    bool IsActive() const override { return on; }
    void Activate() override
    {
        on = true;
        gameObject()->SetActive(true);
    }
    void Deactivate() override
    {
        on = false;
        gameObject()->SetActive(false);
    }
    int Level() const override { return level; }
    void Upgrade() override
    {
        ++upgradeCalls;
        const int count =
            static_cast<int>(TavroGamesSDKSlim::GameConfig::Instance()->GamePlay.TurretLevels.size());
        if (level < count - 1)
            ++level;
    }
    void IncreaseFireRate(float) override {}
};

inline TavroGamesSDKSlim::GamePlayVariablesEditor& UseTestConfig()
{
    TavroGamesSDKSlim::GameConfig::SetInstance(std::make_unique<TavroGamesSDKSlim::GameConfig>());
    auto& g = TavroGamesSDKSlim::GameConfig::Instance()->GamePlay;
    g.TurretLevels.resize(5);
    g.TargetMovementSpeedOnTrack = 5.0f;
    g.FireRateMultiplierWithPowerup = 2.0f;
    g.EffectTimeForFireRate = 3;
    g.SlowDownWithPowerup = -2.0f;
    g.EffectTimeForSlowDown = 2;
    g.RevealTargetScale = 1.0f;
    g.DamageForEachVoxel = 1.0f;
    g.RotationAtCompletion = glm::vec3(0.0f, 360.0f, 0.0f);
    g.RotationDurationAtCompletion = 0.5f;
    g.ScaleDuration = 0.2f;
    g.DelayAfterRotation = 0.25f;
    g.MovementDurationAfterRotation = 1.0f;
    g.DelayBetweenRevealTargets = 0.5f;
    g.LockedTargets.clear();
    TavroGamesSDKSlim::GameConfig::Instance()->Menus.BypassWelcomeScreen = false;
    return g;
}

struct Scene
{
    vx::World& world;
    LevelConfig config;
    Level* level = nullptr;
    Grinder* grinder = nullptr;
    vx::GameObject* partsRoot = nullptr;
    std::vector<LoopPart*> parts;
    std::vector<std::vector<FakeTurret*>> turrets;

    explicit Scene(vx::World& io_World) : world(io_World)
    {
        // Created, then switched off before its first frame: it pauses and completes levels
        // but never loads one from the assets.
        vx::GameObject* gm = world.CreateObject("GameManager");
        gm->AddComponent<GameManager>()->SetEnabled(false);
        TavroGamesSDKSlim::PoolManager::Instance();
        TavroGamesSDKSlim::MenuManager::Instance();
        ScreenKit::BuildScreens(world);
    }

    // Segments in chain order, each with the given number of turret spots.
    void BuildTrack(const std::vector<int>& i_SpotsPerPart)
    {
        partsRoot = world.CreateObject("LoopParts");
        for (std::size_t p = 0; p < i_SpotsPerPart.size(); ++p)
        {
            vx::GameObject* go = world.CreateObject("Part " + std::to_string(p), partsRoot->transform());
            vx::GameObject* spots = world.CreateObject("Turrets", go->transform());
            turrets.emplace_back();
            for (int s = 0; s < i_SpotsPerPart[p]; ++s)
                turrets.back().push_back(
                    world.CreateObject("Turret " + std::to_string(s), spots->transform())
                        ->AddComponent<FakeTurret>());
            LoopPart* part = go->AddComponent<LoopPart>();
            vx::FieldOf<vx::Transform*>(*part, "m_TurretsRoot") = spots->transform();
            vx::FieldOf<int>(*part, "m_InitialTurrets") = 0;
            parts.push_back(part);
        }
    }

    // A reveal template of i_Voxels voxels in a row (all in the outer shell unless listed).
    vx::GameObject* AddRevealTemplate(ePoolType i_Kind, int i_Voxels,
                                      ePoolType i_Unlocking = ePoolType::Burger,
                                      std::vector<int> i_Inner = {})
    {
        vx::GameObject* root = world.CreateTemplate(TavroGamesSDKSlim::ToString(i_Kind));
        auto* figure = root->AddComponent<ConstructionTarget>();
        figure->poolType = i_Kind;
        figure->UnlockingPoolType = i_Unlocking;
        vx::GameObject* model = world.CreateTemplateChild("Root", root);
        vx::FieldOf<vx::Transform*>(*figure, "m_Root") = model->transform();
        for (int i = 0; i < i_Voxels; ++i)
        {
            vx::GameObject* v = world.CreateTemplateChild("Voxel " + std::to_string(i), model);
            v->transform()->SetLocalPosition(glm::vec3(0.0f, static_cast<float>(i), 0.0f));
            Voxel* voxel = v->AddComponent<Voxel>();
            voxel->isInTheOuterShell = std::find(i_Inner.begin(), i_Inner.end(), i) == i_Inner.end();
            figure->Voxels.push_back(voxel);
        }
        vx::GameObject* vfx = world.CreateTemplateChild("VFXOnComplete", root);
        figure->VFXOnComplete.Reset(vfx);
        TavroGamesSDKSlim::PoolConfig definition;
        definition.Template.Reset(root);
        definition.InitialQuantity = 1;
        TavroGamesSDKSlim::PoolManager::Instance()->PoolItemsDefinition.Set(i_Kind, definition);
        return root;
    }

    // The level over the track (if any) with a grinder; loaded as the state machine would.
    Level* CreateLevel(std::vector<ePoolType> i_RevealTypes, int i_InitialLoopParts = 1)
    {
        config.LevelTemplate = "none";
        config.LoopModelName = "Classic";
        config.RevealTypes = std::move(i_RevealTypes);
        config.InitialLoopPartCount = i_InitialLoopParts;
        config.DamageForEachVoxel = 1.0f;
        vx::GameObject* grinderObject = world.CreateObject("Grinder");
        grinder = grinderObject->AddComponent<Grinder>();
        grinder->ConstructionTargetCreationPosition =
            world.CreateObject("Creation", grinderObject->transform())->transform();
        vx::Transform* exit = world.CreateObject("Exit", grinderObject->transform())->transform();
        exit->SetLocalPosition(glm::vec3(10.0f, 0.0f, 0.0f));
        grinder->ConstructionTargetExitPosition = exit;

        level = world.CreateObject("Level")->AddComponent<Level>();
        level->m_LoopPartsRoot = partsRoot ? partsRoot->transform() : nullptr;
        level->Grinder.Reset(grinder);
        level->SetLevelConfig(config);
        GameManager::Instance()->GameState = TavroGamesSDKSlim::eGameState::Idle;
        TavroGamesSDKSlim::GameManagerBase::RaiseOnLevelLoaded();
        return level;
    }

    void Start() { GameManager::Instance()->LevelStarted(); }

    void Step(float i_Seconds)
    {
        const int frames = static_cast<int>(i_Seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(1.0f / 60.0f);
    }
};

} // namespace Voxloop::RevealTest
