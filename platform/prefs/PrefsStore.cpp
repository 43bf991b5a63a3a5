#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <sys/stat.h>

namespace vx
{

namespace
{

// Values keep SQLite's own storage classes: the column has no declared type, so an INTEGER,
// REAL or TEXT stays what it was bound as and typeof() tells the kind back.
const char k_Schema[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char k_SelectSql[] = "SELECT value FROM prefs WHERE key = ?1";
// The WHERE clause makes an unchanged value a no-op that writes no page.
const char k_UpsertSql[] = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                           "value = excluded.value WHERE typeof(value) IS NOT typeof(excluded.value) OR "
                           "value IS NOT excluded.value";
const char k_DeleteSql[] = "DELETE FROM prefs WHERE key = ?1";
const char k_DeleteAllSql[] = "DELETE FROM prefs";

const char k_Header[] = "SQLite format 3"; // followed by a NUL: 16 bytes

bool FileExists(const std::string& i_Path)
{
    struct stat st;
    return ::stat(i_Path.c_str(), &st) == 0;
}

// The store's file must be empty (SQLite then makes a new database) or begin with SQLite's
// header; anything else is not ours to open.
bool HeaderLooksValid(const std::string& i_Path, std::string& o_Reason)
{
    std::FILE* f = std::fopen(i_Path.c_str(), "rb");
    if (!f)
    {
        o_Reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    char head[16] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got == 0)
        return true;
    if (got < sizeof head || std::memcmp(head, k_Header, sizeof head) != 0)
    {
        o_Reason = "not an SQLite database (bad header)";
        return false;
    }
    return true;
}

std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

void BindKey(sqlite3_stmt* i_Stmt, std::string_view i_Key)
{
    // The key outlives the statement's step, so SQLite need not copy it.
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
    sqlite3_bind_text(i_Stmt, 1, i_Key.data() ? i_Key.data() : "", static_cast<int>(i_Key.size()),
                      SQLITE_STATIC);
}

enum eKind : int
{
    k_KindInt = 0,
    k_KindFloat = 1,
    k_KindText = 2,
    k_KindNull = 3, // a bound NaN, which SQLite keeps as NULL
};

void BindValue(sqlite3_stmt* i_Stmt, int i_Kind, std::int64_t i_Int, double i_Real, std::string_view i_Text)
{
    if (i_Kind == k_KindInt)
        sqlite3_bind_int64(i_Stmt, 2, i_Int);
    else if (i_Kind == k_KindFloat)
        sqlite3_bind_double(i_Stmt, 2, i_Real);
    else if (i_Kind == k_KindText)
        sqlite3_bind_text(i_Stmt, 2, i_Text.data(), static_cast<int>(i_Text.size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(i_Stmt, 2);
}

} // namespace

// What the file holds, kept in memory so reads never touch SQLite and a write of the value
// already stored costs nothing; written through on every commit that succeeded.
struct CachedValue
{
    int kind = 0; // eKind, or k_KindNull
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

struct PrefsStore::Impl
{
    std::map<std::string, CachedValue, std::less<>> cache;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    WalCheckpointer checkpointer;
    bool walMode = false;

    // Reads every row into the cache; false when the table cannot be read.
    bool LoadCache()
    {
        cache.clear();
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
            return false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW)
        {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            CachedValue v;
            switch (sqlite3_column_type(all, 1))
            {
            case SQLITE_INTEGER:
                v.kind = k_KindInt;
                v.integer = sqlite3_column_int64(all, 1);
                break;
            case SQLITE_FLOAT:
                v.kind = k_KindFloat;
                v.real = sqlite3_column_double(all, 1);
                break;
            case SQLITE_NULL:
                v.kind = k_KindNull;
                break;
            default:
                v.kind = k_KindText;
                v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                              static_cast<std::size_t>(sqlite3_column_bytes(all, 1)));
                break;
            }
            cache.insert_or_assign(
                std::string(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0))),
                std::move(v));
        }
        sqlite3_finalize(all);
        return rc == SQLITE_DONE;
    }
    const CachedValue* Find(std::string_view i_Key) const
    {
        const auto it = cache.find(i_Key);
        return it == cache.end() ? nullptr : &it->second;
    }

    // Steps a SELECT to its row; the caller resets the statement.
    static bool Fetch(sqlite3_stmt* i_Stmt, std::string_view i_Key)
    {
        BindKey(i_Stmt, i_Key);
        return sqlite3_step(i_Stmt) == SQLITE_ROW;
    }
};

PrefsStore::PrefsStore() : m_Impl(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore()
{
    Close();
}

bool PrefsStore::IsOpen() const
{
    return m_Impl->db != nullptr;
}

std::uint64_t PrefsStore::CheckpointCount() const
{
    return m_Impl->checkpointer.CheckpointCount();
}

int PrefsStore::WalFrames() const
{
    return m_Impl->checkpointer.WalFrames();
}

void PrefsStore::RequestCheckpoint()
{
    if (m_Impl->walMode)
        m_Impl->checkpointer.Request();
}

void PrefsStore::CloseConnection()
{
    Impl& im = *m_Impl;
    im.checkpointer.Stop();
    sqlite3_finalize(im.select);
    sqlite3_finalize(im.upsert);
    sqlite3_finalize(im.remove);
    sqlite3_finalize(im.removeAll);
    im.select = im.upsert = im.remove = im.removeAll = nullptr;
    if (im.db)
        sqlite3_close(im.db);
    im.db = nullptr;
    im.walMode = false;
    im.cache.clear();
}

void PrefsStore::Close()
{
    if (m_InBatch)
        CommitBatch();
    m_Batching = false;
    m_InBatch = false;
    m_BatchKeys.clear();
    m_RetryKeys.clear();
    CloseConnection();
    m_Path.clear();
}

bool PrefsStore::PrepareStatements()
{
    Impl& im = *m_Impl;
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    return sqlite3_prepare_v3(im.db, k_SelectSql, -1, flags, &im.select, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(im.db, k_UpsertSql, -1, flags, &im.upsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(im.db, k_DeleteSql, -1, flags, &im.remove, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(im.db, k_DeleteAllSql, -1, flags, &im.removeAll, nullptr) == SQLITE_OK;
}

PrefsStore::eAttempt PrefsStore::TryOpen(const std::string& i_Path, std::string& o_Reason)
{
    Impl& im = *m_Impl;
    const bool existed = FileExists(i_Path);
    if (existed && !HeaderLooksValid(i_Path, o_Reason))
        return eAttempt::Damaged;

    int rc = sqlite3_open_v2(i_Path.c_str(), &im.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failure at this point or later is about the file only when the file was there; what
    // SQLite could not create is the folder's problem, and moving nothing aside would not help.
    auto fail = [&](const char* i_Step)
    {
        const int code = im.db ? sqlite3_extended_errcode(im.db) : rc;
        o_Reason = std::string(i_Step) + ": " + (im.db ? sqlite3_errmsg(im.db) : sqlite3_errstr(rc));
        CloseConnection();
        const int primary = code & 0xff;
        if (!existed || primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM)
            return eAttempt::Unavailable;
        return eAttempt::Damaged;
    };
    if (rc != SQLITE_OK)
        return fail("open");
    sqlite3_extended_result_codes(im.db, 1);
    sqlite3_busy_timeout(im.db, 2000);

    // Everything up to the journal switch only reads, so a file that turns out not to be ours
    // is moved aside as it was found.
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(im.db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        std::string verdict;
        if (rc == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW)
            return fail("quick_check");
        if (verdict != "ok")
        {
            o_Reason = "integrity check failed: " + verdict;
            CloseConnection();
            return eAttempt::Damaged;
        }
    }

    bool hasTable = false;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(im.db,
                                "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                                "'prefs'), (SELECT count(*) FROM sqlite_schema)",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_ROW;
        hasTable = ok && sqlite3_column_int(st, 0) > 0;
        const bool otherData = ok && !hasTable && sqlite3_column_int(st, 1) > 0;
        sqlite3_finalize(st);
        if (!ok)
            return fail("schema");
        if (otherData)
        {
            o_Reason = "an SQLite database without a preference table";
            CloseConnection();
            return eAttempt::Damaged;
        }
    }
    // A "prefs" table of another shape fails to prepare: not a store of ours.
    if (hasTable && !PrepareStatements())
        return fail("statements");

    // journal_mode answers with the mode in force; anything but "wal" means the file could not
    // be switched.
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(im.db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool wal = rc == SQLITE_ROW &&
                         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
        sqlite3_finalize(st);
        if (!wal)
        {
            if (rc == SQLITE_ROW)
            {
                o_Reason = "the journal could not be switched to WAL";
                CloseConnection();
                return existed ? eAttempt::Damaged : eAttempt::Unavailable;
            }
            return fail("journal_mode");
        }
    }
    // synchronous=NORMAL: a commit is a write() into the WAL, safe against a killed process;
    // the fsyncs happen at checkpoints, on the checkpointer's thread. No journal_size_limit:
    // the truncation it asks for would run inside a commit on this thread.
    if (sqlite3_exec(im.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("synchronous");
    if (!hasTable &&
        (sqlite3_exec(im.db, k_Schema, nullptr, nullptr, nullptr) != SQLITE_OK || !PrepareStatements()))
        return fail("schema");

    // Checkpoints belong to the background thread alone: the hook replaces SQLite's automatic
    // checkpoint on this connection and only tells that thread how long the WAL has grown.
    sqlite3_wal_autocheckpoint(im.db, 0);
    std::string why;
    if (!im.checkpointer.Start(i_Path, m_Settings.checkpointFrames, m_Settings.checkpointIntervalMs, why))
    {
        o_Reason = "checkpoint connection: " + why;
        CloseConnection();
        return eAttempt::Unavailable;
    }
    sqlite3_wal_hook(im.db, &WalCheckpointer::WalHook, &im.checkpointer);
    im.walMode = true;
    return eAttempt::Ok;
}

bool PrefsStore::MoveAside(const std::string& i_Path, std::string& o_Moved, std::string& o_Error)
{
    const std::string base = i_Path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 2; FileExists(target) || FileExists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(i_Path.c_str(), target.c_str()) != 0)
    {
        o_Error = "cannot move \"" + i_Path + "\" aside: " + std::strerror(errno);
        return false;
    }
    // The log and index go with the file, under the names SQLite would look for beside it.
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string side = i_Path + suffix;
        if (FileExists(side))
            std::rename(side.c_str(), (target + suffix).c_str());
    }
    o_Moved = target;
    return true;
}

bool PrefsStore::Open(const std::string& i_Path, std::string* o_Error, const PrefsStoreSettings& i_Settings)
{
    Close();
    m_MovedAsidePath.clear();
    m_RecoveryReason.clear();
    m_LastError.clear();
    m_WriteErrorReported = false;
    m_Settings = i_Settings;

    std::string reason;
    eAttempt result = TryOpen(i_Path, reason);
    if (result == eAttempt::Damaged)
    {
        std::string moved;
        std::string error;
        if (!MoveAside(i_Path, moved, error))
        {
            m_LastError = "preference store \"" + i_Path + "\" is unreadable (" + reason + ") and " + error;
            if (o_Error)
                *o_Error = m_LastError;
            return false;
        }
        m_MovedAsidePath = moved;
        m_RecoveryReason = reason;
        std::fprintf(stderr,
                     "preference store \"%s\" could not be read (%s); it was moved aside to \"%s\" and a "
                     "fresh store was started\n",
                     i_Path.c_str(), reason.c_str(), moved.c_str());
        reason.clear();
        result = TryOpen(i_Path, reason);
    }
    if (result != eAttempt::Ok)
    {
        m_LastError = "cannot open preference store \"" + i_Path + "\": " + reason;
        if (o_Error)
            *o_Error = m_LastError;
        return false;
    }
    if (!m_Impl->LoadCache())
    {
        m_LastError = "cannot read preference store \"" + i_Path + "\": " + sqlite3_errmsg(m_Impl->db);
        if (o_Error)
            *o_Error = m_LastError;
        CloseConnection();
        return false;
    }
    m_Path = i_Path;
    return true;
}

bool PrefsStore::OpenInMemory()
{
    Close();
    m_MovedAsidePath.clear();
    m_RecoveryReason.clear();
    m_LastError.clear();
    Impl& im = *m_Impl;
    if (sqlite3_open_v2(":memory:", &im.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(im.db, k_Schema, nullptr, nullptr, nullptr) != SQLITE_OK || !PrepareStatements())
    {
        m_LastError = im.db ? sqlite3_errmsg(im.db) : "out of memory";
        CloseConnection();
        return false;
    }
    m_Path = ":memory:";
    return true;
}

// ---- reads -------------------------------------------------------------------------------

int PrefsStore::GetInt(std::string_view i_Key, int i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    if (!v || v->kind != k_KindInt)
        return i_Default;
    if (v->integer > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v->integer < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v->integer);
}

float PrefsStore::GetFloat(std::string_view i_Key, float i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    if (v && v->kind == k_KindFloat)
        return static_cast<float>(v->real);
    if (v && v->kind == k_KindNull)
        return std::numeric_limits<float>::quiet_NaN();
    return i_Default;
}

std::string PrefsStore::GetString(std::string_view i_Key, std::string_view i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    if (v && v->kind == k_KindText)
        return v->text;
    return std::string(i_Default);
}

bool PrefsStore::HasKey(std::string_view i_Key) const
{
    return m_Impl->Find(i_Key) != nullptr;
}

// ---- writes ------------------------------------------------------------------------------

bool PrefsStore::Step(void* io_Statement, const char* i_What)
{
    auto* st = static_cast<sqlite3_stmt*>(io_Statement);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE)
    {
        if (sqlite3_changes(m_Impl->db) > 0)
            ++m_Commits;
        return true;
    }
    ReportWriteError(i_What);
    return false;
}

bool PrefsStore::Write(std::string_view i_Key, int i_Kind, std::int64_t i_Int, double i_Real,
                       std::string_view i_Text)
{
    sqlite3_stmt* st = m_Impl->upsert;
    if (!st)
    {
        m_LastError = "the preference store is not open";
        return false;
    }
    // SQLite keeps a NaN as NULL; the cache has to say the same.
    const int kind = (i_Kind == k_KindFloat && i_Real != i_Real) ? k_KindNull : i_Kind;
    if (const CachedValue* v = m_Impl->Find(i_Key); v && v->kind == kind)
    {
        const bool same = (kind == k_KindInt && v->integer == i_Int) ||
                          (kind == k_KindFloat && v->real == i_Real) ||
                          (kind == k_KindText && v->text == i_Text) || kind == k_KindNull;
        if (same)
            return true;
    }
    if (m_Batching && !m_InBatch && !BeginBatch())
        return false;
    BindKey(st, i_Key);
    BindValue(st, kind, i_Int, i_Real, i_Text);
    if (!Step(st, "write"))
        return false;
    if (m_InBatch && std::find(m_BatchKeys.begin(), m_BatchKeys.end(), i_Key) == m_BatchKeys.end())
        m_BatchKeys.emplace_back(i_Key);
    auto it = m_Impl->cache.find(i_Key);
    if (it == m_Impl->cache.end())
        it = m_Impl->cache.emplace(std::string(i_Key), CachedValue{}).first;
    CachedValue& v = it->second;
    v.kind = kind;
    v.integer = i_Int;
    v.real = i_Real;
    v.text.assign(kind == k_KindText ? i_Text : std::string_view());
    return true;
}

bool PrefsStore::SetInt(std::string_view i_Key, int i_Value)
{
    return Write(i_Key, k_KindInt, i_Value, 0.0, {});
}

bool PrefsStore::SetFloat(std::string_view i_Key, float i_Value)
{
    return Write(i_Key, k_KindFloat, 0, static_cast<double>(i_Value), {});
}

bool PrefsStore::SetString(std::string_view i_Key, std::string_view i_Value)
{
    return Write(i_Key, k_KindText, 0, 0.0, i_Value.data() ? i_Value : std::string_view(""));
}

bool PrefsStore::DeleteKey(std::string_view i_Key)
{
    sqlite3_stmt* st = m_Impl->remove;
    if (!st)
        return false;
    BindKey(st, i_Key);
    if (!Step(st, "delete"))
        return false;
    if (const auto it = m_Impl->cache.find(i_Key); it != m_Impl->cache.end())
        m_Impl->cache.erase(it);
    return true;
}

bool PrefsStore::DeleteAll()
{
    sqlite3_stmt* st = m_Impl->removeAll;
    if (!st)
        return false;
    if (!Step(st, "delete-all"))
        return false;
    m_Impl->cache.clear();
    return true;
}

// ---- batches -----------------------------------------------------------------------------

void PrefsStore::SetBatching(bool i_On)
{
    if (!i_On && m_InBatch)
        CommitBatch();
    m_Batching = i_On;
}

bool PrefsStore::BeginBatch()
{
    if (!m_Impl->db)
        return false;
    if (sqlite3_exec(m_Impl->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        ReportWriteError("begin");
        return false;
    }
    m_InBatch = true;
    m_BatchKeys.clear();
    // What a failed commit rolled back goes in again first, with the values held now.
    std::vector<std::string> retry;
    retry.swap(m_RetryKeys);
    for (const std::string& key : retry)
    {
        const CachedValue* v = m_Impl->Find(key);
        if (!v)
            continue;
        sqlite3_stmt* st = m_Impl->upsert;
        BindKey(st, key);
        BindValue(st, v->kind, v->integer, v->real, v->text);
        Step(st, "write");
        m_BatchKeys.push_back(key);
    }
    return true;
}

bool PrefsStore::CommitBatch()
{
    if (!m_InBatch)
        return true;
    m_InBatch = false;
    if (sqlite3_exec(m_Impl->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        m_BatchKeys.clear();
        return true;
    }
    ReportWriteError("commit");
    sqlite3_exec(m_Impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The memory copy keeps the values; they are written again with the next batch.
    for (std::string& key : m_BatchKeys)
        m_RetryKeys.push_back(std::move(key));
    m_BatchKeys.clear();
    return false;
}

void PrefsStore::ReportWriteError(const char* i_What)
{
    // Once per open store: a full disk would otherwise print on every coin.
    m_LastError = std::string(i_What) + " failed in \"" + m_Path + "\": " + sqlite3_errmsg(m_Impl->db);
    if (!m_WriteErrorReported)
    {
        m_WriteErrorReported = true;
        std::fprintf(stderr, "preference store: %s\n", m_LastError.c_str());
    }
}

} // namespace vx
