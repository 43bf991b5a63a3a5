/*
 * Gives a benchmark a private world whose preferences live in a folder named after the benchmark
 * and the process. Construction makes only the folder, the world and its store; assets, scene and
 * play follow, in that order, through the other methods.
 */
#include "bench/support/GameWorld.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"
#include "platform/prefs/PrefsService.h"

#include <memory>
#include <system_error>

#include <unistd.h>

namespace bench
{

GameWorld::GameWorld(const std::string& i_Name)
    : m_Dir(std::filesystem::temp_directory_path() /
            ("voxloop-bench-" + i_Name + "-" + std::to_string(::getpid())))
{
    // With an error code these calls report failure without throwing; clearing first keeps
    // leftovers under the same name out of the run.
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
    std::filesystem::create_directories(m_Dir, ec);
    m_World = new vx::World();
    m_World->screen().width = 540;
    m_World->screen().height = 960;
    m_World->SetService(std::make_unique<vx::PrefsService>(m_Dir.string()));
}

GameWorld::~GameWorld()
{
    // The world closes its store before the folder goes.
    delete m_World;
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
}

bool GameWorld::Build(std::string& o_Error)
{
    if (!LoadAssets(o_Error))
        return false;
    BuildScene();
    return true;
}

bool GameWorld::LoadAssets(std::string& o_Error)
{
    return Voxloop::PrepareAssets(*m_World, VOXLOOP_ASSETS_DIR, o_Error);
}

void GameWorld::BuildScene()
{
    Voxloop::BuildGameScene(*m_World);
    Frames(1);
}

void GameWorld::StartPlay()
{
    Voxloop::GameManager::Instance()->StartGame();
    // 60 frames of 1/60 s make one simulated second.
    Frames(60); // the gameplay screen fades in
}

void GameWorld::Frames(int i_Count)
{
    for (int i = 0; i < i_Count; ++i)
        m_World->Frame(1.0f / 60.0f);
}

} // namespace bench
