#include "platform/prefs/PrefsStore.h"

#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <sqlite3.h>
#include <thread>

namespace vx
{
namespace
{

using test::TempDir;

class PrefsStoreTest : public ::testing::Test
{
protected:
    std::string DbPath() const { return m_Dir.File("prefs.db"); }
    void OpenStore()
    {
        std::string error;
        ASSERT_TRUE(m_Store.Open(DbPath(), &error)) << error;
        ASSERT_FALSE(m_Store.WasRecovered());
    }
    void Reopen()
    {
        m_Store.Close();
        OpenStore();
    }

    TempDir m_Dir;
    PrefsStore m_Store;
};

TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveReopening)
{
    OpenStore();
    const std::string nul("a\0b", 3);
    const std::string hostile = "x'); DROP TABLE prefs; --";
    m_Store.SetInt("zero", 0);
    m_Store.SetInt("max", std::numeric_limits<int>::max());
    m_Store.SetInt("min", std::numeric_limits<int>::min());
    m_Store.SetFloat("tenth", 0.1f);
    m_Store.SetFloat("inf", std::numeric_limits<float>::infinity());
    m_Store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    m_Store.SetString("empty", "");
    m_Store.SetString("caption", "关卡 12");
    m_Store.SetString("nul", nul);
    m_Store.SetString(hostile, hostile);
    m_Store.SetInt("", 7);
    Reopen();

    EXPECT_EQ(m_Store.GetInt("zero", 5), 0);
    EXPECT_EQ(m_Store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(m_Store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(m_Store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(m_Store.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(m_Store.GetFloat("nan", 1.0f)));
    EXPECT_TRUE(m_Store.HasKey("empty"));
    EXPECT_EQ(m_Store.GetString("empty", "default"), "");
    EXPECT_EQ(m_Store.GetString("caption"), "关卡 12");
    EXPECT_EQ(m_Store.GetString("nul"), nul);
    EXPECT_EQ(m_Store.GetString(hostile), hostile);
    EXPECT_EQ(m_Store.GetInt(""), 7);
    EXPECT_EQ(m_Store.GetInt("max"), std::numeric_limits<int>::max()) << "the table is still there";
}

TEST_F(PrefsStoreTest, AbsentKeysAndOtherKindsReadAsTheDefault)
{
    OpenStore();
    EXPECT_FALSE(m_Store.HasKey("none"));
    EXPECT_EQ(m_Store.GetInt("none"), 0);
    EXPECT_EQ(m_Store.GetInt("none", -1), -1);
    EXPECT_EQ(m_Store.GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(m_Store.GetString("none", "-1"), "-1");

    m_Store.SetInt("i", 3);
    m_Store.SetFloat("f", 3.0f);
    m_Store.SetString("s", "3");
    EXPECT_EQ(m_Store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(m_Store.GetString("i", "d"), "d");
    EXPECT_EQ(m_Store.GetInt("f", -1), -1);
    EXPECT_EQ(m_Store.GetString("f", "d"), "d");
    EXPECT_EQ(m_Store.GetInt("s", -1), -1);
    EXPECT_EQ(m_Store.GetFloat("s", -1.0f), -1.0f);

    // Writing another kind under a key replaces the value and its kind.
    m_Store.SetString("i", "now text");
    EXPECT_EQ(m_Store.GetInt("i", -1), -1);
    EXPECT_EQ(m_Store.GetString("i"), "now text");
}

TEST_F(PrefsStoreTest, AnUnchangedValueIsNotWritten)
{
    OpenStore();
    m_Store.SetInt("Coin", 10);
    m_Store.SetString("s", "x");
    const std::uint64_t before = m_Store.CommitCount();
    EXPECT_TRUE(m_Store.SetInt("Coin", 10));
    EXPECT_TRUE(m_Store.SetString("s", "x"));
    EXPECT_EQ(m_Store.CommitCount(), before);

    // Same number, other kind: a real change.
    EXPECT_TRUE(m_Store.SetFloat("Coin", 10.0f));
    EXPECT_EQ(m_Store.CommitCount(), before + 1);
    EXPECT_EQ(m_Store.GetFloat("Coin"), 10.0f);
    EXPECT_TRUE(m_Store.SetInt("Coin", 11));
    EXPECT_EQ(m_Store.CommitCount(), before + 2);
}

TEST_F(PrefsStoreTest, DeleteAndDeleteAllPersist)
{
    OpenStore();
    m_Store.SetInt("a", 1);
    m_Store.SetFloat("b", 2.0f);
    m_Store.SetString("c", "3");
    EXPECT_TRUE(m_Store.DeleteKey("a"));
    EXPECT_TRUE(m_Store.DeleteKey("never-there"));
    Reopen();
    EXPECT_FALSE(m_Store.HasKey("a"));
    EXPECT_TRUE(m_Store.HasKey("b"));
    EXPECT_TRUE(m_Store.DeleteAll());
    Reopen();
    EXPECT_FALSE(m_Store.HasKey("b"));
    EXPECT_FALSE(m_Store.HasKey("c"));
    m_Store.SetInt("a", 4);
    EXPECT_EQ(m_Store.GetInt("a"), 4);
}

TEST_F(PrefsStoreTest, ACommittedWriteIsVisibleToAnotherConnectionAtOnce)
{
    OpenStore();
    m_Store.SetInt("Coin", 42);
    // A second reader sees the write without any close or flush: it is committed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coin'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 42);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

namespace
{
// What another connection reads under a key: the committed state of the file (-1: no row).
int CommittedInt(const std::string& i_Path, const char* i_Key)
{
    sqlite3* db = nullptr;
    int out = -1;
    if (sqlite3_open_v2(i_Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK)
        {
            sqlite3_bind_text(st, 1, i_Key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}
} // namespace

// The writes of a frame: read back at once from memory, handed to the store thread together by
// CommitBatch (Flush waits for it), and committed by Close when a batch is still open.
TEST_F(PrefsStoreTest, BatchedWritesAreReadAtOnceAndCommittedTogether)
{
    OpenStore();
    m_Store.SetInt("Coin", 1);
    m_Store.SetBatching(true);
    const std::uint64_t before = m_Store.CommitCount();
    for (int coins = 2; coins <= 50; ++coins)
        ASSERT_TRUE(m_Store.SetInt("Coin", coins));
    m_Store.SetInt("Level", 3);
    EXPECT_EQ(m_Store.GetInt("Coin"), 50) << "reads see the batch";
    EXPECT_TRUE(m_Store.HasPendingBatch());
    EXPECT_EQ(CommittedInt(DbPath(), "Coin"), 1) << "nothing of the batch is in the file yet";

    ASSERT_TRUE(m_Store.CommitBatch());
    EXPECT_FALSE(m_Store.HasPendingBatch());
    ASSERT_TRUE(m_Store.Flush());
    EXPECT_EQ(CommittedInt(DbPath(), "Coin"), 50);
    EXPECT_EQ(CommittedInt(DbPath(), "Level"), 3);
    EXPECT_GT(m_Store.CommitCount(), before);

    m_Store.SetInt("Coin", 60);
    m_Store.Close(); // an open batch is not lost with the store
    OpenStore();
    EXPECT_EQ(m_Store.GetInt("Coin"), 60);
    EXPECT_FALSE(m_Store.IsBatching()) << "a reopened store writes through again";
}

// Frames of many coin writes with no pause between commits (a busy headless run): the store
// thread truncates the log whenever it passes its threshold, so the log's file never grows
// past the threshold and one commit, however long the run.
TEST_F(PrefsStoreTest, TheLogStaysUnderItsBoundWithoutPausesBetweenCommits)
{
    PrefsStoreSettings settings;
    settings.checkpointFrames = 16;
    settings.checkpointIntervalMs = 60000; // only the threshold triggers here
    std::string error;
    ASSERT_TRUE(m_Store.Open(DbPath(), &error, settings)) << error;
    m_Store.SetBatching(true);
    std::uintmax_t largest = 0;
    int coins = 0;
    for (int frame = 0; frame < 3000; ++frame)
    {
        for (int c = 0; c < 40; ++c)
            m_Store.SetInt("Coin", ++coins);
        m_Store.SetString("k" + std::to_string(frame % 64), std::string(300, 'v')); // spread over pages
        // Every tenth frame waits for its commit, so there are many commits however the two
        // threads are scheduled (the store thread would otherwise merge the frames it missed).
        if (frame % 10 == 0)
            m_Store.Flush();
        else
            m_Store.CommitBatch();
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(DbPath() + "-wal", ec));
    }
    ASSERT_TRUE(m_Store.Flush());
    ASSERT_TRUE(m_Store.Flush()); // past the last pass's checkpoint
    EXPECT_GT(m_Store.CheckpointCount(), 0u);
    // The threshold plus one commit of a few pages, each page with its 24-byte frame header.
    EXPECT_LE(largest, std::uintmax_t{(16 + 16) * (4096 + 24) + 32});
    m_Store.Close();
    OpenStore();
    EXPECT_EQ(m_Store.GetInt("Coin"), coins);
}

TEST_F(PrefsStoreTest, AFolderThatCannotHoldTheStoreFailsWithoutMovingAnything)
{
    const std::string path = m_Dir.File("missing/prefs.db");
    std::string error;
    EXPECT_FALSE(m_Store.Open(path, &error));
    EXPECT_FALSE(m_Store.IsOpen());
    EXPECT_FALSE(m_Store.WasRecovered());
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(m_Store.SetInt("a", 1));
    EXPECT_EQ(m_Store.GetInt("a", 9), 9);
}

// ---- damaged files -----------------------------------------------------------------------

std::string ForeignDatabase(const std::string& i_Path)
{
    // A sound SQLite file, but its "prefs" table is not ours.
    sqlite3* db = nullptr;
    sqlite3_open(i_Path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(x INTEGER); INSERT INTO prefs VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return TempDir::ReadAll(i_Path);
}

std::string OtherTablesOnly(const std::string& i_Path)
{
    sqlite3* db = nullptr;
    sqlite3_open(i_Path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(x INTEGER); INSERT INTO scores VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return TempDir::ReadAll(i_Path);
}

std::string ValidDatabaseThenGarbage(const std::string& i_Path)
{
    {
        PrefsStore store;
        store.Open(i_Path);
        for (int i = 0; i < 300; ++i)
            store.SetString("k" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = TempDir::ReadAll(i_Path);
    // Keep the header, scribble over the schema and every page after the first 100 bytes.
    for (std::size_t i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919u) & 0xff);
    return bytes;
}

struct DamageCase
{
    const char* name;
    std::string (*make)(const std::string& i_Path);
    // SQLite itself drops a WAL whose header is invalid once it reads a sound database file;
    // such a log holds no committed transaction, so only a file refused unread keeps it.
    bool walKept;
};

// Test listings show the case by its name, not by its bytes (which hold addresses).
void PrintTo(const DamageCase& i_Case, std::ostream* o_Stream)
{
    *o_Stream << i_Case.name;
}

class PrefsStoreDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(PrefsStoreDamageTest, ADamagedFileIsMovedAsideReportedAndReplaced)
{
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const std::string bytes = GetParam().make(path);
    TempDir::WriteAll(path, bytes);
    TempDir::WriteAll(path + "-wal", "not a wal either");

    PrefsStore store;
    std::string error;
    ::testing::internal::CaptureStderr();
    const bool opened = store.Open(path, &error);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << error;

    ASSERT_TRUE(store.WasRecovered());
    EXPECT_FALSE(store.RecoveryReason().empty());
    const std::string moved = store.MovedAsidePath();
    EXPECT_TRUE(std::regex_match(moved, std::regex(".*/prefs\\.db\\.damaged-[0-9]{8}-[0-9]{6}"))) << moved;
    EXPECT_EQ(TempDir::ReadAll(moved), bytes) << "the old file is kept byte for byte";
    if (GetParam().walKept)
    {
        EXPECT_EQ(TempDir::ReadAll(moved + "-wal"), "not a wal either");
    }
    EXPECT_NE(stderrText.find(path), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find(moved), std::string::npos) << stderrText;
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;

    // The fresh store works and is not reported again.
    EXPECT_FALSE(store.HasKey("k1"));
    EXPECT_TRUE(store.SetInt("Coin", 5));
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_EQ(store.GetInt("Coin"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamageTest,
    ::testing::Values(DamageCase{"Garbage",
                                 [](const std::string&)
                                 {
                                     std::string b(8192, '\0');
                                     for (std::size_t i = 0; i < b.size(); ++i)
                                         b[i] = static_cast<char>((i * 2654435761u) >> 13);
                                     return b;
                                 },
                                 true},
                      DamageCase{"TooShortForAHeader",
                                 [](const std::string&) { return std::string("SQLite f"); }, true},
                      DamageCase{"HeaderThenGarbage", &ValidDatabaseThenGarbage, false},
                      DamageCase{"ForeignSchema", &ForeignDatabase, false},
                      DamageCase{"ForeignTables", &OtherTablesOnly, false}),
    [](const ::testing::TestParamInfo<DamageCase>& i_Info) { return std::string(i_Info.param.name); });

TEST(PrefsStoreDamage, TwoDamagedFilesInOneSecondKeepBoth)
{
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    PrefsStore store;
    ::testing::internal::CaptureStderr();
    TempDir::WriteAll(path, "first garbage, long enough to be more than a header");
    ASSERT_TRUE(store.Open(path));
    const std::string first = store.MovedAsidePath();
    store.Close();
    TempDir::WriteAll(path, "second garbage, long enough to be more than a header");
    ASSERT_TRUE(store.Open(path));
    const std::string second = store.MovedAsidePath();
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(TempDir::ReadAll(first).substr(0, 5), "first");
    EXPECT_EQ(TempDir::ReadAll(second).substr(0, 6), "second");
}

TEST(PrefsStoreDamage, AnEmptyFileIsANewStoreNotADamagedOne)
{
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    TempDir::WriteAll(path, "");
    PrefsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_TRUE(store.SetInt("a", 1));
}

TEST(PrefsStoreMemory, InMemoryStoreBehavesLikeTheFile)
{
    PrefsStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("a", 1);
    store.SetString("b", "x");
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "x");
    const std::uint64_t commits = store.CommitCount();
    store.SetInt("a", 1);
    EXPECT_EQ(store.CommitCount(), commits);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
}

} // namespace
} // namespace vx
