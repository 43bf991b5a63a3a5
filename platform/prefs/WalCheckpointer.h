// Runs the WAL checkpoints of a preference store on a thread of its own, with its own
// connection, so that a commit on the game's thread never has to fold the log back into the
// database file. PASSIVE checkpoints only: they never take the writer's lock.
// Depends on: SQLite (hidden in the source), the standard thread library.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace vx
{

class WalCheckpointer
{
public:
    WalCheckpointer() = default;
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Opens a second connection to i_Path and starts the thread.
    bool Start(const std::string& i_Path, int i_FrameThreshold, int i_IntervalMs, std::string& o_Error);
    void Stop();

    // Called by the writer after each commit with the WAL's frame count: relaxed atomic
    // stores, and a wake-up only when the threshold is first crossed.
    void NoteCommit(int i_WalFrames);
    void Request();
    std::uint64_t CheckpointCount() const { return m_Checkpoints.load(std::memory_order_relaxed); }
    // The WAL's length in frames after the latest commit; small again once a checkpoint has
    // caught up and the next commit restarted the log from its beginning.
    int WalFrames() const { return m_WalFrames.load(std::memory_order_relaxed); }

    // Installed with sqlite3_wal_hook on the writer's connection; i_Self is the checkpointer.
    static int WalHook(void* i_Self, sqlite3* i_Db, const char* i_DbName, int i_WalFrames);

private:
    void Run();
    // One PASSIVE checkpoint; true when it folded back every frame the log had.
    bool CheckpointOnce();

    static constexpr int k_ChaseGapMs = 2;

    sqlite3* m_Db = nullptr;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_StopWanted = false;
    bool m_CheckpointWanted = false;
    int m_FrameThreshold = 256;
    int m_IntervalMs = 500;
    std::atomic<bool> m_WakePending{false};
    std::atomic<std::uint64_t> m_CommitSeq{0};
    std::atomic<std::uint64_t> m_Checkpoints{0};
    std::atomic<int> m_WalFrames{0};
    std::atomic<int> m_FramesAtCheckpoint{0};
};

} // namespace vx
