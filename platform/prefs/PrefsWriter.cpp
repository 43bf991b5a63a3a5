#include "platform/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{

// Values keep SQLite's own storage classes (the column has no declared type).
// The WHERE clause makes an unchanged value a no-op that writes no page.
const char k_UpsertSql[] = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                           "value = excluded.value WHERE typeof(value) IS NOT typeof(excluded.value) OR "
                           "value IS NOT excluded.value";
const char k_DeleteSql[] = "DELETE FROM prefs WHERE key = ?1";
const char k_DeleteAllSql[] = "DELETE FROM prefs";
// Again here: a file that was read-only when the store opened may have had no table yet.
const char k_Schema[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BindRecord(sqlite3_stmt* i_Stmt, const PrefsRecord& i_Record)
{
    // The record outlives the step, so SQLite need not copy; an empty key binds as "", not NULL.
    sqlite3_bind_text(i_Stmt, 1, i_Record.key.c_str(), static_cast<int>(i_Record.key.size()), SQLITE_STATIC);
    switch (i_Record.kind)
    {
    case ePrefsKind::Int:
        sqlite3_bind_int64(i_Stmt, 2, i_Record.integer);
        break;
    case ePrefsKind::Float:
        sqlite3_bind_double(i_Stmt, 2, i_Record.real);
        break;
    case ePrefsKind::Text:
        sqlite3_bind_text(i_Stmt, 2, i_Record.text.c_str(), static_cast<int>(i_Record.text.size()),
                          SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(i_Stmt, 2);
        break;
    }
}

bool StepOnce(sqlite3_stmt* i_Stmt)
{
    const int rc = sqlite3_step(i_Stmt);
    sqlite3_reset(i_Stmt);
    sqlite3_clear_bindings(i_Stmt);
    return rc == SQLITE_DONE;
}

} // namespace

std::string PrefsFaultCause(int i_Code, int i_SystemErrno)
{
    const int primary = i_Code & 0xff;
    std::string cause;
    switch (primary)
    {
    case SQLITE_FULL:
        cause = "the disk is full";
        break;
    case SQLITE_READONLY:
        cause = "the file is read-only";
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        cause = "permission denied";
        break;
    case SQLITE_CANTOPEN:
        cause = "the file cannot be opened";
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        cause = "another process holds the store's lock";
        break;
    case SQLITE_NOMEM:
        cause = "out of memory";
        break;
    case SQLITE_IOERR:
        if (i_Code == SQLITE_IOERR_SHMOPEN || i_Code == SQLITE_IOERR_SHMSIZE ||
            i_Code == SQLITE_IOERR_SHMLOCK || i_Code == SQLITE_IOERR_SHMMAP)
            cause = "I/O error on the shared-memory index (-shm)";
        else
            cause = "I/O error";
        break;
    default:
        cause = "error";
        break;
    }
    cause += std::string(" (") + sqlite3_errstr(i_Code);
    if (i_SystemErrno != 0)
        cause += std::string(": ") + std::strerror(i_SystemErrno);
    cause += ")";
    return cause;
}

// ---- PrefsBatch --------------------------------------------------------------------------

PrefsRecord& PrefsBatch::Slot(std::string_view i_Key)
{
    for (std::size_t i = 0; i < count; ++i)
        if (records[i].key == i_Key)
            return records[i];
    if (count == records.size())
        records.emplace_back();
    PrefsRecord& r = records[count++];
    r.key.assign(i_Key);
    return r;
}

void PrefsBatch::MergeFrom(const PrefsBatch& i_Later)
{
    if (i_Later.deleteAll)
    {
        Clear();
        deleteAll = true;
    }
    for (std::size_t i = 0; i < i_Later.count; ++i)
    {
        const PrefsRecord& from = i_Later.records[i];
        PrefsRecord& to = Slot(from.key);
        to.kind = from.kind;
        to.integer = from.integer;
        to.real = from.real;
        to.text.assign(from.text);
    }
}

// ---- lifetime ----------------------------------------------------------------------------

PrefsWriter::~PrefsWriter()
{
    Stop();
}

void PrefsWriter::Start(const std::string& i_Path, const PrefsStoreSettings& i_Settings)
{
    Stop();
    m_Path = i_Path;
    m_Settings = i_Settings;
    m_Held.Clear();
    m_Failing = false;
    m_ReportedFaults = 0;
    m_CheckpointFaultReported = false;
    m_LogFrames = 0;
    m_CommitsSinceCheckpoint = 0;
    m_LastCheckpointMs = NowMs();
    m_LastCommit = {};
    m_CutWaits.store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Inbox.Clear();
        m_Submitted = m_Handled = 0;
        m_HandledOk = true;
        m_Holding = false;
        m_RetryWanted = m_CheckpointWanted = m_StopWanted = m_Stopped = false;
        m_LastError.clear();
        m_Checkpoints = 0;
        m_WalFrames = 0;
    }
    // Connected here, on the caller's thread, so that a store that cannot be written is known at
    // start rather than at the first write.
    int code = 0;
    std::string what;
    if (!Connect(code, what))
    {
        m_Failing = true;
        ReportFault(what.c_str(), code);
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Holding = true;
    }
    m_Thread = std::thread([this] { Run(); });
}

void PrefsWriter::Stop()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopWanted = true;
        m_CutWaits.store(true, std::memory_order_relaxed);
    }
    m_Wake.notify_one();
    m_Thread.join();
    Disconnect();
}

// SQLite makes the log and its index with the file's mode of the moment, so a store opened while
// its file was read-only leaves them read-only after the file is writable again, and every write
// would go on failing. Ours to mend: they take the file's mode again.
static void MatchSideFileModes(const std::string& i_Path)
{
    struct stat db = {};
    if (::stat(i_Path.c_str(), &db) != 0 || ::access(i_Path.c_str(), W_OK) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string side = i_Path + suffix;
        struct stat st = {};
        if (::stat(side.c_str(), &st) == 0 && st.st_uid == ::geteuid() &&
            (st.st_mode & 0777) != (db.st_mode & 0777))
            ::chmod(side.c_str(), db.st_mode & 0777);
    }
}

bool PrefsWriter::Connect(int& o_Code, std::string& o_What)
{
    Disconnect();
    MatchSideFileModes(m_Path);
    const char* vfs = m_Settings.vfs.empty() ? nullptr : m_Settings.vfs.c_str();
    // No CREATE: the store made the file when it opened; a file gone since is a fault to report,
    // not an empty store to start over in.
    int rc = sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs);
    auto fail = [&](const char* i_What, int i_Code)
    {
        o_Code = i_Code;
        o_What = i_What;
        m_SystemErrno = m_Db ? sqlite3_system_errno(m_Db) : 0;
        Disconnect();
        return false;
    };
    if (rc != SQLITE_OK)
        return fail("opening for writing", m_Db ? sqlite3_extended_errcode(m_Db) : rc);
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_handler(m_Db, &PrefsWriter::BusyHandler, this);
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(m_Db, "main") == 1)
        return fail("opening for writing", SQLITE_READONLY);
    // Reading the mode reads the file and maps the log's index, so a broken -shm shows here.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(m_Db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    const bool wal = rc == SQLITE_ROW &&
                     std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (!wal)
        return fail("journal", rc == SQLITE_ROW ? SQLITE_CANTOPEN : sqlite3_extended_errcode(m_Db));
    // synchronous=NORMAL: a commit is a write() into the log, safe against a killed process; the
    // fsyncs happen at checkpoints. Checkpoints are this thread's own (MaybeCheckpoint).
    if (sqlite3_exec(m_Db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_Db, k_Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("opening for writing", sqlite3_extended_errcode(m_Db));
    sqlite3_wal_autocheckpoint(m_Db, 0);
    sqlite3_wal_hook(m_Db, &PrefsWriter::WalHook, this);
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    if (sqlite3_prepare_v3(m_Db, k_UpsertSql, -1, flags, &m_Upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(m_Db, k_DeleteSql, -1, flags, &m_Delete, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(m_Db, k_DeleteAllSql, -1, flags, &m_DeleteAll, nullptr) != SQLITE_OK)
        return fail("opening for writing", sqlite3_extended_errcode(m_Db));
    return true;
}

void PrefsWriter::Disconnect()
{
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    sqlite3_finalize(m_DeleteAll);
    m_Upsert = m_Delete = m_DeleteAll = nullptr;
    if (m_Db)
        sqlite3_close(m_Db);
    m_Db = nullptr;
}

// ---- frame thread ------------------------------------------------------------------------

std::uint64_t PrefsWriter::Submit(const PrefsBatch& i_Batch, bool i_AttemptNow)
{
    std::uint64_t ticket = 0;
    bool wake = true;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Inbox.MergeFrom(i_Batch);
        m_RetryWanted |= i_AttemptNow;
        ticket = ++m_Submitted;
        // A store thread that waits out the gap between commits takes the inbox when it ends.
        wake = i_AttemptNow || !m_Spacing;
    }
    if (wake)
        m_Wake.notify_one();
    return ticket;
}

bool PrefsWriter::WaitFor(std::uint64_t i_Ticket)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [&] { return m_Handled >= i_Ticket || m_Stopped; });
    return m_HandledOk && m_Handled >= i_Ticket;
}

void PrefsWriter::RequestRetry()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_RetryWanted = true;
    }
    m_Wake.notify_one();
}

void PrefsWriter::RequestCheckpoint()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_CheckpointWanted = true;
    }
    m_Wake.notify_one();
}

bool PrefsWriter::IsHolding() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Holding;
}

std::string PrefsWriter::LastError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastError;
}

std::uint64_t PrefsWriter::CheckpointCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Checkpoints;
}

int PrefsWriter::WalFrames() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_WalFrames;
}

// ---- store thread ------------------------------------------------------------------------

int PrefsWriter::WalHook(void* i_Self, sqlite3* i_Db, const char* i_DbName, int i_WalFrames)
{
    (void)i_Db;
    (void)i_DbName;
    static_cast<PrefsWriter*>(i_Self)->m_LogFrames = i_WalFrames;
    return SQLITE_OK;
}

int PrefsWriter::BusyHandler(void* i_Self, int i_Count)
{
    auto* self = static_cast<PrefsWriter*>(i_Self);
    if (i_Count == 0)
        self->m_BusySince = std::chrono::steady_clock::now();
    // The store closing cuts a wait short: it makes one last attempt of its own, with the whole
    // wait, so the end of a run waits once for a lock, not twice.
    if (self->m_CutWaits.load(std::memory_order_relaxed))
        return 0;
    if (std::chrono::steady_clock::now() - self->m_BusySince >=
        std::chrono::milliseconds(self->m_Settings.busyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void PrefsWriter::ReportFault(const char* i_What, int i_Code)
{
    m_LastFault = std::string(i_What) + " failed: " + PrefsFaultCause(i_Code, m_SystemErrno);
    const std::string line = "preference store \"" + m_Path + "\": " + m_LastFault;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LastError = line;
    }
    // Once per kind of fault for as long as the store is open: a disk that stays nearly full
    // would otherwise print at every level that filled it again.
    const std::uint32_t bit = 1u << ((i_Code & 0xff) % 32);
    if (m_ReportedFaults & bit)
        return;
    m_ReportedFaults |= bit;
    std::fprintf(stderr, "%s; playing on from memory, the changes are saved again at the next level\n",
                 line.c_str());
}

bool PrefsWriter::CommitHeld()
{
    int code = 0;
    std::string what;
    if (!m_Db && !Connect(code, what))
    {
        m_Failing = true;
        ReportFault(what.c_str(), code);
        return false;
    }
    const char* step = "begin";
    // IMMEDIATE takes the write lock first: a lock held elsewhere fails here, before any work.
    bool ok = sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && m_Held.deleteAll)
    {
        step = "delete-all";
        ok = StepOnce(m_DeleteAll);
    }
    for (std::size_t i = 0; ok && i < m_Held.count; ++i)
    {
        const PrefsRecord& r = m_Held.records[i];
        sqlite3_stmt* st = r.kind == ePrefsKind::Absent ? m_Delete : m_Upsert;
        BindRecord(st, r);
        step = "write";
        ok = StepOnce(st);
    }
    if (ok)
    {
        step = "commit";
        ok = sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (ok)
    {
        m_Held.Clear();
        m_Failing = false;
        ++m_CommitsSinceCheckpoint;
        return true;
    }
    code = sqlite3_extended_errcode(m_Db);
    m_SystemErrno = sqlite3_system_errno(m_Db);
    if (!sqlite3_get_autocommit(m_Db))
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_Failing = true;
    ReportFault(step, code);
    // A full disk may be full of the log itself: folding it back and truncating it can free the
    // room (the fault is said already, so a failure here is not).
    if ((code & 0xff) == SQLITE_FULL)
        sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The next attempt starts from a fresh connection, whatever state this fault left behind.
    if ((code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED)
        Disconnect();
    return false;
}

void PrefsWriter::MaybeCheckpoint(bool i_Asked)
{
    // While writes fail the fault is reported already, and a checkpoint would only fail too.
    if (!m_Db || m_CommitsSinceCheckpoint == 0 || m_Failing)
        return;
    const std::int64_t now = NowMs();
    const bool due = m_LogFrames >= m_Settings.checkpointFrames ||
                     (now - m_LastCheckpointMs >= m_Settings.checkpointIntervalMs) || i_Asked;
    if (!due)
        return;
    m_LastCheckpointMs = now;
    // This is the store's only writer, so a truncating checkpoint only waits for readers of
    // other processes; the log goes back to zero bytes and never grows past the threshold by
    // more than one commit.
    int logFrames = 0;
    int doneFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &doneFrames);
    if (rc == SQLITE_OK)
    {
        m_CommitsSinceCheckpoint = 0;
        m_LogFrames = 0;
        m_CheckpointFaultReported = false;
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Checkpoints;
        m_WalFrames = 0;
        return;
    }
    const int code = sqlite3_extended_errcode(m_Db);
    if (!m_CheckpointFaultReported)
    {
        m_CheckpointFaultReported = true;
        std::fprintf(stderr, "preference store \"%s\": checkpoint failed: %s; the log is folded back later\n",
                     m_Path.c_str(), PrefsFaultCause(code, sqlite3_system_errno(m_Db)).c_str());
    }
}

void PrefsWriter::Run()
{
    PrefsBatch taken;
    for (;;)
    {
        bool retry = false;
        bool stop = false;
        bool checkpoint = false;
        std::uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            auto ready = [this]
            {
                return m_StopWanted || !m_Inbox.Empty() || m_RetryWanted || m_CheckpointWanted ||
                       m_Handled < m_Submitted;
            };
            // With commits since the last checkpoint, wake up at the interval to fold them back.
            if (m_CommitsSinceCheckpoint > 0 && !m_Failing)
                m_Wake.wait_for(lock, std::chrono::milliseconds(m_Settings.checkpointIntervalMs), ready);
            else
                m_Wake.wait(lock, ready);
            // Frames that come faster than this (a headless run) are merged into one commit, so
            // the store thread does not take a core of its own; a caller that waits, a retry and
            // the end are served at once.
            const auto spaced = m_LastCommit + std::chrono::milliseconds(k_MinCommitGapMs);
            auto urgent = [this]
            {
                return m_StopWanted || m_RetryWanted || m_CheckpointWanted;
            };
            if (!urgent() && std::chrono::steady_clock::now() < spaced)
            {
                m_Spacing = true;
                m_Wake.wait_until(lock, spaced, urgent);
                m_Spacing = false;
            }
            // The inbox is swapped out, not copied: the mutex is held for a moment only.
            std::swap(taken, m_Inbox);
            m_Inbox.Clear();
            retry = m_RetryWanted;
            stop = m_StopWanted;
            checkpoint = m_CheckpointWanted;
            m_RetryWanted = m_CheckpointWanted = false;
            ticket = m_Submitted;
        }
        m_Held.MergeFrom(taken);
        taken.Clear();
        // After a failure the writes wait for a retry (a level boundary, a flush, the end).
        if (stop)
            m_CutWaits.store(false, std::memory_order_relaxed);
        if (!m_Held.Empty() && (!m_Failing || retry || stop))
        {
            CommitHeld();
            m_LastCommit = std::chrono::steady_clock::now();
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Handled = ticket;
            m_HandledOk = m_Held.Empty();
            m_Holding = m_Failing;
            m_WalFrames = m_LogFrames;
        }
        // A caller waiting for its commit does not wait for the checkpoint as well.
        m_Done.notify_all();
        MaybeCheckpoint(checkpoint);
        if (stop)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopped = true;
            break;
        }
    }
    m_Done.notify_all();
    if (!m_Held.Empty())
    {
        const std::size_t changes = m_Held.count + (m_Held.deleteAll ? 1 : 0);
        std::fprintf(stderr, "preference store \"%s\": %zu change(s) of this run could not be saved (%s)\n",
                     m_Path.c_str(), changes, m_LastFault.c_str());
    }
}

} // namespace vx
