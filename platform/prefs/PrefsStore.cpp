/*
 * Serves preferences from an in-memory map and passes changes on to a writer that works on the
 * SQLite file. Opening checks the file on a short-lived connection, loads the map and then starts
 * the writer; a damaged file is first moved aside and replaced. A write updates the map, lists the
 * entry as pending, and HandOver copies the listed entries into a batch for the writer. Outside
 * batching the setters wait for the result, while in batching mode changes gather until
 * CommitBatch or Flush. A store in memory takes the same path but never starts the writer, so
 * IsRunning is what tells the two apart.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/PrefsWriter.h"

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
#include <vector>

namespace vx
{

namespace
{

// Values keep SQLite's own storage classes: the column has no declared type, so an INTEGER,
// REAL or TEXT stays what it was bound as and typeof() tells the kind back.
const char k_Schema[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// A "prefs" table of another shape fails to prepare this: not a store of ours.
const char k_ShapeSql[] = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                          "value = excluded.value";

const char k_Header[] = "SQLite format 3"; // followed by a NUL: 16 bytes

// Any failure of stat counts as absent, also one caused by permissions.
bool FileExists(const std::string& i_Path)
{
    struct stat st;
    return ::stat(i_Path.c_str(), &st) == 0;
}

// The store's file must be empty (SQLite then makes a new database) or begin with SQLite's
// header; anything else is not ours to open. A file that cannot be read at all says nothing
// about its contents and passes.
bool HeaderLooksValid(const std::string& i_Path, std::string& o_Reason)
{
    std::FILE* f = std::fopen(i_Path.c_str(), "rb");
    if (!f)
        return true; // not damage: SQLite's own open then names the cause
    char head[16] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got == 0)
        return true;
    // The array's closing NUL is the sixteenth byte compared. A file of 1 to 15 bytes fails on
    // length alone.
    if (got < sizeof head || std::memcmp(head, k_Header, sizeof head) != 0)
    {
        o_Reason = "not an SQLite database (bad header)";
        return false;
    }
    return true;
}

// Local time as eight digits, a dash and six digits: 15 characters plus the NUL, which fits the
// buffer. Two calls within one second give the same text, so MoveAside has to look for a free name
// itself.
std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Only these say the bytes are not a database; everything else is about the file's
// surroundings (permissions, locks, the disk) and leaves it where it is.
bool IsDamageCode(int i_Code)
{
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = i_Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

// What the file holds, kept in memory so reads never touch SQLite and a write of the value
// already held costs nothing. A deleted key stays as an Absent entry, so the pending list can
// point at entries (map nodes never move).
struct CachedValue
{
    // Tells which of the value fields below counts.
    ePrefsKind kind = ePrefsKind::Absent;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
    bool pending = false; // changed since the last hand-over
};

// Pending entries are raw pointers into the cache, so an entry must not be erased while it is
// listed; deleting a key therefore changes its kind and leaves the node in place.
struct PrefsStore::Impl
{
    using Cache = std::map<std::string, CachedValue, std::less<>>;
    Cache cache;
    std::vector<Cache::value_type*> pending; // each changed entry once
    // Set when the file's old content has to go before the pending records are applied.
    bool pendingDeleteAll = false;
    // Kept between hand-overs so that its record slots can be filled again.
    PrefsBatch staged;
    PrefsWriter writer;

    // Replaces the cache with the table's rows. On false the cache may be half filled, and Open
    // then resets it.
    bool LoadCache(sqlite3* i_Db)
    {
        cache.clear();
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(i_Db, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
            return false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW)
        {
            // SQLite owns this text until the next step, so it is copied into the map within the
            // same pass.
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            CachedValue v;
            switch (sqlite3_column_type(all, 1))
            {
            case SQLITE_INTEGER:
                v.kind = ePrefsKind::Int;
                v.integer = sqlite3_column_int64(all, 1);
                break;
            case SQLITE_FLOAT:
                v.kind = ePrefsKind::Float;
                v.real = sqlite3_column_double(all, 1);
                break;
            case SQLITE_NULL:
                v.kind = ePrefsKind::Null;
                break;
            // A BLOB ends up here as well and is read as text. Taking the length from the byte
            // count keeps any NUL inside the value.
            default:
                v.kind = ePrefsKind::Text;
                v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                              static_cast<std::size_t>(sqlite3_column_bytes(all, 1)));
                break;
            }
            cache.insert_or_assign(
                std::string(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0))),
                std::move(v));
        }
        sqlite3_finalize(all);
        // The loop also stops on an error; SQLITE_DONE alone means that the last row was reached.
        return rc == SQLITE_DONE;
    }
    const CachedValue* Find(std::string_view i_Key) const
    {
        // The transparent comparer lets a string_view be looked up without building a std::string.
        const auto it = cache.find(i_Key);
        return it == cache.end() || it->second.kind == ePrefsKind::Absent ? nullptr : &it->second;
    }
    // The flag keeps an entry from being listed twice. Setting a key to 1, 2 and 3 within one
    // batch lists it once, and HandOver then reads the 3.
    void MarkPending(Cache::value_type& io_Entry)
    {
        if (!io_Entry.second.pending)
        {
            io_Entry.second.pending = true;
            pending.push_back(&io_Entry);
        }
    }
    // The pending list has to go together with the cache, since its pointers would otherwise
    // dangle.
    void ResetMemory()
    {
        cache.clear();
        pending.clear();
        pendingDeleteAll = false;
        staged.Clear();
    }
};

PrefsStore::PrefsStore() : m_Impl(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore()
{
    Close();
}

bool PrefsStore::IsOpen() const
{
    return m_Open;
}

std::uint64_t PrefsStore::CheckpointCount() const
{
    return m_Impl->writer.CheckpointCount();
}

int PrefsStore::WalFrames() const
{
    return m_Impl->writer.WalFrames();
}

void PrefsStore::RequestCheckpoint()
{
    if (m_Impl->writer.IsRunning())
        m_Impl->writer.RequestCheckpoint();
}

// The writer's error takes precedence; m_LastError holds what went wrong in opening or in a call
// on a closed store.
std::string PrefsStore::LastError() const
{
    if (m_Impl->writer.IsRunning())
        if (std::string e = m_Impl->writer.LastError(); !e.empty())
            return e;
    return m_LastError;
}

// Works on a store that is not open too, which is why both open methods can start with it.
void PrefsStore::Close()
{
    if (m_Impl->writer.IsRunning())
    {
        // The last changes must be submitted before Stop, and before ResetMemory drops the entries
        // they are copied from.
        HandOver(true);
        m_Impl->writer.Stop();
    }
    m_Impl->ResetMemory();
    m_Batching = false;
    m_Open = false;
    m_Path.clear();
}

// Checks, prepares and reads the file on a connection of its own, which is closed again on the way
// out. Damaged lets Open move the file aside; Unavailable leaves it where it is.
PrefsStore::eAttempt PrefsStore::TryOpen(const std::string& i_Path, std::string& o_Reason)
{
    if (FileExists(i_Path) && !HeaderLooksValid(i_Path, o_Reason))
        return eAttempt::Damaged;

    sqlite3* db = nullptr;
    const char* vfs = m_Settings.vfs.empty() ? nullptr : m_Settings.vfs.c_str();
    // The connection stays within this call and this thread, so SQLite's own locking of it can be
    // left out.
    int rc = sqlite3_open_v2(i_Path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    auto done = [&](eAttempt i_Result)
    {
        // Statements must be finalized before this point, as sqlite3_close refuses while one is
        // still open. A null handle is accepted.
        sqlite3_close(db);
        return i_Result;
    };
    // A fault is damage only when SQLite says the bytes are not a database.
    auto fail = [&](const char* i_Step)
    {
        // SQLite leaves the handle null when it could not allocate one, and then only rc holds the
        // code. The codes are read here because done closes the connection.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        o_Reason = std::string(i_Step) + ": " + PrefsFaultCause(code, db ? sqlite3_system_errno(db) : 0);
        return done(IsDamageCode(code) ? eAttempt::Damaged : eAttempt::Unavailable);
    };
    if (rc != SQLITE_OK)
        return fail("open");
    sqlite3_extended_result_codes(db, 1);
    // Lets SQLite wait this long for another connection's lock before it reports the file as busy.
    sqlite3_busy_timeout(db, m_Settings.busyTimeoutMs);

    // Everything up to the journal switch only reads, so a file that turns out not to be ours
    // is moved aside as it was found.
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        // One step is enough: a sound database answers with the single row "ok", any other first
        // row describes a problem.
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        std::string verdict;
        if (rc == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Finalizing a null statement does nothing, so a failed prepare can pass through here too.
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW)
            return fail("quick_check");
        if (verdict != "ok")
        {
            o_Reason = "integrity check failed: " + verdict;
            return done(eAttempt::Damaged);
        }
    }

    bool hasTable = false;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                                "'prefs'), (SELECT count(*) FROM sqlite_schema)",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_ROW;
        hasTable = ok && sqlite3_column_int(st, 0) > 0;
        // Counts of 0 and 0 mean a new database, which gets its table below. Counts of 0 and 3
        // mean that it holds something else, so it is not written to.
        const bool otherData = ok && !hasTable && sqlite3_column_int(st, 1) > 0;
        sqlite3_finalize(st);
        if (!ok)
            return fail("schema");
        if (otherData)
        {
            o_Reason = "an SQLite database without a preference table";
            return done(eAttempt::Damaged);
        }
    }
    if (hasTable)
    {
        sqlite3_stmt* st = nullptr;
        // The statement is prepared but never stepped, so the shape is checked without writing a
        // row.
        rc = sqlite3_prepare_v2(db, k_ShapeSql, -1, &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
        {
            const int code = sqlite3_extended_errcode(db);
            // A missing column or key constraint shows up as plain SQLITE_ERROR. Other codes, such
            // as a lock or a read fault, say nothing about the table's shape and go through fail.
            if ((code & 0xff) == SQLITE_ERROR)
            {
                o_Reason = std::string("a preference table that is not ours: ") + sqlite3_errmsg(db);
                return done(eAttempt::Damaged);
            }
            return fail("schema");
        }
    }

    // A file that can be read but not written keeps its values for this run; the store thread
    // reports it at once and holds the writes.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly)
    {
        // journal_mode answers with the mode in force; anything but "wal" means the file could
        // not be switched, which is about the file's surroundings, not its bytes.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const bool wal = rc == SQLITE_ROW &&
                         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
        sqlite3_finalize(st);
        if (!wal)
        {
            // A row with another mode is a valid answer without an error code, so the reason has
            // to be worded here.
            if (rc == SQLITE_ROW)
            {
                o_Reason = "the journal could not be switched to WAL";
                return done(eAttempt::Unavailable);
            }
            return fail("journal_mode");
        }
        if (!hasTable && sqlite3_exec(db, k_Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("schema");
        hasTable = true;
    }
    // A read-only database without the table skips the read, and the store starts out empty.
    if (hasTable && !m_Impl->LoadCache(db))
        return fail("read");
    return done(eAttempt::Ok);
}

// Renames within the same folder, so no data is copied. The database goes first: if that fails,
// its side files have not been touched and the caller gets the cause.
bool PrefsStore::MoveAside(const std::string& i_Path, std::string& o_Moved, std::string& o_Error)
{
    const std::string base = i_Path + ".damaged-" + Timestamp();
    std::string target = base;
    // A taken name gets -2, then -3 and so on. A leftover "-wal" also counts as taken, because
    // SQLite would look for it beside the moved database.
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

// Tries the file at most twice: once as found, and once more after a damaged file was moved aside.
// On false the store is closed and refuses writes.
bool PrefsStore::Open(const std::string& i_Path, std::string* o_Error, const PrefsStoreSettings& i_Settings)
{
    Close();
    m_MovedAsidePath.clear();
    m_RecoveryReason.clear();
    m_LastError.clear();
    m_Settings = i_Settings;
    // Both limits are raised to at least 1, so a setting of 0 or below reaches the writer as 1.
    if (m_Settings.checkpointFrames < 1)
        m_Settings.checkpointFrames = 1;
    if (m_Settings.checkpointIntervalMs < 1)
        m_Settings.checkpointIntervalMs = 1;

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
                     "preference store \"%s\" is damaged (%s); it was moved aside to \"%s\" and a "
                     "fresh store was started\n",
                     i_Path.c_str(), reason.c_str(), moved.c_str());
        reason.clear();
        result = TryOpen(i_Path, reason);
    }
    // Reached for an unavailable file and also when the second try fails in whatever way; nothing
    // is moved a second time.
    if (result != eAttempt::Ok)
    {
        // A read that broke off may have left rows in the cache.
        m_Impl->ResetMemory();
        m_LastError = "cannot open preference store \"" + i_Path + "\": " + reason;
        if (o_Error)
            *o_Error = m_LastError;
        return false;
    }
    m_Path = i_Path;
    m_Open = true;
    // Started last, when the cache is loaded and the checking connection is closed.
    m_Impl->writer.Start(i_Path, m_Settings);
    return true;
}

// Opens no SQLite database: the cache is the whole store, and the path is just a label.
bool PrefsStore::OpenInMemory()
{
    Close();
    m_MovedAsidePath.clear();
    m_RecoveryReason.clear();
    m_LastError.clear();
    m_Path = ":memory:";
    m_Open = true;
    return true;
}

// ---- reads -------------------------------------------------------------------------------

int PrefsStore::GetInt(std::string_view i_Key, int i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    // Kinds are not converted: a key stored as a float gives the default here, even if it holds
    // 2.0.
    if (!v || v->kind != ePrefsKind::Int)
        return i_Default;
    // The file can hold 64-bit integers, so 5000000000 reads as 2147483647 and does not wrap.
    if (v->integer > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v->integer < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v->integer);
}

float PrefsStore::GetFloat(std::string_view i_Key, float i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    if (v && v->kind == ePrefsKind::Float)
        return static_cast<float>(v->real);
    // Null is how a NaN is stored, so it is turned back into one.
    if (v && v->kind == ePrefsKind::Null)
        return std::numeric_limits<float>::quiet_NaN();
    return i_Default;
}

std::string PrefsStore::GetString(std::string_view i_Key, std::string_view i_Default) const
{
    const CachedValue* v = m_Impl->Find(i_Key);
    if (v && v->kind == ePrefsKind::Text)
        return v->text;
    return std::string(i_Default);
}

bool PrefsStore::HasKey(std::string_view i_Key) const
{
    return m_Impl->Find(i_Key) != nullptr;
}

// ---- writes ------------------------------------------------------------------------------

bool PrefsStore::Write(std::string_view i_Key, int i_Kind, std::int64_t i_Int, double i_Real,
                       std::string_view i_Text)
{
    if (!m_Open)
    {
        m_LastError = "the preference store is not open";
        return false;
    }
    // SQLite keeps a NaN as NULL; memory has to say the same.
    auto kind = static_cast<ePrefsKind>(i_Kind);
    // NaN is the one value that differs from itself.
    if (kind == ePrefsKind::Float && i_Real != i_Real)
        kind = ePrefsKind::Null;
    auto it = m_Impl->cache.find(i_Key);
    if (it != m_Impl->cache.end() && it->second.kind == kind)
    {
        const CachedValue& v = it->second;
        const bool same = (kind == ePrefsKind::Int && v.integer == i_Int) ||
                          (kind == ePrefsKind::Float && v.real == i_Real) ||
                          (kind == ePrefsKind::Text && v.text == i_Text) || kind == ePrefsKind::Null;
        // An unchanged value ends here: it is not counted as a commit, listed or waited for.
        if (same)
            return true;
    }
    if (it == m_Impl->cache.end())
        it = m_Impl->cache.emplace(std::string(i_Key), CachedValue{}).first;
    CachedValue& v = it->second;
    v.kind = kind;
    // Fields that do not belong to the new kind are reset, because HandOver copies all of them.
    v.integer = kind == ePrefsKind::Int ? i_Int : 0;
    v.real = kind == ePrefsKind::Float ? i_Real : 0.0;
    v.text.assign(kind == ePrefsKind::Text ? i_Text : std::string_view());
    // Without a writer nothing would ever empty the list, so a store in memory does not fill it.
    if (m_Impl->writer.IsRunning())
        m_Impl->MarkPending(*it);
    return Changed();
}

// Counts the change and, outside batching, blocks until the writer answers. False does not undo
// anything: the cache keeps the new value.
bool PrefsStore::Changed()
{
    ++m_Commits;
    if (m_Batching || !m_Impl->writer.IsRunning())
        return true;
    return m_Impl->writer.WaitFor(HandOver(true));
}

bool PrefsStore::SetInt(std::string_view i_Key, int i_Value)
{
    return Write(i_Key, static_cast<int>(ePrefsKind::Int), i_Value, 0.0, {});
}

bool PrefsStore::SetFloat(std::string_view i_Key, float i_Value)
{
    return Write(i_Key, static_cast<int>(ePrefsKind::Float), 0, static_cast<double>(i_Value), {});
}

bool PrefsStore::SetString(std::string_view i_Key, std::string_view i_Value)
{
    return Write(i_Key, static_cast<int>(ePrefsKind::Text), 0, 0.0,
                 i_Value.data() ? i_Value : std::string_view(""));
}

bool PrefsStore::DeleteKey(std::string_view i_Key)
{
    if (!m_Open)
        return false;
    const auto it = m_Impl->cache.find(i_Key);
    // Memory mirrors the file, so a key it does not hold is in neither.
    if (it == m_Impl->cache.end() || it->second.kind == ePrefsKind::Absent)
        return true;
    // The entry stays as a marker, so that the deletion itself can be handed over as a record.
    it->second.kind = ePrefsKind::Absent;
    it->second.text.clear();
    if (m_Impl->writer.IsRunning())
        m_Impl->MarkPending(*it);
    return Changed();
}

bool PrefsStore::DeleteAll()
{
    if (!m_Open)
        return false;
    for (auto& [key, value] : m_Impl->cache)
    {
        value.kind = ePrefsKind::Absent;
        value.text.clear();
        value.pending = false;
    }
    // Earlier changes are pointless once everything is deleted. Setting a to 1, deleting all and
    // setting a to 2 hands over the flag and the single record a = 2, so records beside the flag
    // are always newer than the deletion.
    m_Impl->pending.clear();
    m_Impl->pendingDeleteAll = m_Impl->writer.IsRunning();
    return Changed();
}

// ---- hand-over ---------------------------------------------------------------------------

void PrefsStore::SetBatching(bool i_On)
{
    // Leaving batching mode writes out what has gathered and waits for it; the result of that
    // Flush is not passed on.
    if (!i_On && m_Batching)
    {
        m_Batching = false;
        Flush();
    }
    m_Batching = i_On;
}

bool PrefsStore::HasPendingBatch() const
{
    return !m_Impl->pending.empty() || m_Impl->pendingDeleteAll;
}

// Copies the pending entries into the staged batch and returns the number that WaitFor takes.
std::uint64_t PrefsStore::HandOver(bool i_AttemptNow)
{
    Impl& im = *m_Impl;
    PrefsBatch& staged = im.staged;
    staged.Clear();
    staged.deleteAll = im.pendingDeleteAll;
    for (Impl::Cache::value_type* entry : im.pending)
    {
        const CachedValue& v = entry->second;
        // Fills a slot that is already there before growing the list, so its strings can reuse
        // their memory.
        PrefsRecord& r = staged.records.size() > staged.count ? staged.records[staged.count]
                                                              : staged.records.emplace_back();
        ++staged.count;
        r.key.assign(entry->first);
        r.kind = v.kind;
        r.integer = v.integer;
        r.real = v.real;
        r.text.assign(v.text);
        // Cleared so that the next change to this entry lists it again.
        entry->second.pending = false;
    }
    im.pending.clear();
    im.pendingDeleteAll = false;
    return im.writer.Submit(staged, i_AttemptNow);
}

// Hands over without waiting. The result tells whether the writer is holding writes at this
// moment, not whether this batch has reached the file; Flush waits for that.
bool PrefsStore::CommitBatch()
{
    if (!m_Impl->writer.IsRunning())
        return true;
    if (HasPendingBatch())
        HandOver(false);
    return !m_Impl->writer.IsHolding();
}

bool PrefsStore::Flush()
{
    // Without a writer there is nothing to wait for: true for a store in memory, false for a
    // closed one.
    if (!m_Impl->writer.IsRunning())
        return m_Open;
    return m_Impl->writer.WaitFor(HandOver(true));
}

void PrefsStore::RetryWrites()
{
    if (!m_Impl->writer.IsRunning())
        return;
    // Submitting with an immediate attempt already makes the writer try, so a separate request is
    // needed only when nothing is pending.
    if (HasPendingBatch())
        HandOver(true);
    else
        m_Impl->writer.RequestRetry();
}

bool PrefsStore::IsHoldingWrites() const
{
    return m_Impl->writer.IsRunning() && m_Impl->writer.IsHolding();
}

} // namespace vx
