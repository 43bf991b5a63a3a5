// The persistent key-value preference store: int, float and string values under string keys,
// kept in one SQLite file (WAL journal, synchronous=NORMAL). Reads answer from memory; writes
// change memory at once and reach the file through the store thread (PrefsWriter), which also
// keeps the log small, so the caller never waits for SQLite, a lock or a checkpoint.
// Depends on: SQLite (hidden in the source), PrefsWriter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx
{

struct PrefsStoreSettings
{
    // The store thread folds the log back into the file and truncates it once the log holds
    // this many pages (~4 KiB each), so it stays near 1 MiB whatever the game writes...
    int checkpointFrames = 256;
    // ...and at this period whenever something was committed since the last checkpoint, which
    // bounds what a power cut could take (a killed process loses nothing either way).
    int checkpointIntervalMs = 1000;
    // How long the store thread waits for a lock another process holds before it reports the
    // write as failed and holds it for the next retry.
    int busyTimeoutMs = 2000;
    // The SQLite VFS every connection of the store uses; empty for SQLite's default. Tests
    // register one that injects faults.
    std::string vfs;
};

class PrefsStore
{
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens the store file, creating it when absent. Only a damaged file (not SQLite's header,
    // a failed quick_check, a schema that is not ours) is moved aside under
    // "<name>.damaged-YYYYmmdd-HHMMSS" (with its -wal and -shm files), reported with one line on
    // stderr, and replaced by a fresh store (see WasRecovered). Any other fault leaves the file
    // as it is: one that keeps the file from being read (permissions, I/O) makes Open return
    // false with the reason and its cause in o_Error; one that only keeps it from being written
    // (read-only, no room) is reported in one line here, at the start, and the store plays on
    // from memory with the file's values, holding the writes until a retry succeeds.
    bool Open(const std::string& i_Path, std::string* o_Error = nullptr,
              const PrefsStoreSettings& i_Settings = PrefsStoreSettings{});
    // A store that lives as long as this object: for tests and as a last resort.
    bool OpenInMemory();
    // Commits what is pending (one last try after a fault), stops the store thread and closes
    // the file (the last close folds the WAL back in).
    void Close();
    bool IsOpen() const;
    const std::string& Path() const { return m_Path; }

    // Set by Open when the previous file was moved aside.
    bool WasRecovered() const { return !m_MovedAsidePath.empty(); }
    const std::string& MovedAsidePath() const { return m_MovedAsidePath; }
    const std::string& RecoveryReason() const { return m_RecoveryReason; }

    // A value stored under another kind than the one asked for reads as the default.
    int GetInt(std::string_view i_Key, int i_Default = 0) const;
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const;
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const;
    bool HasKey(std::string_view i_Key) const;

    // Each changes memory at once. With batching off, it returns once the change is committed
    // (false when it could not be: reported once on stderr, the value kept in memory and held
    // for the next retry); with batching on, CommitBatch hands the frame's changes over.
    // Writing the value already held writes nothing.
    bool SetInt(std::string_view i_Key, int i_Value);
    bool SetFloat(std::string_view i_Key, float i_Value);
    bool SetString(std::string_view i_Key, std::string_view i_Value);
    bool DeleteKey(std::string_view i_Key);
    bool DeleteAll();

    // Batching: while on, the changes of a frame gather in memory, each key once with its last
    // value, until CommitBatch hands them to the store thread, which commits them in one
    // transaction (the app calls it after every frame); it never waits. Off by default: each
    // write commits on its own and waits for it. Turning it off, and Close, commit what is
    // pending. A commit that fails is rolled back, reported once, and its changes are held
    // (with later ones merged in) until the next retry, so nothing the game holds is dropped.
    void SetBatching(bool i_On);
    bool IsBatching() const { return m_Batching; }
    // False while the store thread holds changes after a fault.
    bool CommitBatch();
    bool HasPendingBatch() const;
    // Hands over what is pending, tries held changes again, and waits until the store thread
    // is done with them: true when everything written so far is in the file.
    bool Flush();
    // Tries held changes again on the store thread without waiting (the app asks at each level
    // boundary).
    void RetryWrites();
    // Whether the store cannot save at present (a fault; changes are held for the next retry).
    bool IsHoldingWrites() const;

    // Writes that changed a value, and checkpoints run so far.
    std::uint64_t CommitCount() const { return m_Commits; }
    std::uint64_t CheckpointCount() const;
    // The log's length in pages after the latest commit or checkpoint.
    int WalFrames() const;
    // Asks the store thread for a checkpoint now (tests, shutdown paths).
    void RequestCheckpoint();
    // The last fault, or a store that is not open; empty when none.
    std::string LastError() const;

private:
    struct Impl;
    enum class eAttempt
    {
        Ok,
        Damaged,
        Unavailable,
    };

    eAttempt TryOpen(const std::string& i_Path, std::string& o_Reason);
    bool MoveAside(const std::string& i_Path, std::string& o_Moved, std::string& o_Error);
    // Stages the pending changes and hands them to the store thread; returns its ticket.
    std::uint64_t HandOver(bool i_AttemptNow);
    // i_Kind is an ePrefsKind.
    bool Write(std::string_view i_Key, int i_Kind, std::int64_t i_Int, double i_Real,
               std::string_view i_Text);
    // After a change: with batching off, commits it and waits.
    bool Changed();

    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    std::string m_MovedAsidePath;
    std::string m_RecoveryReason;
    std::string m_LastError;
    PrefsStoreSettings m_Settings;
    std::uint64_t m_Commits = 0;
    bool m_Open = false;
    bool m_Batching = false;
};

} // namespace vx
