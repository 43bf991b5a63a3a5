// A child process writes in a burst and acknowledges each returned setter through a pipe;
// the parent kills it with SIGKILL mid-burst and then checks that every acknowledged write
// is in the reopened store.
#include "platform/prefs/PrefsStore.h"

#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vx
{
namespace
{

constexpr int k_AcksBeforeKill = 3000;

[[noreturn]] void WriterChild(const std::string& i_Path, int i_AckFd)
{
    PrefsStore store;
    PrefsStoreSettings settings;
    settings.checkpointFrames = 64; // checkpoints run throughout the burst
    settings.checkpointIntervalMs = 5;
    if (!store.Open(i_Path, nullptr, settings))
        _exit(3);
    for (std::int32_t i = 0;; ++i)
    {
        if (!store.SetInt("k" + std::to_string(i), i) || !store.SetInt("Coin", i) ||
            !store.SetString("last", std::to_string(i)))
            _exit(4);
        if (write(i_AckFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(5);
    }
}

TEST(PrefsStoreDurability, EveryAcknowledgedWriteSurvivesSigkill)
{
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        WriterChild(path, fds[1]);
    }
    close(fds[1]);

    std::int32_t last = -1;
    std::int32_t ack = 0;
    while (last + 1 < k_AcksBeforeKill && read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack))
    {
        ASSERT_EQ(ack, last + 1);
        last = ack;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    // Acknowledgements still in the pipe came from writes that returned before the kill.
    while (read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack))
    {
        ASSERT_EQ(ack, last + 1);
        last = ack;
    }
    close(fds[0]);
    ASSERT_GE(last, k_AcksBeforeKill - 1);

    PrefsStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    EXPECT_FALSE(store.WasRecovered()) << store.RecoveryReason();
    for (std::int32_t i = 0; i <= last; ++i)
        ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << "acknowledged write " << i << " lost";
    // The write in flight at the kill may or may not have landed, but nothing beyond it.
    const int coin = store.GetInt("Coin", -1);
    EXPECT_GE(coin, last);
    EXPECT_LE(coin, last + 1);
    EXPECT_FALSE(store.HasKey("k" + std::to_string(last + 2)));
    store.Close();

    // The file is sound, not merely readable.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
} // namespace vx
