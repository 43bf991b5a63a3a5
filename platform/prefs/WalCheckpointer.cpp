#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

namespace vx
{

WalCheckpointer::~WalCheckpointer()
{
    Stop();
}

bool WalCheckpointer::Start(const std::string& i_Path, int i_FrameThreshold, int i_IntervalMs,
                            std::string& o_Error)
{
    Stop();
    m_FrameThreshold = i_FrameThreshold > 0 ? i_FrameThreshold : 1;
    m_IntervalMs = i_IntervalMs > 0 ? i_IntervalMs : 1;
    const int rc =
        sqlite3_open_v2(i_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        o_Error = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc);
        sqlite3_close(m_Db);
        m_Db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_Db, 2000);
    // This connection must never checkpoint on its own either: it only reads.
    sqlite3_wal_autocheckpoint(m_Db, 0);
    // A connection knows the file is in WAL mode only once it has read it; until then a
    // checkpoint call does nothing at all.
    sqlite3_stmt* st = nullptr;
    bool wal = sqlite3_prepare_v2(m_Db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
               sqlite3_step(st) == SQLITE_ROW &&
               std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (!wal)
    {
        o_Error = "the store is not in WAL mode";
        sqlite3_close(m_Db);
        m_Db = nullptr;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopWanted = false;
        m_CheckpointWanted = false;
    }
    m_WakePending.store(false, std::memory_order_relaxed);
    m_FramesAtCheckpoint.store(0, std::memory_order_relaxed);
    m_WalFrames.store(0, std::memory_order_relaxed);
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void WalCheckpointer::Stop()
{
    if (m_Thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopWanted = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    if (m_Db)
    {
        sqlite3_close(m_Db);
        m_Db = nullptr;
    }
}

void WalCheckpointer::NoteCommit(int i_WalFrames)
{
    m_CommitSeq.fetch_add(1, std::memory_order_relaxed);
    m_WalFrames.store(i_WalFrames, std::memory_order_relaxed);
    if (i_WalFrames < m_FrameThreshold)
        return;
    // Wake once the log has grown by a threshold since the last checkpoint (or restarted and
    // grown again), not on every commit while a checkpoint cannot catch up with a burst.
    const int done = m_FramesAtCheckpoint.load(std::memory_order_relaxed);
    if (i_WalFrames - done < m_FrameThreshold && i_WalFrames >= done)
        return;
    if (!m_WakePending.exchange(true, std::memory_order_relaxed))
        Request();
}

void WalCheckpointer::Request()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_CheckpointWanted = true;
    }
    m_Wake.notify_one();
}

int WalCheckpointer::WalHook(void* i_Self, sqlite3* i_Db, const char* i_DbName, int i_WalFrames)
{
    (void)i_Db;
    (void)i_DbName;
    static_cast<WalCheckpointer*>(i_Self)->NoteCommit(i_WalFrames);
    return SQLITE_OK;
}

bool WalCheckpointer::CheckpointOnce()
{
    // Recorded before the checkpoint: a commit that grows the log by another threshold
    // meanwhile asks again.
    m_FramesAtCheckpoint.store(m_WalFrames.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_WakePending.store(false, std::memory_order_relaxed);
    int logFrames = 0;
    int doneFrames = 0;
    // A log of -1 frames means the connection did not see WAL mode: nothing was done.
    const bool ran = sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                               &doneFrames) == SQLITE_OK &&
                     logFrames >= 0;
    if (ran)
        m_Checkpoints.fetch_add(1, std::memory_order_relaxed);
    return ran && doneFrames == logFrames;
}

void WalCheckpointer::Run()
{
    std::uint64_t seenSeq = m_CommitSeq.load(std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait_for(lock, std::chrono::milliseconds(m_IntervalMs),
                        [this] { return m_StopWanted || m_CheckpointWanted; });
        if (m_StopWanted)
            return;
        const bool asked = m_CheckpointWanted;
        m_CheckpointWanted = false;
        if (!asked && m_CommitSeq.load(std::memory_order_relaxed) == seenSeq)
            continue;
        // The writer restarts the log from its beginning only if, when it commits, every frame
        // is already back in the database. So keep checkpointing, a little apart, until one
        // pass saw no commit land meanwhile: it ran in a pause between the game's writes.
        for (;;)
        {
            seenSeq = m_CommitSeq.load(std::memory_order_relaxed);
            lock.unlock();
            const bool complete = CheckpointOnce();
            lock.lock();
            m_CheckpointWanted = false;
            if (m_StopWanted)
                return;
            if (complete && m_CommitSeq.load(std::memory_order_relaxed) == seenSeq)
                break;
            m_Wake.wait_for(lock, std::chrono::milliseconds(k_ChaseGapMs), [this] { return m_StopWanted; });
            if (m_StopWanted)
                return;
        }
    }
}

} // namespace vx
