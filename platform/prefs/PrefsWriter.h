// The preference store's own thread: it owns the SQLite connection that writes, commits the
// batches the frame thread hands it, and keeps the write-ahead log small with truncating
// checkpoints between its commits. The frame thread only copies a batch into the writer's
// inbox, under a mutex the writer holds just long enough to take the inbox over, so a lock held
// by another process, a slow disk or a checkpoint never stalls a frame.
// Depends on: SQLite (hidden in the source), the standard thread library, PrefsStoreSettings.
#pragma once

#include "platform/prefs/PrefsStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx
{

enum class ePrefsKind : int
{
    Int,
    Float,
    Text,
    Null,   // a NaN, which SQLite keeps as NULL
    Absent, // deleted
};

// What an SQLite result code means for a player ("the disk is full"), with SQLite's own words
// and the system's error when there is one.
std::string PrefsFaultCause(int i_Code, int i_SystemErrno);

struct PrefsRecord
{
    std::string key;
    ePrefsKind kind = ePrefsKind::Absent;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// A key's last state wins: a batch holds each key once. Slots are reused from batch to batch,
// so their strings keep their capacity and a steady game allocates nothing here.
struct PrefsBatch
{
    std::vector<PrefsRecord> records;
    std::size_t count = 0;
    bool deleteAll = false; // applied before the records

    bool Empty() const { return count == 0 && !deleteAll; }
    void Clear()
    {
        count = 0;
        deleteAll = false;
    }
    // The slot of i_Key, added when the batch has none.
    PrefsRecord& Slot(std::string_view i_Key);
    // The later batch's changes over this one's.
    void MergeFrom(const PrefsBatch& i_Later);
};

class PrefsWriter
{
public:
    PrefsWriter() = default;
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Connects to the (already validated) store file and starts the thread. A file that can be
    // read but not written (read-only, no space for the log's index) is found here and reported
    // in one line; the thread then holds the writes until a retry can connect.
    void Start(const std::string& i_Path, const PrefsStoreSettings& i_Settings);
    // One last attempt at whatever is held (reported in one line when it fails), then the
    // connection closes, which folds the log back into the file.
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

    // Frame thread. Hands a batch over; i_AttemptNow also retries writes held after a failure.
    // Returns a ticket for WaitFor.
    std::uint64_t Submit(const PrefsBatch& i_Batch, bool i_AttemptNow);
    // Blocks until the writer has handled everything up to the ticket; true when all of it is in
    // the file.
    bool WaitFor(std::uint64_t i_Ticket);
    // Held writes are tried again with the next pass (a level boundary); does not wait.
    void RequestRetry();
    void RequestCheckpoint();

    // Whether the store cannot save at present: a fault, writes held for the next retry.
    bool IsHolding() const;
    std::string LastError() const;
    std::uint64_t CheckpointCount() const;
    int WalFrames() const;

    // Installed with sqlite3_wal_hook on the writing connection; i_Self is the writer.
    static int WalHook(void* i_Self, sqlite3* i_Db, const char* i_DbName, int i_WalFrames);
    // Waits up to busyTimeoutMs for another process's lock, less when the store is closing.
    static int BusyHandler(void* i_Self, int i_Count);

private:
    void Run();
    bool Connect(int& o_Code, std::string& o_What);
    void Disconnect();
    // Commits m_Held in one transaction; on failure the held batch stays for a retry.
    bool CommitHeld();
    // Due when the log passed the threshold, at the interval, or when asked.
    void MaybeCheckpoint(bool i_Asked);
    // One line on stderr per kind of fault (by SQLite's primary code) while the store is open.
    void ReportFault(const char* i_What, int i_Code);

    std::string m_Path;
    PrefsStoreSettings m_Settings;

    // Store thread only.
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
    PrefsBatch m_Held; // taken over, not yet in the file
    bool m_Failing = false;
    int m_SystemErrno = 0;
    std::string m_LastFault;            // "commit failed: the disk is full (...)"
    std::uint32_t m_ReportedFaults = 0; // a bit per primary code
    bool m_CheckpointFaultReported = false;
    int m_LogFrames = 0;
    int m_CommitsSinceCheckpoint = 0;
    std::int64_t m_LastCheckpointMs = 0;
    std::chrono::steady_clock::time_point m_LastCommit{};
    std::chrono::steady_clock::time_point m_BusySince{};
    std::atomic<bool> m_CutWaits{false}; // set by Stop, cleared for the last attempt
    static constexpr int k_MinCommitGapMs = 4;

    // Shared, under m_Mutex.
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    PrefsBatch m_Inbox;
    std::uint64_t m_Submitted = 0;
    std::uint64_t m_Handled = 0;
    bool m_HandledOk = true;
    bool m_Holding = false; // m_Failing, as the frame thread may read it
    bool m_RetryWanted = false;
    bool m_CheckpointWanted = false;
    bool m_StopWanted = false;
    bool m_Spacing = false; // the store thread waits out the gap between commits
    bool m_Stopped = false;
    std::string m_LastError;
    std::uint64_t m_Checkpoints = 0;
    int m_WalFrames = 0;

    std::thread m_Thread;
};

} // namespace vx
