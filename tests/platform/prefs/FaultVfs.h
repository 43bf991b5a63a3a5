// An SQLite VFS over the default one that injects the faults a player's machine can have: a
// store file that cannot be opened or only read, writes refused for want of space or by the
// device, and a broken shared-memory index (-shm). Register it once, switch faults on and off
// through Faults(); connections opened with its name (PrefsStoreSettings::vfs) see them.
#pragma once

#include <atomic>

namespace vx::test
{

struct FaultSwitches
{
    std::atomic<int> openMainErrno{0};     // opening the main file fails with this errno
    std::atomic<bool> mainReadOnly{false}; // the main file opens read-only
    std::atomic<int> writeError{0};        // writes to the file and its log fail with this code
    std::atomic<bool> shmBroken{false};    // -shm mapping and locking fail with an I/O error

    void Clear()
    {
        openMainErrno = 0;
        mainReadOnly = false;
        writeError = 0;
        shmBroken = false;
    }
};

class FaultVfs
{
public:
    static constexpr const char* k_Name = "voxloop-faults";
    // Registers the VFS (once per process) and returns its switches.
    static FaultSwitches& Install();
};

} // namespace vx::test
