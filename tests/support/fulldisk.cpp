/*
 * Puts a wrapper around SQLite's default VFS that forwards calls to it, but answers writes and
 * truncations with SQLITE_FULL while a process-wide flag is up. Install makes the wrapper the
 * default, so it has to run before the databases under test are opened. SQLite then opens files
 * through Open, which places the base VFS's file behind a ShimFile, and later calls on that file
 * reach it through Real. A FullDisk object raises the flag for its lifetime and makes Files report
 * a write failure over the same span.
 */
#include "fulldisk.h"

#include "platform/files.h"

#include <QString>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace gv::test {
namespace {

// Atomic because connections on other threads may read it while a test raises or lowers it.
std::atomic<bool> g_full{false};
std::atomic<int> g_refused{0};
// Null until Install has run, which also makes it the mark that the wrapper is registered.
sqlite3_vfs* g_base = nullptr;
// SQLite keeps the pointer it is given at registration, so this needs static storage.
sqlite3_vfs g_vfs;

// A file of the wrapping VFS: its methods, then the base VFS's file (szOsFile bytes).
struct ShimFile {
    // Has to stay the first member: SQLite only knows a sqlite3_file*, and Real casts that back to
    // a ShimFile.
    sqlite3_file base;  // pMethods = the shim's methods
    sqlite3_file* real; // points just behind this struct
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int Close(sqlite3_file* f)
{
    sqlite3_file* r = Real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    // Refuses even a write over existing bytes, and nothing reaches the base file.
    if (g_full) {
        ++g_refused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (g_full) {
        ++g_refused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int e, void volatile** p) { return Real(f)->pMethods->xShmMap(Real(f), i, sz, e, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    // Pages handed out by memory map would be written behind the VFS's back: none while full.
    if (g_full) {
        *p = nullptr;
        // A null page with SQLITE_OK means no mapping is available, so SQLite falls back to xRead;
        // an error code would fail the read.
        return SQLITE_OK;
    }
    return Real(f)->pMethods->xFetch(Real(f), o, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// Version 3 promises the shared-memory and fetch methods, and the forwarders call them unchecked,
// so the base file's methods must offer them too.
const sqlite3_io_methods kMethods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Clears the base file's pMethods, so that the test after xOpen sees only what xOpen itself
    // set.
    std::memset(shim->real, 0, size_t(g_base->szOsFile));
    shim->base.pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, shim->real, flags, outFlags);
    if (shim->real->pMethods)
        shim->base.pMethods = &kMethods; // also on failure, so that SQLite closes the real file
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_base->xDlSym(g_base, h, s); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

} // namespace

void FullDisk::Install()
{
    // A second run would find the wrapper as the default VFS and make it its own base, so every
    // forwarded call would recurse without end.
    if (g_base)
        return;
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file. With 8-byte pointers ShimFile takes 16, so a base
    // size of 120 would give 136, with the real file at offset 16.
    g_vfs.szOsFile = int(sizeof(ShimFile)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = "genuvo-full-disk";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default; connections already open keep the VFS they were opened with.
    sqlite3_vfs_register(&g_vfs, 1);
}

// A running total for the process that is not reset between FullDisk objects, so compare it before
// and after.
int FullDisk::RefusedWrites() { return g_refused; }

FullDisk::FullDisk()
{
    // A switch, not a count: with two objects alive, the first one destroyed ends the refusal for
    // both.
    g_full = true;
    Files::SetWriteFailureForTests(QStringLiteral("No space left on device"));
}

FullDisk::~FullDisk()
{
    g_full = false;
    Files::SetWriteFailureForTests(std::nullopt);
}

} // namespace gv::test
