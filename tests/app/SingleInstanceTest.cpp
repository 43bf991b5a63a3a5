// Two games on one data folder: the second says so in one line and exits with 2, the first plays
// on and keeps what it reached.
#include "RunProcess.h"

#include "platform/prefs/PrefsStore.h"
#include "sdk/core/StorageKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace
{

using namespace VoxloopTest;
namespace fs = std::filesystem;

std::uintmax_t FileSize(const std::string& i_Path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(i_Path, ec);
    return ec ? 0 : size;
}

TEST(SingleInstance, ASecondGameOnTheSameDataFolderExits2AndTheFirstPlaysOn)
{
    ScratchDir data("single-instance");
    const std::string report = data.Path() + "/first.jsonl";
    // The first game: a long headless run that completes a level at once, then plays on.
    std::vector<std::string> args{VOXLOOP_EXE, "--headless", "--data-dir", data.Path(),  "--max-seconds",
                                  "1000000",   "--report",   report,       "--simulate", "complete@0.5"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string firstErr = data.Path() + "/first.err";
    posix_spawn_file_actions_addopen(&actions, 2, firstErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, VOXLOOP_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Waits (bounded, for a slow sanitised build) until the first has completed its level.
    for (int i = 0; i < 6000 && FileSize(report) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(FileSize(report), 0u) << "the first game completed no level";

    ProcessResult second = RunVoxloop({"--headless", "--data-dir", data.Path(), "--max-seconds", "5"});
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_NE(second.err.find("another instance"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(std::to_string(first)), std::string::npos) << second.err;

    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first game is still playing";
    ::kill(first, SIGTERM);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    vx::PrefsStore store;
    ASSERT_TRUE(store.Open(data.Path() + "/prefs.db"));
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_EQ(store.GetInt(TavroGamesSDKSlim::StorageKeys::k_HighScoreLevel, 1), 2)
        << "the first game's progress is in the store";
    EXPECT_EQ(store.GetInt(TavroGamesSDKSlim::StorageKeys::k_GameLaunchCount, 0), 1)
        << "the refused game never woke the storage";
}

} // namespace
