// The persistent key-value preference store: int, float and string values under string keys,
// kept in one SQLite file (WAL journal, synchronous=NORMAL). Every setter has committed when it
// returns; checkpoints run on a background thread so the caller never waits for one.
// Depends on: SQLite (hidden in the source), WalCheckpointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

struct PrefsStoreSettings
{
    // The background thread checkpoints once the WAL holds this many frames (one frame per
    // changed value, ~4 KiB)...
    int checkpointFrames = 1000;
    // ...and at this period whenever something was committed since the last checkpoint, which
    // bounds what a power cut could take (a killed process loses nothing either way).
    int checkpointIntervalMs = 1000;
};

class PrefsStore
{
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens the store file, creating it when absent. A file that is damaged or cannot be
    // opened as a store is moved aside under "<name>.damaged-YYYYmmdd-HHMMSS" (with its -wal
    // and -shm files), reported with one line on stderr, and a fresh store is started in its
    // place (see WasRecovered). Returns false, with the reason in o_Error, only when no store
    // can be had at that path at all (missing folder, no permission, file in use).
    bool Open(const std::string& i_Path, std::string* o_Error = nullptr,
              const PrefsStoreSettings& i_Settings = PrefsStoreSettings{});
    // A store that lives as long as this object: for tests and as a last resort.
    bool OpenInMemory();
    // Stops the checkpointer and closes the file (the last close folds the WAL back in).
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

    // Each returns once the change is committed (with batching on: once it is in the open
    // batch, which CommitBatch commits); writing the value already stored writes nothing.
    // False when the store refused the write (reported once on stderr).
    bool SetInt(std::string_view i_Key, int i_Value);
    bool SetFloat(std::string_view i_Key, float i_Value);
    bool SetString(std::string_view i_Key, std::string_view i_Value);
    bool DeleteKey(std::string_view i_Key);
    bool DeleteAll();

    // Batching: while on, writes gather in one transaction until CommitBatch, so the writes of
    // a frame cost one commit (the app commits after every frame). Off by default: each write
    // commits on its own. Turning it off, and Close, commit what is pending. A batch whose
    // commit fails is rolled back, reported once, and its keys are written again (with the
    // values then in memory) into the next batch, so nothing the game holds is dropped.
    void SetBatching(bool i_On);
    bool IsBatching() const { return m_Batching; }
    bool CommitBatch();
    bool HasPendingBatch() const { return m_InBatch; }

    // Writes that changed the store, and background checkpoints run so far.
    std::uint64_t CommitCount() const { return m_Commits; }
    std::uint64_t CheckpointCount() const;
    int WalFrames() const;
    // Wakes the checkpointer now (tests, shutdown paths).
    void RequestCheckpoint();
    const std::string& LastError() const { return m_LastError; }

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
    bool PrepareStatements();
    void CloseConnection();
    bool Step(void* io_Statement, const char* i_What);
    bool BeginBatch();
    void ReportWriteError(const char* i_What);
    bool Write(std::string_view i_Key, int i_Kind, std::int64_t i_Int, double i_Real,
               std::string_view i_Text);

    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    std::string m_MovedAsidePath;
    std::string m_RecoveryReason;
    std::string m_LastError;
    PrefsStoreSettings m_Settings;
    std::uint64_t m_Commits = 0;
    bool m_WriteErrorReported = false;
    bool m_Batching = false;
    bool m_InBatch = false;
    std::vector<std::string> m_BatchKeys; // written in the open batch, for a retry
    std::vector<std::string> m_RetryKeys; // of a batch whose commit failed
};

} // namespace vx
