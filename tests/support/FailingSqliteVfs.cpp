/*
 * Sits between SQLite and the file system it found as default. The constructor copies that one's
 * sizes into a new VFS and registers it as the default, and each file opened through it is laid
 * out as a WrappedFile followed by the real file. Open, delete, read, write, truncate and sync
 * each ask the owning FailingSqliteVfs whether this counted call fails; if it does, they return an
 * I/O error code without reaching the real file system. Every other call passes straight through
 * and is not counted. Successful syncs, including a delete that syncs its directory, are reported
 * back to the counter.
 */
#include "support/FailingSqliteVfs.h"

#include "support/SqliteDefaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace varnel::test {

namespace {

// The file as SQLite sees it: our methods first, the real VFS's file right behind.
struct WrappedFile {
    // First member, so SQLite's sqlite3_file pointer to this block can be cast back to the whole
    // struct.
    sqlite3_file base;
    FailingSqliteVfs* faults;
    // Points just past this struct, into the extra szOsFile bytes SQLite allocates for the real
    // VFS's file.
    sqlite3_file* real;
};

WrappedFile& Wrapped(sqlite3_file* file) { return *reinterpret_cast<WrappedFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Wrapped(file).real; }
bool Fails(sqlite3_file* file) { return Wrapped(file).faults->NextCallFails(); }

// Close is not counted and never fails. It closes the real file only if the real open set methods,
// then clears them so a second close does nothing.
int Close(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    const int code = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    real->pMethods = nullptr;
    return code;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    if (Fails(file)) return SQLITE_IOERR_READ;
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (Fails(file)) return SQLITE_IOERR_WRITE;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    if (Fails(file)) return SQLITE_IOERR_TRUNCATE;
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags)
{
    if (Fails(file)) return SQLITE_IOERR_FSYNC;
    const int code = Real(file)->pMethods->xSync(Real(file), flags);
    // Only a sync that succeeded is noted.
    if (code == SQLITE_OK) Wrapped(file).faults->NoteSync();
    return code;
}

// Size, locks, file controls, shared memory and mapped pages pass through uncounted, so fault
// numbers index only the six counted kinds of call.
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* held)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), held);
}
int FileControl(sqlite3_file* file, int op, void* arg) { return Real(file)->pMethods->xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page)
{
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, page);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// A version 3 method table, so SQLite may use the shared-memory and memory-map entries; each of
// them forwards to the real file.
const sqlite3_io_methods kMethods = {
    3,         Close,   Read,    Write,    Truncate, Sync,     FileSize, Lock,   Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

}  // namespace

struct FailingSqliteVfs::Registration {
    sqlite3_vfs vfs{};
    sqlite3_vfs* inner = nullptr;
    FailingSqliteVfs* faults = nullptr;
    // Last, so that it goes first: no connection finds this file system once it is on its way out.
    std::unique_ptr<SqliteDefaultVfs> asDefault;

    static Registration& Of(sqlite3_vfs* vfs) { return *static_cast<Registration*>(vfs->pAppData); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        Registration& self = Of(vfs);
        WrappedFile& wrapped = Wrapped(file);
        // Cleared before anything can fail, because SQLite calls xClose after a failed open only
        // when pMethods is set.
        wrapped.base.pMethods = nullptr;
        wrapped.faults = self.faults;
        wrapped.real = reinterpret_cast<sqlite3_file*>(&wrapped + 1);
        // An injected failure comes before the real open, so there is no real file to close.
        if (self.faults->NextCallFails()) return SQLITE_CANTOPEN;
        const int code = self.inner->xOpen(self.inner, name, wrapped.real, flags, outFlags);
        // Methods are set whenever the real open set its own, even if it returned an error, so
        // xClose still reaches the real file.
        if (wrapped.real->pMethods) wrapped.base.pMethods = &kMethods;
        return code;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
    {
        Registration& self = Of(vfs);
        if (self.faults->NextCallFails()) return SQLITE_IOERR_DELETE;
        const int code = self.inner->xDelete(self.inner, name, syncDir);
        // A delete that asked to sync its directory, and succeeded, counts as one sync.
        if (code == SQLITE_OK && syncDir != 0) self.faults->NoteSync();
        return code;
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
    {
        return Of(vfs).inner->xAccess(Of(vfs).inner, name, flags, result);
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
    {
        return Of(vfs).inner->xFullPathname(Of(vfs).inner, name, size, out);
    }
    static void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Of(vfs).inner->xDlOpen(Of(vfs).inner, name); }
    static void DlError(sqlite3_vfs* vfs, int size, char* out) { Of(vfs).inner->xDlError(Of(vfs).inner, size, out); }
    static void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
    {
        return Of(vfs).inner->xDlSym(Of(vfs).inner, handle, symbol);
    }
    static void DlClose(sqlite3_vfs* vfs, void* handle) { Of(vfs).inner->xDlClose(Of(vfs).inner, handle); }
    static int Randomness(sqlite3_vfs* vfs, int size, char* out)
    {
        return Of(vfs).inner->xRandomness(Of(vfs).inner, size, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) { return Of(vfs).inner->xSleep(Of(vfs).inner, microseconds); }
    static int CurrentTime(sqlite3_vfs* vfs, double* now) { return Of(vfs).inner->xCurrentTime(Of(vfs).inner, now); }
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out)
    {
        return Of(vfs).inner->xGetLastError(Of(vfs).inner, size, out);
    }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
    {
        return Of(vfs).inner->xCurrentTimeInt64(Of(vfs).inner, now);
    }
};

FailingSqliteVfs::FailingSqliteVfs() : m_registration(std::make_unique<Registration>())
{
    Registration& r = *m_registration;
    // The current default, which may be an in-memory disk or another failing VFS.
    r.inner = sqlite3_vfs_find(nullptr);
    if (!r.inner) throw std::runtime_error("SQLite has no default file system");
    // One failing file system never fails through another, which may go first: it takes what that
    // one passes its calls to.
    if (r.inner->xOpen == Registration::Open) r.inner = Registration::Of(r.inner).inner;
    r.faults = this;
    // Version 2 covers xCurrentTimeInt64, the last hook set below; the version 3 system-call hooks
    // are left out.
    r.vfs.iVersion = 2;
    // SQLite allocates this many bytes for each open file, which is what lets Open place the real
    // file right after the WrappedFile.
    r.vfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + r.inner->szOsFile;
    r.vfs.mxPathname = r.inner->mxPathname;
    r.vfs.zName = "varnel-failing";
    // Lets each static hook find this registration through Of, and through it the inner VFS and
    // the counter.
    r.vfs.pAppData = &r;
    r.vfs.xOpen = Registration::Open;
    r.vfs.xDelete = Registration::Delete;
    r.vfs.xAccess = Registration::Access;
    r.vfs.xFullPathname = Registration::FullPathname;
    r.vfs.xDlOpen = Registration::DlOpen;
    r.vfs.xDlError = Registration::DlError;
    r.vfs.xDlSym = Registration::DlSym;
    r.vfs.xDlClose = Registration::DlClose;
    r.vfs.xRandomness = Registration::Randomness;
    r.vfs.xSleep = Registration::Sleep;
    r.vfs.xCurrentTime = Registration::CurrentTime;
    r.vfs.xGetLastError = Registration::GetLastError;
    r.vfs.xCurrentTimeInt64 = Registration::CurrentTimeInt64;
    // Made the default only after every hook is in place.
    r.asDefault = std::make_unique<SqliteDefaultVfs>(r.vfs);
}

FailingSqliteVfs::~FailingSqliteVfs() = default;

// Restarting the count at zero makes n relative to the next call; the fired flag is cleared too.
void FailingSqliteVfs::FailAt(std::uint64_t n, bool persistent)
{
    m_calls = 0;
    m_failAt = n;
    m_persistent = persistent;
    m_fired = false;
}

// Every call is counted, armed or not. With n = 3, calls 1 and 2 pass and call 3 fails. Calls 4
// onward pass, or all fail when persistent. Once a call has failed, Fired stays true until the
// next FailAt.
bool FailingSqliteVfs::NextCallFails()
{
    const std::uint64_t call = ++m_calls;
    const std::uint64_t failAt = m_failAt;
    if (failAt == 0 || call < failAt || (call > failAt && !m_persistent)) return false;
    m_fired = true;
    return true;
}

}  // namespace varnel::test
