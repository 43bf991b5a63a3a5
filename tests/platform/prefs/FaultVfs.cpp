/*
 * Wraps SQLite's default VFS in a second one that passes calls on and makes chosen ones fail.
 * Install registers it, and Open then gives each file a handle whose method table leads back here.
 * From there a call finds the real handle stored beside ours and is forwarded, unless a switch
 * says otherwise. Write and the shared-memory calls read their switches every time, so a fault can
 * start or end while a connection is open; the two switches for the main file act only in Open.
 */
#include "tests/platform/prefs/FaultVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace vx::test
{
namespace
{

FaultSwitches s_Faults;
// SQLite keeps the pointer it is given at registration, so this must live as long as the process.
sqlite3_vfs s_Vfs;
// Also marks that registration is done: Install does its work only while this is null.
sqlite3_vfs* s_Base = nullptr;
sqlite3_io_methods s_Methods;

// Our handle first, the default VFS's handle right after it.
struct FaultFile
{
    // Must stay the first member: SQLite hands back a sqlite3_file*, and Real casts it to
    // FaultFile*.
    sqlite3_file base;
    // Points into the same block of memory that SQLite allocated for this handle, so it is never
    // freed separately.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* i_File)
{
    return reinterpret_cast<FaultFile*>(i_File)->real;
}

int Close(sqlite3_file* f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // The code goes to SQLite unchanged and nothing reaches the disk; 0 means no fault. The file
    // is not looked at, so the write-ahead log is refused just like the main file.
    if (const int code = s_Faults.writeError.load())
        return code;
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n)
{
    return Real(f)->pMethods->xTruncate(Real(f), n);
}
int Sync(sqlite3_file* f, int fl)
{
    return Real(f)->pMethods->xSync(Real(f), fl);
}
int FileSize(sqlite3_file* f, sqlite3_int64* n)
{
    return Real(f)->pMethods->xFileSize(Real(f), n);
}
int Lock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* r)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    if (s_Faults.shmBroken.load())
        return SQLITE_IOERR_SHMMAP;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    // Only taking a lock fails. Releases still go through, so locks held when the fault begins are
    // not left behind.
    if (s_Faults.shmBroken.load() && (flags & SQLITE_SHM_LOCK))
        return SQLITE_IOERR_SHMLOCK;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), del);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return Real(f)->pMethods->xFetch(Real(f), o, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
}

int Open(sqlite3_vfs*, sqlite3_filename i_Name, sqlite3_file* io_File, int i_Flags, int* o_Flags)
{
    auto* file = reinterpret_cast<FaultFile*>(io_File);
    // SQLite calls xClose after a failed xOpen if pMethods is set. Null keeps it from closing a
    // real handle that the early return below never opened.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // The faults for opening apply to the main database only; its log and other files open
    // normally.
    const bool main = (i_Flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (main)
    {
        if (const int err = s_Faults.openMainErrno.load())
        {
            // SQLITE_CANTOPEN does not say why, so the cause, such as EACCES, travels in errno.
            // The default Unix VFS reports that value through xGetLastError.
            errno = err;
            return SQLITE_CANTOPEN;
        }
        // CREATE has to go together with READWRITE, since SQLite does not allow it with READONLY.
        if (s_Faults.mainReadOnly.load())
            i_Flags = (i_Flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = s_Base->xOpen(s_Base, i_Name, file->real, i_Flags, o_Flags);
    // The default VFS may set its methods even when it fails, and then expects a close. Ours are
    // set in just that case, so xClose reaches the real handle.
    if (file->real->pMethods)
        file->base.pMethods = &s_Methods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* n, int s)
{
    return s_Base->xDelete(s_Base, n, s);
}
int Access(sqlite3_vfs*, const char* n, int f, int* r)
{
    return s_Base->xAccess(s_Base, n, f, r);
}
int FullPathname(sqlite3_vfs*, const char* n, int size, char* out)
{
    return s_Base->xFullPathname(s_Base, n, size, out);
}
int Randomness(sqlite3_vfs*, int n, char* out)
{
    return s_Base->xRandomness(s_Base, n, out);
}
int Sleep(sqlite3_vfs*, int us)
{
    return s_Base->xSleep(s_Base, us);
}
int CurrentTime(sqlite3_vfs*, double* t)
{
    return s_Base->xCurrentTime(s_Base, t);
}
int GetLastError(sqlite3_vfs*, int n, char* out)
{
    return s_Base->xGetLastError(s_Base, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return s_Base->xCurrentTimeInt64(s_Base, t);
}

} // namespace

FaultSwitches& FaultVfs::Install()
{
    if (!s_Base)
    {
        // Looked up before our own registration; null asks for the default VFS.
        s_Base = sqlite3_vfs_find(nullptr);
        // Version 3 tells SQLite that the table reaches as far as xFetch and xUnfetch. The
        // wrappers forward without checking, so the real file's table must have these methods too.
        s_Methods = sqlite3_io_methods{3,
                                       &Close,
                                       &Read,
                                       &Write,
                                       &Truncate,
                                       &Sync,
                                       &FileSize,
                                       &Lock,
                                       &Unlock,
                                       &CheckReservedLock,
                                       &FileControl,
                                       &SectorSize,
                                       &DeviceCharacteristics,
                                       &ShmMap,
                                       &ShmLock,
                                       &ShmBarrier,
                                       &ShmUnmap,
                                       &Fetch,
                                       &Unfetch};
        std::memset(&s_Vfs, 0, sizeof s_Vfs);
        s_Vfs.iVersion = 2;
        // SQLite allocates this many bytes for each open file: our handle plus the real one that
        // Open places at file + 1.
        s_Vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + s_Base->szOsFile;
        s_Vfs.mxPathname = s_Base->mxPathname;
        s_Vfs.zName = k_Name;
        s_Vfs.xOpen = &Open;
        s_Vfs.xDelete = &Delete;
        s_Vfs.xAccess = &Access;
        s_Vfs.xFullPathname = &FullPathname;
        s_Vfs.xRandomness = &Randomness;
        s_Vfs.xSleep = &Sleep;
        s_Vfs.xCurrentTime = &CurrentTime;
        s_Vfs.xGetLastError = &GetLastError;
        s_Vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
        // 0 leaves the default VFS as it was, so only connections that ask for this one by name
        // meet the faults.
        sqlite3_vfs_register(&s_Vfs, 0);
    }
    return s_Faults;
}

} // namespace vx::test
