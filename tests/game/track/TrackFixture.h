// Small hand-built scenes for the track tests: a world with a test
// configuration, figures made of named voxels with given neighbour lists, and a
// chain of straight segments.
#pragma once

#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/LevelManager.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/Voxel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "sdk/core/GameConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Voxloop::TestFixtures
{

inline TavroGamesSDKSlim::GamePlayVariablesEditor& UseTestConfig()
{
    TavroGamesSDKSlim::GameConfig::SetInstance(std::make_unique<TavroGamesSDKSlim::GameConfig>());
    auto& g = TavroGamesSDKSlim::GameConfig::Instance()->GamePlay;
    g.TargetMovementSpeedOnTrack = 5.0f;
    g.TargetMovementSpeedOnConveyor = 10.0f;
    g.HighSpeedDuration = 0.5f;
    g.MinimumVoxelTargetSpeed = 1.0f;
    g.MaxVisibleSameKindTargetCount = 2;
    g.DurationMultiplierForTubeMovement = 1.0f;
    g.TubeScaleMultiplier = 0.8f;
    g.CoinAmountForEachDrop = 1.0f;
    return g;
}

// A figure whose voxels are named by letters; neighbour lists are given as
// strings of letters ("AHB"). Built inactive, then switched on so that it wakes
// with its fields set.
struct FigureSpec
{
    std::string voxels;                  // "HABCD": the voxel order
    std::vector<std::string> neighbours; // one list per voxel, same order
};

inline Target* MakeFigure(vx::World& io_World, const FigureSpec& i_Spec)
{
    vx::GameObject* root = io_World.CreateObject("Figure");
    root->SetActive(false);
    vx::GameObject* voxelsRoot = io_World.CreateObject("Voxels", root->transform());
    std::vector<Voxel*> voxels;
    for (std::size_t i = 0; i < i_Spec.voxels.size(); ++i)
    {
        vx::GameObject* v = io_World.CreateObject(std::string(1, i_Spec.voxels[i]), voxelsRoot->transform());
        v->transform()->SetLocalPosition(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        voxels.push_back(v->AddComponent<Voxel>());
    }
    for (std::size_t i = 0; i < i_Spec.neighbours.size(); ++i)
        for (char c : i_Spec.neighbours[i])
            voxels[i]->neighbours.push_back(voxels[i_Spec.voxels.find(c)]);
    Target* target = root->AddComponent<Target>();
    target->VoxelsRoot = voxelsRoot->transform();
    root->SetActive(true);
    return target;
}

inline Voxel* VoxelNamed(Target* i_Target, char i_Name)
{
    for (Voxel* v : i_Target->Voxels)
        if (v->gameObject()->Name() == std::string(1, i_Name))
            return v;
    return nullptr;
}

} // namespace Voxloop::TestFixtures
