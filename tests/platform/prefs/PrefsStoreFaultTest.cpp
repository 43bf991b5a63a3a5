// The store under the faults of a real machine: a file it may not read or only read, a full
// disk, a write lock another connection holds, I/O errors on the file and on its -shm index.
// In every case the healthy file stays where it is (nothing is moved aside), the fault is said
// in one line that names its cause, and once the fault is gone the file holds the level and
// coins the player had reached: those before the fault when the store could not even read the
// file, the later ones when it could play on from memory.
#include "platform/prefs/PrefsStore.h"

#include "tests/platform/prefs/FaultVfs.h"
#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{
namespace
{

using test::FaultSwitches;
using test::FaultVfs;
using test::TempDir;

constexpr const char* k_Level = "HighScoreLevel";
constexpr const char* k_Coins = "Coin";

enum class eWhen
{
    AtOpen,     // the fault is there when the store opens
    DuringPlay, // it comes after a healthy open
};

struct Fixture
{
    TempDir dir;
    std::string folder;
    std::string path;
    FaultSwitches* faults = nullptr;
    sqlite3* other = nullptr; // another connection, for the lock
    std::string filler;       // the file that fills a small filesystem
    bool mounted = false;

    ~Fixture()
    {
        faults->Clear();
        if (other)
            sqlite3_close(other);
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
};

struct FaultCase
{
    const char* name;
    eWhen when;
    // False when this machine cannot make the fault (the reason in o_Why): the case is skipped.
    bool (*inject)(Fixture& io_Fixture, std::string& o_Why);
    void (*clear)(Fixture& io_Fixture);
    const char* cause; // what the line must say
    bool opensAnyway;  // AtOpen: the store plays on from memory with the file's values
};

void PrintTo(const FaultCase& i_Case, std::ostream* o_Out)
{
    *o_Out << i_Case.name;
}

bool FillFilesystem(Fixture& io_F, std::string& o_Why)
{
    io_F.filler = io_F.folder + "/filler";
    std::FILE* f = std::fopen(io_F.filler.c_str(), "wb");
    if (!f)
    {
        o_Why = "cannot make the filler";
        return false;
    }
    static const char k_Block[4096] = {};
    while (std::fwrite(k_Block, 1, sizeof k_Block, f) == sizeof k_Block)
    {
    }
    std::fclose(f);
    return true;
}

const FaultCase k_Cases[] = {
    {"UnreadableFile", eWhen::AtOpen,
     [](Fixture& f, std::string& o_Why)
     {
         // Permissions do not stop root; the injected case below covers it there.
         if (::geteuid() == 0)
         {
             o_Why = "running as root, file modes do not apply";
             return false;
         }
         return ::chmod(f.path.c_str(), 0) == 0;
     },
     [](Fixture& f) { ::chmod(f.path.c_str(), 0644); }, "cannot be opened", false},
    {"UnreadableFileInjected", eWhen::AtOpen,
     [](Fixture& f, std::string&)
     {
         f.faults->openMainErrno = EACCES;
         return true;
     },
     [](Fixture& f) { f.faults->openMainErrno = 0; }, "Permission denied", false},
    {"ReadOnlyFileMode", eWhen::AtOpen,
     [](Fixture& f, std::string& o_Why)
     {
         if (::geteuid() == 0)
         {
             o_Why = "running as root, file modes do not apply";
             return false;
         }
         return ::chmod(f.path.c_str(), 0444) == 0;
     },
     [](Fixture& f) { ::chmod(f.path.c_str(), 0644); }, "read-only", true},
    {"ReadOnlyFile", eWhen::AtOpen,
     [](Fixture& f, std::string&)
     {
         f.faults->mainReadOnly = true;
         return true;
     },
     [](Fixture& f) { f.faults->mainReadOnly = false; }, "read-only", true},
    {"ShmIoErrorAtOpen", eWhen::AtOpen,
     [](Fixture& f, std::string&)
     {
         f.faults->shmBroken = true;
         return true;
     },
     [](Fixture& f) { f.faults->shmBroken = false; }, "-shm", false},
    {"DiskFullInjected", eWhen::DuringPlay,
     [](Fixture& f, std::string&)
     {
         f.faults->writeError = SQLITE_FULL;
         return true;
     },
     [](Fixture& f) { f.faults->writeError = 0; }, "disk is full", false},
    {"DiskFullSmallTmpfs", eWhen::DuringPlay, &FillFilesystem,
     [](Fixture& f) { std::remove(f.filler.c_str()); }, "disk is full", false},
    {"WriteLockHeld", eWhen::DuringPlay,
     [](Fixture& f, std::string&)
     {
         if (!f.other && sqlite3_open(f.path.c_str(), &f.other) != SQLITE_OK)
             return false;
         return sqlite3_exec(f.other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
     },
     [](Fixture& f) { sqlite3_exec(f.other, "ROLLBACK", nullptr, nullptr, nullptr); }, "lock", false},
    {"WriteIoError", eWhen::DuringPlay,
     [](Fixture& f, std::string&)
     {
         f.faults->writeError = SQLITE_IOERR_WRITE;
         return true;
     },
     [](Fixture& f) { f.faults->writeError = 0; }, "I/O error", false},
    {"ShmIoError", eWhen::DuringPlay,
     [](Fixture& f, std::string&)
     {
         f.faults->shmBroken = true;
         return true;
     },
     [](Fixture& f) { f.faults->shmBroken = false; }, "-shm", false},
};

class PrefsStoreFaultTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        m_F.faults = &FaultVfs::Install();
        m_F.folder = m_F.dir.Path();
        if (std::string(GetParam().name) == "DiskFullSmallTmpfs")
        {
            // A small filesystem of its own, where this machine allows a mount.
            m_F.folder = m_F.dir.File("small");
            std::filesystem::create_directories(m_F.folder);
            if (::mount("tmpfs", m_F.folder.c_str(), "tmpfs", 0, "size=512k") != 0)
                GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
            m_F.mounted = true;
        }
        m_F.path = m_F.folder + "/prefs.db";
        m_Settings.vfs = FaultVfs::k_Name;
        m_Settings.busyTimeoutMs = 50; // the held lock fails fast
    }

    // What the file holds, read by a fresh store without faults.
    std::pair<int, int> Saved()
    {
        PrefsStore store;
        std::string error;
        EXPECT_TRUE(store.Open(m_F.path, &error)) << error;
        EXPECT_FALSE(store.WasRecovered());
        return {store.GetInt(k_Level, 1), store.GetInt(k_Coins, -1)};
    }

    void ExpectNothingMovedAside()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_F.folder))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }

    Fixture m_F;
    PrefsStoreSettings m_Settings;
};

void ExpectOneLineNaming(const std::string& i_Err, const std::string& i_Path, const char* i_Cause)
{
    std::printf("%s", i_Err.c_str()); // the lines, for a reader of the test log
    EXPECT_EQ(std::count(i_Err.begin(), i_Err.end(), '\n'), 1) << i_Err;
    EXPECT_NE(i_Err.find(i_Path), std::string::npos) << i_Err;
    EXPECT_NE(i_Err.find(i_Cause), std::string::npos) << i_Err;
}

TEST_P(PrefsStoreFaultTest, TheHealthyFileStaysAndNothingReachedIsLost)
{
    const FaultCase& c = GetParam();
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(m_F.path, nullptr, m_Settings));
        store.SetInt(k_Level, 5);
        store.SetInt(k_Coins, 100);
    }
    const std::pair<int, int> before{5, 100};
    const std::pair<int, int> reached{7, 170};

    std::string why;
    PrefsStore store;
    if (c.when == eWhen::AtOpen)
    {
        if (!c.inject(m_F, why))
            GTEST_SKIP() << why;
        std::string error;
        ::testing::internal::CaptureStderr();
        const bool opened = store.Open(m_F.path, &error, m_Settings);
        std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, c.opensAnyway) << error;
        // Open reports a file it cannot read through its error (the app prints it as one line);
        // a file it can only read, itself.
        if (!opened)
            err = error + "\n";
        ExpectOneLineNaming(err, m_F.path, c.cause);
        ExpectNothingMovedAside();
        if (opened)
        {
            EXPECT_EQ(store.GetInt(k_Level, 1), before.first) << "the file's values are played on";
            EXPECT_EQ(store.GetInt(k_Coins), before.second);
            EXPECT_TRUE(store.IsHoldingWrites()) << "found at the start, not at the first write";
        }
        else
            ASSERT_TRUE(store.OpenInMemory()); // what the app does
        store.SetBatching(true);
        store.SetInt(k_Level, reached.first);
        store.SetInt(k_Coins, reached.second);
        store.CommitBatch();
        c.clear(m_F);
        if (opened)
        {
            EXPECT_TRUE(store.Flush()) << store.LastError();
            store.Close();
            EXPECT_EQ(Saved(), reached);
        }
        else
        {
            store.Close();
            EXPECT_EQ(Saved(), before) << "the unread file was left as it was";
        }
        ExpectNothingMovedAside();
        return;
    }

    std::string error;
    ASSERT_TRUE(store.Open(m_F.path, &error, m_Settings)) << error;
    store.SetBatching(true);
    if (!c.inject(m_F, why))
        GTEST_SKIP() << why;
    ::testing::internal::CaptureStderr();
    store.SetInt(k_Level, 6);
    store.SetInt(k_Coins, 150);
    store.CommitBatch();
    EXPECT_FALSE(store.Flush()) << "the fault refused the commit";
    EXPECT_EQ(store.GetInt(k_Level), 6) << "memory keeps what the player reached";
    // Later frames and a level boundary while the fault lasts: held, not said again.
    store.SetInt(k_Level, reached.first);
    store.SetInt(k_Coins, reached.second);
    store.CommitBatch();
    store.RetryWrites();
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsHoldingWrites());

    c.clear(m_F);
    store.RetryWrites(); // the next level boundary
    EXPECT_TRUE(store.Flush()) << store.LastError();
    EXPECT_FALSE(store.IsHoldingWrites());
    // The same fault again later (a disk that fills up again): held again, not said again.
    ASSERT_TRUE(c.inject(m_F, why)) << why;
    store.SetInt(k_Coins, reached.second + 1);
    EXPECT_FALSE(store.Flush());
    c.clear(m_F);
    store.SetInt(k_Coins, reached.second);
    EXPECT_TRUE(store.Flush()) << store.LastError();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ExpectOneLineNaming(err, m_F.path, c.cause);
    store.Close();
    EXPECT_EQ(Saved(), reached);
    ExpectNothingMovedAside();
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefsStoreFaultTest, ::testing::ValuesIn(k_Cases),
                         [](const ::testing::TestParamInfo<FaultCase>& i_Info)
                         { return std::string(i_Info.param.name); });

// A fault that is never cleared: what is held is tried once more as the store closes, and the
// loss is said in one more line instead of passing silently.
TEST(PrefsStoreFault, ChangesStillHeldAtCloseAreNamed)
{
    FaultSwitches& faults = FaultVfs::Install();
    TempDir dir;
    PrefsStoreSettings settings;
    settings.vfs = FaultVfs::k_Name;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.File("prefs.db"), nullptr, settings));
    store.SetInt(k_Coins, 10);
    store.SetBatching(true);
    faults.writeError = SQLITE_FULL;
    ::testing::internal::CaptureStderr();
    store.SetInt(k_Coins, 20);
    store.Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    faults.Clear();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
    ASSERT_TRUE(store.Open(dir.File("prefs.db")));
    EXPECT_EQ(store.GetInt(k_Coins), 10);
}

// A reader of another process that keeps an old snapshot stops the log from being truncated:
// that is said, once, and the writes go on.
TEST(PrefsStoreFault, ACheckpointThatFailsIsReported)
{
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    PrefsStoreSettings settings;
    settings.checkpointFrames = 1;
    settings.busyTimeoutMs = 20;
    PrefsStore store;
    ASSERT_TRUE(store.Open(path, nullptr, settings));
    store.SetInt(k_Coins, 1);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ::testing::internal::CaptureStderr();
    for (int coins = 2; coins < 6; ++coins)
        EXPECT_TRUE(store.SetInt(k_Coins, coins));
    store.Flush(); // the store thread is past the checkpoint after the last commit
    const std::string err = ::testing::internal::GetCapturedStderr();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("checkpoint failed"), std::string::npos) << err;
    EXPECT_NE(err.find("lock"), std::string::npos) << err;
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt(k_Coins), 5);
}

} // namespace
} // namespace vx
