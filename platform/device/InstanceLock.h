// One running game per data folder: an advisory lock (flock) on "<folder>/voxloop.lock", held
// for the process's life and dropped by the system when it ends, however it ends. The file
// holds the holder's process id so a second instance can name it.
// Depends on: POSIX file locks only.
#pragma once

#include <string>

namespace vx
{

class InstanceLock
{
public:
    enum class eResult
    {
        Taken,
        HeldElsewhere, // another process holds it; o_Message says which and where
        Unavailable,   // no lock file can be made there (a folder nobody may write): nothing to share
    };

    static constexpr const char* k_FileName = "voxloop.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    eResult Acquire(const std::string& i_Dir, std::string* o_Message = nullptr);
    void Release();
    bool IsHeld() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

} // namespace vx
