#include "platform/device/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace vx
{

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::eResult InstanceLock::Acquire(const std::string& i_Dir, std::string* o_Message)
{
    Release();
    const std::string path = (i_Dir.empty() ? std::string(".") : i_Dir) + "/" + k_FileName;
    // CLOEXEC: a program the game starts (the system opener) must not inherit the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        if (o_Message)
            *o_Message = "cannot make the lock file \"" + path + "\": " + std::strerror(errno);
        return eResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int err = errno;
        if (err != EWOULDBLOCK)
        {
            ::close(fd);
            if (o_Message)
                *o_Message = "cannot lock \"" + path + "\": " + std::strerror(err);
            return eResult::Unavailable;
        }
        char pid[32] = {};
        const ssize_t got = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        std::string holder = got > 0 ? std::string(pid, static_cast<std::size_t>(got)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        if (o_Message)
            *o_Message = "another instance" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                         " is already using the data folder \"" + i_Dir +
                         "\"; close it or pass another --data-dir";
        return eResult::HeldElsewhere;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Best effort: the id only makes the second instance's line more helpful.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        (void)0;
    m_Fd = fd;
    return eResult::Taken;
}

void InstanceLock::Release()
{
    if (m_Fd >= 0)
    {
        // Emptied first, so a stale id is never read after the lock is gone.
        if (::ftruncate(m_Fd, 0) != 0)
            (void)0;
        ::close(m_Fd);
        m_Fd = -1;
    }
}

} // namespace vx
