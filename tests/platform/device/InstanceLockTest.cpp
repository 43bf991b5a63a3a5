/*
 * Checks that a data folder has one holder at a time, whether the rival is another object in the
 * same process or another process. A refused caller learns the folder and the holder's process id,
 * and the lock passes on after Release or when its holder dies.
 */
#include "platform/device/InstanceLock.h"

#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vx
{
namespace
{

TEST(InstanceLock, ASecondHolderIsRefusedWithALineNamingTheFolderAndTheFirst)
{
    test::TempDir dir;
    InstanceLock first;
    ASSERT_EQ(first.Acquire(dir.Path()), InstanceLock::eResult::Taken);
    InstanceLock second;
    std::string message;
    EXPECT_EQ(second.Acquire(dir.Path(), &message), InstanceLock::eResult::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_NE(message.find(dir.Path()), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(::getpid())), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;

    first.Release();
    EXPECT_EQ(second.Acquire(dir.Path()), InstanceLock::eResult::Taken) << "let go, it can be had";
}

// A game that is killed must not leave the folder locked for ever (a stale lock file).
TEST(InstanceLock, TheLockEndsWithTheProcessThatHeldIt)
{
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstanceLock lock;
        // The child reports its result as one byte through the pipe, since a gtest failure there
        // would not reach the parent.
        const char ok = lock.Acquire(dir.Path()) == InstanceLock::eResult::Taken ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1)
            _exit(3);
        ::pause();
        // _exit skips destructors, so the child cannot remove the temporary folder that the parent
        // still uses.
        _exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    // Blocks until the child has tried the lock, so no sleep is needed.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 'y');
    InstanceLock mine;
    EXPECT_EQ(mine.Acquire(dir.Path()), InstanceLock::eResult::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned by now, so the child is gone and its lock with it.
    EXPECT_EQ(mine.Acquire(dir.Path()), InstanceLock::eResult::Taken);
}

TEST(InstanceLock, AFolderWithoutRoomForTheLockFileHasNothingToShare)
{
    InstanceLock lock;
    std::string message;
    // /proc/self takes no new file, even from root.
    EXPECT_EQ(lock.Acquire("/proc/self", &message), InstanceLock::eResult::Unavailable);
    EXPECT_NE(message.find("/proc/self"), std::string::npos) << message;
}

} // namespace
} // namespace vx
