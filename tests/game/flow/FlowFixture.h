// A whole game scene in a fresh world over a preference store in a temporary folder, so a
// test can "relaunch" the game by building a new world over the same folder.
#pragma once

#include "game/flow/GameManager.h"
#include "game/flow/GameScene.h"
#include "game/flow/Startup.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace VoxloopTest
{

class FlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = (std::filesystem::temp_directory_path() /
                 ("voxloop-flow-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid())))
                    .string();
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override
    {
        m_World.reset();
        std::filesystem::remove_all(m_Dir);
    }

    // Starts the game as a launch would; i_Configure may change the configuration first.
    void Launch(const std::function<void()>& i_Configure = {})
    {
        m_World.reset();
        m_World = std::make_unique<vx::World>(7);
        m_World->SetService(std::make_unique<vx::PrefsService>(m_Dir));
        std::string error;
        ASSERT_TRUE(Voxloop::PrepareAssets(*m_World, VOXLOOP_ASSETS_DIR, error)) << error;
        if (i_Configure)
            i_Configure();
        Voxloop::BuildGameScene(*m_World);
        Step(1);
    }
    void Step(int i_Frames)
    {
        for (int i = 0; i < i_Frames; ++i)
            m_World->Frame(1.0f / 60.0f);
    }

    // A screen counts as opened once its fade-in has ended; an unanimated one ends in the
    // next frame's tween phase.
    void StepScreenFade() { Step(1); }

    static Voxloop::GameManager* GM() { return Voxloop::GameManager::Instance(); }
    static TavroGamesSDKSlim::StorageManager* Storage()
    {
        return TavroGamesSDKSlim::StorageManager::Instance();
    }
    static TavroGamesSDKSlim::MenuManager* Menus() { return TavroGamesSDKSlim::MenuManager::Instance(); }
    static TavroGamesSDKSlim::GameConfig& Config() { return *TavroGamesSDKSlim::GameConfig::Instance(); }

    std::string m_Dir;
    std::unique_ptr<vx::World> m_World;
};

} // namespace VoxloopTest
