// The shipped game scene in a world of its own, at 540 x 960 with a fresh preference store in a
// temporary folder that goes with it: what every whole-game benchmark starts from.
// Depends on: app/lib (PrepareAssets, BuildGameScene), platform/core, platform/prefs.
#pragma once

#include "platform/core/World.h"

#include <filesystem>
#include <string>

namespace bench
{

class GameWorld
{
public:
    // i_Name keeps the folders of concurrent benchmarks apart.
    explicit GameWorld(const std::string& i_Name);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Loads the assets and builds the scene, then runs one frame; false with the reason.
    bool Build(std::string& o_Error);
    // The same in two steps, for a benchmark that changes the configuration in between.
    bool LoadAssets(std::string& o_Error);
    void BuildScene();
    // Starts play and lets the gameplay screen fade in.
    void StartPlay();
    void Frames(int i_Count);

    vx::World& World() { return *m_World; }

private:
    std::filesystem::path m_Dir;
    vx::World* m_World = nullptr;
};

} // namespace bench
